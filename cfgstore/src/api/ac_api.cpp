// The AC family of the API: what a caller reads of an AC, and closing its tables.
#include "model/acmap.h"
#include "api/api_text.h"
#include "model/model.h"
#include "qvcfg.h"
#include "table/table_layer.h"

namespace {

// The definition's text when the AC has a definition that holds it, else the map's.
const char* definition_or_map(const QVCFG_AC* ac, char* QVCFG_ACDEF::*field,
                              const char* map_text) {
    const QVCFG_ACDEF* def = ac->definition;
    if (def != nullptr && def->*field != nullptr) return def->*field;
    return api_text(map_text);
}

}  // namespace

extern "C" {

QVCFG_API const char* qvCfgAC_get_task(QVCFG_AC* ac) {
    return ac != nullptr ? definition_or_map(ac, &QVCFG_ACDEF::task, ac->task) : nullptr;
}

QVCFG_API const char* qvCfgAC_get_title(QVCFG_AC* ac) {
    return ac != nullptr ? definition_or_map(ac, &QVCFG_ACDEF::title, ac->title) : nullptr;
}

QVCFG_API const char* qvCfgAC_get_filename(QVCFG_AC* ac) {
    return ac != nullptr ? definition_or_map(ac, &QVCFG_ACDEF::file_name, ac->file_name)
                         : nullptr;
}

QVCFG_API int32_t qvCfgAC_close_cdbs(QVCFG_AC* ac) {
    if (ac == nullptr) return QVCFG_E_INVARG;
    if (ac->session == nullptr) return QVCFG_E_ACLOAD;
    QVCFG_ACDEF* def = ac->definition;
    if (def == nullptr) return QVCFG_E_CDBCLOSED;
    for (QVCFG_CDB* cdb = def->first_cdb; cdb != nullptr; cdb = cdb->next) {
        if ((cdb->flags & CDB_RESERVED) != 0) return QVCFG_E_RSVDTBL;
    }
    for (QVCFG_CDB* cdb = def->first_cdb; cdb != nullptr; cdb = cdb->next) {
        qvCfgCDB_select_end(cdb);
        cdb_close(cdb);
    }
    return QVCFG_E_GOOD;
}

}  // extern "C"
