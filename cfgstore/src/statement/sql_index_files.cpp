// The production index of a table as its catalogue rows describe it, built anew when its
// tags change; and the removal of the files that the catalogue names.
#include <filesystem>

#include "sql/sql_catalogue.h"
#include "sql/sql_error_codes.h"
#include "sql/sql_table_files.h"
#include "statement/sql_run.h"

bool sql_table_tags(SV_DATABASE* database, const std::string& table, std::vector<SqlTag>& tags) {
    if (!database->catalogue && !catalogue_open(database, CATALOGUE_PLAIN)) return false;
    SV_TABLE* catalogue = database->catalogue;
    tags.clear();
    for (int32_t found = catalogue_find_index(catalogue, table.c_str(), nullptr); found == 0;
         found = catalogue_next_index(catalogue)) {
        SqlTag tag;
        tag.name = catalogue_column(catalogue, "IFILE");
        tag.expression = catalogue_column(catalogue, "INDX_EXP");
        tag.unique = catalogue_column(catalogue, "UNIQFLAG") == "T";
        tags.push_back(tag);
    }
    return true;
}

int32_t sql_build_index(SV_DATABASE* database, const std::string& data_file,
                        const std::vector<SqlTag>& tags) {
    std::string native;
    if (!sv_plain_path(database, data_file, native)) return sv_set_error(SQLERR_NODBFILE);
    if (tags.empty()) {
        sql_remove_file(database, sv_index_file_of(data_file));
        return 0;
    }
    std::vector<dbase::Tag4Info> infos;
    for (const SqlTag& tag : tags)
        infos.push_back({tag.name.c_str(), tag.expression.c_str(), nullptr,
                         tag.unique ? dbase::e4unique : 0, 0});
    infos.push_back({nullptr, nullptr, nullptr, 0, 0});
    dbase::Data4* data = dbase::d4open(sv_engine_start(), native.c_str());
    if (!data) return sv_set_error(SQLERR_ENGINE);
    // The engine replaces the index file only once the new one is complete, so a failure keeps
    // the index that the table had.
    const bool built = dbase::i4create(data, nullptr, infos.data()) != nullptr;
    if (!built) {
        sv_set_error(SQLERR_ENGINE);
        dbase::d4close(data);
        return -1;
    }
    return dbase::d4close(data) == 0 ? 0 : sv_set_error(SQLERR_ENGINE);
}

void sql_remove_file(SV_DATABASE* database, const std::string& file) {
    std::string native;
    if (!sv_plain_path(database, file, native)) return;
    std::error_code ignored;
    std::filesystem::remove(native, ignored);
}
