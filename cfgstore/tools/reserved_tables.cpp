/*
 * Goes through four definition files in turn, reads each one apart from the others and opens its
 * first table with the create flag when the application has none. The first failure ends the loop
 * with -1; tables made before it stay, and a later call skips them.
 */
#include "reserved_tables.h"

#include <cstdlib>
#include <memory>

#include "acfile/ac_parse.h"
#include "model/acdef.h"
#include "table/table_layer.h"

namespace {

struct DefinitionFree {
    // The struct is freed separately, after acdef_free has dealt with what it holds.
    void operator()(QVCFG_ACDEF* def) const {
        acdef_free(def);
        std::free(def);
    }
};

}  // namespace

int32_t create_reserved_tables(const char* install_dir, const char* app_dir, std::string* error) {
    for (const char* file_name : {"object.ac", "type.ac", "xref.ac", "domain.ac"}) {
        // Read apart from any session, the table carries no reserved mark, so the table layer
        // may create its files.
        std::unique_ptr<QVCFG_ACDEF, DefinitionFree> def(acdef_new(file_name));
        if (!def || ac_read_file(install_dir, file_name, def.get()) != 0 ||
            def->first_cdb == nullptr) {
            *error = std::string("cannot read ") + file_name;
            return -1;
        }
        QVCFG_CDB* table = def->first_cdb;
        // 0 means that the table is there already, so it is neither opened nor changed.
        if (cdb_exists(table, app_dir) == 0) continue;
        if (cdb_open(app_dir, table, 1) != 0) {
            *error = std::string("cannot create the table of ") + file_name;
            return -1;
        }
        cdb_close(table);
    }
    return 0;
}
