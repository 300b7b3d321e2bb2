// A second process for the row tests: row_insert_helper <installation> <application> <count>
// <prefix> opens a session, and inserts count units of the code C into the plants' units, named
// <prefix><n>, retrying an insert that the lock registry refuses as callers must. Exits 0 when
// every row went in.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qvcfg.h"

namespace {

// Finds the child table UNIT under the first header table of plant.ac and opens that AC's tables
// on the way. The result is null when the AC is not there, its tables do not open or no child has
// that name.
QVCFG_CDB* units(QVCFG_SESS* sess) {
    for (int32_t i = 0; i < qvCfgSess_num_ac(sess); ++i) {
        QVCFG_AC* ac = nullptr;
        // The name is read only after the call succeeded; until then ac is still null.
        if (qvCfgSess_nth_ac(sess, i, &ac) != QVCFG_E_GOOD || std::strcmp(qvCfgAC_get_filename(ac), "plant.ac") != 0)
            continue;
        if (qvCfgAC_open_cdbs(ac, 1) != QVCFG_E_GOOD) return nullptr;
        // Has no bound of its own: asking for a child past the last one fails, and that ends the
        // search.
        for (int32_t n = 0;; ++n) {
            QVCFG_CDB* cdb = nullptr;
            if (qvCfgAC_nth_hdrcdb(ac, 0, &cdb) != QVCFG_E_GOOD) return nullptr;
            QVCFG_CDB* child = nullptr;
            if (qvCfgCDB_nth_relatecdb(cdb, n, &child) != QVCFG_E_GOOD) return nullptr;
            if (std::strcmp(qvCfgCDB_get_name(child), "UNIT") == 0) return child;
        }
    }
    return nullptr;
}

// Gives the column and the select field of that name the same value, so the name must exist as
// both. The && chain stops at the first failure, which can leave the column set and the select
// field not. The copy in text is there because the select setter takes a writable pointer.
bool set(QVCFG_CDB* cdb, const char* name, const char* value) {
    QVCFG_FLD* fld = nullptr;
    QVCFG_SELFLD* sel = nullptr;
    std::string text = value;
    return qvCfgCDB_find_fld(cdb, name, &fld) == QVCFG_E_GOOD && qvCfgFld_set_value(fld, value) == QVCFG_E_GOOD &&
           qvCfgCDB_find_selfld(cdb, name, &sel) == QVCFG_E_GOOD && qvCfgSel_set_value(sel, text.data()) == QVCFG_E_GOOD;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    // Replaces the message box, so that a refused insert, which raises a message at each try, does
    // not wait for a user.
    qvCfg_set_msgbox_handler([](const char*, const char*, int32_t) { return int32_t{0}; });
    QVCFG_SESS* sess = nullptr;
    if (qvCfgSess_open(argv[1], argv[2], &sess) != QVCFG_E_GOOD) return 3;
    QVCFG_CDB* unit = units(sess);
    QVCFG_DOMFLD* domain = nullptr;
    QVCFG_VALERR* err = nullptr;
    if (unit == nullptr || qvCfgCDB_get_domfld(unit, &domain) != QVCFG_E_GOOD ||
        qvCfgValErr_create(&err) != QVCFG_E_GOOD)
        return 4;
    int status = 0;
    for (int i = 0; i < std::atoi(argv[3]) && status == 0; ++i) {
        const std::string name = argv[4] + std::to_string(i);
        if (qvCfgDom_set_value(domain, "SHARED") != QVCFG_E_GOOD || !set(unit, "CODE", "C") ||
            !set(unit, "UNITNO", name.c_str()))
            status = 5;
        // Starts as the lock refusal. Only that result is tried again, after a pause of one
        // millisecond and with no limit on the tries; any other error ends the run.
        int32_t rc = QVCFG_E_DBLOCK;
        while (status == 0 && (rc = qvCfgCDB_row_insert(unit, err)) == QVCFG_E_DBLOCK) usleep(1000);
        if (rc != QVCFG_E_GOOD) status = 6;
    }
    qvCfgValErr_destroy(&err);
    qvCfgSess_close(&sess);
    return status;
}
