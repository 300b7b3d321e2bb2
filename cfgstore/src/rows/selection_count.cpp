// Counting the rows of a selection with skips: long skips first, so that a large selection is
// counted in few calls, then single ones.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "model/model.h"
#include "qvcfg.h"

namespace {

constexpr int32_t kSteps[] = {8192, 4096, 2048, 1024, 512, 256, 128};

// Adds step to *count for every skip of step that succeeds; 0 when the last one left the
// selection, else its error.
int32_t count_skips(QVCFG_CDB* cdb, int32_t step, int32_t* count) {
    for (;;) {
        const int32_t rc = qvCfgCDB_select_skip(cdb, step);
        if (rc == QVCFG_E_ENDOFSEL) return QVCFG_E_GOOD;
        if (rc != QVCFG_E_GOOD) return rc;
        *count += step;
    }
}

// The values of the key-only select fields, which every row read replaces and every search
// starts from: put back, they make each new start the first row of the count again.
class KeyOnlyValues {
public:
    explicit KeyOnlyValues(const QVCFG_CDB* cdb) : cdb_(cdb) {
        for (const QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next)
            if ((sel->flags & SEL_NEW) == 0) values_.emplace_back(sel->value);
    }
    void restore() const {
        size_t at = 0;
        for (const QVCFG_SELFLD* sel = cdb_->first_select; sel != nullptr; sel = sel->next)
            if ((sel->flags & SEL_NEW) == 0) {
                const std::string& value = values_[at++];
                std::memcpy(sel->value, value.c_str(), value.size() + 1);
            }
    }

private:
    const QVCFG_CDB* cdb_;
    std::vector<std::string> values_;
};

int32_t count_rows(QVCFG_CDB* cdb, int32_t* count) {
    const KeyOnlyValues start(cdb);
    int32_t rc = qvCfgCDB_select_first(cdb);
    if (rc == QVCFG_E_ENDOFSEL) return QVCFG_E_GOOD;
    if (rc != QVCFG_E_GOOD) return rc;
    int32_t counted = 0;
    if (cdb->filter == nullptr) {
        // A skip that leaves the selection leaves the position too: each round starts again
        // from the first row, past what the longer steps counted.
        for (const int32_t step : kSteps) {
            if ((rc = count_skips(cdb, step, &counted)) != QVCFG_E_GOOD) return rc;
            start.restore();
            if ((rc = qvCfgCDB_select_first(cdb)) != QVCFG_E_GOOD) return rc;
            if ((rc = qvCfgCDB_select_skip(cdb, counted)) != QVCFG_E_GOOD) return rc;
        }
    }
    rc = count_skips(cdb, 1, &counted);
    if (rc != QVCFG_E_GOOD) return rc;
    *count = counted + 1;
    return QVCFG_E_GOOD;
}

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgCDB_count(QVCFG_CDB* cdb, int32_t* count) {
    if (cdb == nullptr || count == nullptr) return QVCFG_E_INVARG;
    *count = 0;
    try {
        return count_rows(cdb, count);
    } catch (const std::bad_alloc&) {
        return QVCFG_E_MEMORY;
    }
}

}  // extern "C"
