// The AC family of the API: what a caller reads of an AC, and opening and closing its tables.
#include "api/api_text.h"
#include "dbase/dbase.h"
#include "model/acdef.h"
#include "model/acmap.h"
#include "model/model.h"
#include "qvcfg.h"
#include "rows/relations.h"
#include "session/session.h"
#include "table/table_layer.h"

namespace {

// The definition's text when the AC has a definition that holds it, else the map's.
const char* definition_or_map(const QVCFG_AC* ac, char* QVCFG_ACDEF::*field,
                              const char* map_text) {
    const QVCFG_ACDEF* def = ac->definition;
    if (def != nullptr && def->*field != nullptr) return def->*field;
    return api_text(map_text);
}

using TableTest = bool (*)(const QVCFG_CDB*);

bool is_text_entry(const QVCFG_CDB* cdb) { return cdb->kind == CDB_KIND_TEXT; }

// The number of the AC's tables that pass the test, or the code of the parse check.
int32_t count_tables(QVCFG_AC* ac, TableTest test) {
    if (ac == nullptr) return QVCFG_E_INVARG;
    if (const int32_t loaded = cfg_ac_ensure_loaded(ac); loaded != 0) return loaded;
    int32_t count = 0;
    for (const QVCFG_CDB* cdb = ac->definition->first_cdb; cdb != nullptr; cdb = cdb->next) {
        if (test(cdb)) ++count;
    }
    return count;
}

// The index-th of the AC's tables that pass the test into *out; the address keeps its value
// when the index is outside the list.
int32_t nth_table(QVCFG_AC* ac, int32_t index, QVCFG_CDB** out, TableTest test) {
    if (ac == nullptr || out == nullptr) return QVCFG_E_INVARG;
    if (const int32_t loaded = cfg_ac_ensure_loaded(ac); loaded != 0) return loaded;
    if (index < 0) return QVCFG_E_NOTFOUND;
    for (QVCFG_CDB* cdb = ac->definition->first_cdb; cdb != nullptr; cdb = cdb->next) {
        if (!test(cdb)) continue;
        if (index-- == 0) {
            *out = cdb;
            return QVCFG_E_GOOD;
        }
    }
    return QVCFG_E_NOTFOUND;
}

// Whether a table is open on the files now at its paths; entries that are no tables have none.
bool open_on_its_files(const QVCFG_CDB* cdb) {
    if (cdb->kind != CDB_KIND_TABLE) return true;
    return cdb->dbfile != nullptr && cdb->dbfile->data != nullptr && dbase::d4files_at_paths(cdb->dbfile->data);
}

// Closes what an opening of the AC's tables opened before it failed; answers code.
int32_t close_after(QVCFG_AC* ac, int32_t code) {
    qvCfgAC_close_cdbs(ac);
    return code;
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

QVCFG_API const char* qvCfgAC_get_guid(QVCFG_AC* ac) {
    return ac != nullptr ? definition_or_map(ac, &QVCFG_ACDEF::guid, ac->guid) : nullptr;
}

QVCFG_API int32_t qvCfgAC_open_cdbs(QVCFG_AC* ac, int32_t create) {
    if (ac == nullptr) return QVCFG_E_INVARG;
    if (const int32_t loaded = cfg_ac_ensure_loaded(ac); loaded != 0) return loaded;
    const char* app_dir = ac->session->app_dir;
    for (QVCFG_CDB* cdb = ac->definition->first_cdb; cdb != nullptr; cdb = cdb->next) {
        if (cdb->dbfile != nullptr) return QVCFG_E_ISOPEN;
        if (cdb->kind != CDB_KIND_TABLE) continue;
        if (create == 0 && cdb_exists(cdb, app_dir) != 0) return close_after(ac, QVCFG_E_NOFILE);
        if (cdb_open(app_dir, cdb, create) != 0) return close_after(ac, QVCFG_E_DBERROR);
    }
    acmap_stamp_file(ac);
    return QVCFG_E_GOOD;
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

QVCFG_API int32_t qvCfgAC_reuse_cdbs(QVCFG_AC* ac) {
    if (ac == nullptr) return QVCFG_E_INVARG;
    if (ac->session == nullptr) return QVCFG_E_ACLOAD;
    QVCFG_ACDEF* def = ac->definition;
    if (def == nullptr) return QVCFG_E_NOFILE;
    for (QVCFG_CDB* table = def->first_cdb; table != nullptr; table = table->next) qvCfgCDB_select_end(table);
    return acmap_file_unchanged(ac) ? QVCFG_E_GOOD : QVCFG_E_NOFILE;
}

QVCFG_API int32_t qvCfgCDB_reuse(QVCFG_CDB* cdb) {
    if (cdb == nullptr) return QVCFG_E_INVARG;
    if (!open_on_its_files(cdb) || !cdb_every_related(cdb, open_on_its_files)) return QVCFG_E_NOFILE;
    auto reset = [](const QVCFG_CDB* table) {
        if (table->kind == CDB_KIND_TABLE) cdb_reset_as_opened(const_cast<QVCFG_CDB*>(table));
        return true;
    };
    reset(cdb);
    cdb_every_related(cdb, reset);
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgAC_num_hdrcdb(QVCFG_AC* ac) { return count_tables(ac, cdb_is_header); }

QVCFG_API int32_t qvCfgAC_nth_hdrcdb(QVCFG_AC* ac, int32_t index, QVCFG_CDB** cdb) {
    return nth_table(ac, index, cdb, cdb_is_header);
}

QVCFG_API int32_t qvCfgAC_num_text(QVCFG_AC* ac) { return count_tables(ac, is_text_entry); }

QVCFG_API int32_t qvCfgAC_nth_text(QVCFG_AC* ac, int32_t index, QVCFG_TEXT** text) {
    return nth_table(ac, index, text, is_text_entry);
}

}  // extern "C"
