// The row-identifier family of the API: the row-id column of a table and its value, which an
// insert writes unless the column generates a new identifier itself.
#include <cstdlib>
#include <cstring>

#include "api/api_text.h"
#include "api/api_values.h"
#include "model/model.h"
#include "qvcfg.h"

extern "C" {

QVCFG_API const char* qvCfgRowID_get_name(QVCFG_FLD* rowid) {
    return api_text_of(rowid, &QVCFG_FLD::name);
}

QVCFG_API int32_t qvCfgRowID_get_size(QVCFG_FLD* rowid) {
    return rowid != nullptr ? rowid->width + 1 : QVCFG_E_INVARG;
}

// The caller passes the size of qvCfgRowID_get_size: a value of the full width fills the
// buffer without a terminator.
QVCFG_API int32_t qvCfgRowID_get_value(QVCFG_FLD* rowid, char* buffer, int32_t length) {
    if (rowid == nullptr || buffer == nullptr || length < 0) return QVCFG_E_INVARG;
    if (rowid->value == nullptr) return QVCFG_E_CDBCLOSED;
    std::strncpy(buffer, rowid->value, static_cast<size_t>(length));
    return QVCFG_E_GOOD;
}

// Outside an open table the value goes to a buffer of the column's own. It is made anew
// whenever the column has no buffer, since an opening may have changed the width to the file's.
QVCFG_API int32_t qvCfgRowID_set_value(QVCFG_FLD* rowid, const char* text) {
    if (rowid == nullptr || text == nullptr) return QVCFG_E_INVARG;
    if (rowid->value == nullptr) {
        const size_t size = static_cast<size_t>(rowid->width > 0 ? rowid->width : 0) + 1;
        char* buffer = static_cast<char*>(std::calloc(size, 1));
        if (buffer == nullptr) return QVCFG_E_MEMORY;
        std::free(rowid->own_value);
        rowid->own_value = buffer;
        rowid->value = buffer;
    }
    return api_value_write(rowid->value, rowid->width, text);
}

QVCFG_API int32_t qvCfgRowID_set_autogen(QVCFG_FLD* rowid, int32_t on) {
    if (rowid == nullptr) return QVCFG_E_INVARG;
    if (on != 0) {
        rowid->flags |= FLD_AUTOGEN;
    } else {
        rowid->flags &= ~uint32_t(FLD_AUTOGEN);
    }
    return QVCFG_E_GOOD;
}

}  // extern "C"
