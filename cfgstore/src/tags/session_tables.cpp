// The tables of the tag database as the session holds them.
#include "tags/session_tables.h"

#include <strings.h>

#include "model/acmap.h"
#include "model/model.h"
#include "qvcfg.h"

int32_t session_find_table(QVCFG_SESS* session, const char* ac_file, const char* name, QVCFG_CDB** table) {
    if (session == nullptr || table == nullptr) return QVCFG_E_INVARG;
    *table = nullptr;
    const int32_t count = qvCfgSess_num_ac(session);
    for (int32_t i = 0; i < count; ++i) {
        QVCFG_AC* ac = nullptr;
        if (qvCfgSess_nth_ac(session, i, &ac) != QVCFG_E_GOOD) break;
        if (strcasecmp(ac->file_name, ac_file) != 0) continue;
        if (cfg_ac_ensure_loaded(ac) != 0) return QVCFG_E_NOTFOUND;
        for (QVCFG_CDB* cdb = ac->definition->first_cdb; cdb != nullptr; cdb = cdb->next) {
            if (strcasecmp(cdb->name, name) != 0) continue;
            *table = cdb;
            return QVCFG_E_GOOD;
        }
        return QVCFG_E_NOTFOUND;
    }
    return QVCFG_E_NOTFOUND;
}
