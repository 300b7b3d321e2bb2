// Opening, creating and closing the files of a table, and counting the opens that share them.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "sql/catalogue_connection.h"
#include "dbase/dbase.h"
#include "table/engine_start.h"
#include "language.h"
#include "model/model.h"
#include "model/model_text.h"
#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "qvfs/fs.h"
#include "table/table_layer.h"
#include "table/table_state.h"
#include "table/table_text.h"

namespace {

constexpr int32_t kEngineNameWidth = 10;  // a dBASE IV column or tag name
constexpr int32_t kCatalogueNameWidth = 8;
constexpr const char* kCatalogueConnection = "rorirezi";

// A column or tag name as the engine stores it: upper case, at most 10 characters.
std::string engine_name(const char* name) {
    std::string upper(name, strnlen(name, kEngineNameWidth));
    str_upper_dbcs(upper.data());
    return upper;
}

bool file_path(const char* directory, const QVCFG_CDB* table, const char* extension,
               std::string& native) {
    char windows[CDB_PATH_SIZE];
    return cdb_build_path(windows, directory, table->file_spec, extension) == 0 &&
           qvfs::to_native(windows, native);
}

void remove_files(const std::string& data_path, const std::string* index_path) {
    std::error_code ignored;
    std::filesystem::remove(data_path, ignored);
    if (index_path) std::filesystem::remove(*index_path, ignored);
}

// Registers the new table and its index tags in the directory's SQL catalogue; 0 or -1 after
// the failure was shown.
int32_t register_in_catalogue(const char* directory, const QVCFG_CDB* table) {
    if (catconn_open(directory, kCatalogueConnection) != 0) {
        cfg_msg_error(msg_text("opensesserr"));
        return -1;
    }
    const std::string spec = table->file_spec;
    char name[kCatalogueNameWidth + 1];
    text_copy_cut(name, sizeof name, spec.c_str());
    str_upper_dbcs(name);
    // A table or index registered already stays as it is.
    catconn_add_table(name, (spec + ".cdb").c_str());
    for (const QVCFG_INDEX* index = table->first_index; index; index = index->next) {
        char table_name[kCatalogueNameWidth + 1];
        char index_name[kCatalogueNameWidth + 1];
        text_copy_cut(table_name, sizeof table_name, name);
        text_copy_cut(index_name, sizeof index_name, index->name);
        str_upper_dbcs(index_name);
        catconn_add_index(table_name, index_name, (spec + ".mdx").c_str(), index->expression);
    }
    if (catconn_close() != 0) {
        cfg_msg_error(msg_text("closesesserr"));
        return -1;
    }
    return 0;
}

// Creates the data file with character columns only (key fields first) and its production
// index with one tag per index; ECM_CREDB, with the files removed, on failure.
int32_t cdb_create_files(const char* directory, QVCFG_CDB* table, const std::string& data_path,
                         const std::string& index_path) {
    // The texts are gathered first: the engine's descriptions point into them.
    struct Column {
        const char* model_name;
        std::string name;
        int32_t width;
    };
    std::vector<Column> wanted;
    // A key field that is also a data column is one column. Two names that differ only past
    // the tenth character stay two: the engine refuses them rather than merge them.
    auto add = [&wanted](const char* name, int32_t width) {
        if (!name) return;
        for (const Column& column : wanted)
            if (strcasecmp(column.model_name, name) == 0) return;
        wanted.push_back({name, engine_name(name), width});
    };
    if (table->domain_field) add(table->domain_field->name, table->domain_field->width);
    for (const QVCFG_SELFLD* sel = table->first_select; sel; sel = sel->next)
        add(sel->name, sel->width);
    if (table->seq_field) add(table->seq_field->name, table->seq_field->width);
    for (const QVCFG_FLD* fld = table->first_field; fld; fld = fld->next)
        if (fld_kind(fld) == FLD_KIND_DATA) add(fld->name, fld->width);
    std::vector<dbase::Field4Info> columns;
    for (const Column& column : wanted) columns.push_back({column.name.c_str(), 'C', column.width, 0});
    columns.push_back({nullptr, 0, 0, 0});

    struct Tag {
        std::string name, expression;
        int unique;
    };
    std::vector<Tag> wanted_tags;
    for (const QVCFG_INDEX* index = table->first_index; index; index = index->next) {
        std::string expression = index->expression ? index->expression : "";
        str_upper_dbcs(expression.data());
        // The row-id index refuses a second row with the same identifier.
        wanted_tags.push_back({engine_name(index->name), expression, index->rowid ? dbase::e4unique : 0});
    }
    std::vector<dbase::Tag4Info> tags;
    for (const Tag& tag : wanted_tags)
        tags.push_back({tag.name.c_str(), tag.expression.c_str(), nullptr, tag.unique, 0});
    tags.push_back({nullptr, nullptr, nullptr, 0, 0});

    table->engine_error = ECM_CREDB;
    dbase::Data4* data = dbase::d4create(table_engine_start(), data_path.c_str(), columns.data(), nullptr);
    if (!data) {
        remove_files(data_path, nullptr);
        return -1;
    }
    const bool indexed = dbase::i4create(data, index_path.c_str(), tags.data()) != nullptr;
    if (dbase::d4close(data) != 0 || !indexed) {
        remove_files(data_path, &index_path);
        return -1;
    }
    if (register_in_catalogue(directory, table) != 0) return -1;
    table->engine_error = 0;
    return 0;
}

// Frees what the opening made so far and closes the data file; the code stays as set.
int32_t abandon_open(QVCFG_CDB* table, QVCFG_DBFILE* files) {
    if (files->data) dbase::d4close(files->data);
    table_release_buffers(table, files);
    delete files;
    table->dbfile = nullptr;
    return -1;
}

}  // namespace

int32_t cdb_exists(QVCFG_CDB* table, const char* directory) {
    std::string native;
    if (!file_path(directory, table, "cdb", native)) return -1;
    return qvfs::file_info(native).kind == qvfs::Kind::file ? 0 : -1;
}

int32_t cdb_open_files(QVCFG_CDB* table, const char* directory, int32_t create) {
    if (!table_engine_start()) return table_fail(table, ECM_ERROR);
    if (!table->first_index) return table_fail(table, ECM_NOIDX);
    if (table->dbfile) {
        table->dbfile->file_opens++;
        return 0;
    }
    if (table->flags & CDB_RESERVED) create = 0;
    std::string data_path, index_path;
    if (!file_path(directory, table, "cdb", data_path) ||
        !file_path(directory, table, "mdx", index_path))
        return table_fail(table, create ? ECM_CREDB : ECM_OPNDB);

    QVCFG_DBFILE* files = new (std::nothrow) QVCFG_DBFILE;
    if (!files) return table_fail(table, ECM_NOMEM);
    table->dbfile = files;
    files->data_path = data_path;
    files->data = dbase::d4open(table_engine_start(), data_path.c_str());
    if (!files->data && create && qvfs::file_info(data_path).kind == qvfs::Kind::missing) {
        if (cdb_create_files(directory, table, data_path, index_path) != 0)
            return abandon_open(table, files);
        files->data = dbase::d4open(table_engine_start(), data_path.c_str());
    }
    table->engine_error = ECM_OPNDB;
    if (!files->data) return abandon_open(table, files);
    table->engine_error = ECM_OPNNDX;
    if (!dbase::i4open(files->data, index_path.c_str())) return abandon_open(table, files);
    const std::string first_tag = engine_name(table->first_index->name);
    dbase::Tag4* order = dbase::d4tag(files->data, first_tag.c_str());
    table->engine_error = ECM_SELNDX;
    if (!order) return abandon_open(table, files);
    dbase::d4tag_select(files->data, order);
    const int32_t bound = table_bind_columns(table, files);
    if (bound != 0) {
        table->engine_error = bound;
        return abandon_open(table, files);
    }
    files->file_opens = 1;
    table->filter = nullptr;
    table->engine_error = 0;
    return 0;
}

int32_t cdb_close_files(QVCFG_CDB* table) {
    QVCFG_DBFILE* files = table->dbfile;
    if (!files) return -1;
    if (--files->file_opens > 0) return 0;
    if (dbase::d4close(files->data) != 0) {
        files->file_opens++;
        return table_fail(table, ECM_CLOSDB);
    }
    files->data = nullptr;
    table_release_buffers(table, files);
    if (table->filter) dbase::expr4free(table->filter);
    table->filter = nullptr;
    delete files;
    table->dbfile = nullptr;
    return 0;
}

int32_t cdb_open(const char* directory, QVCFG_CDB* table, int32_t create) {
    if (table->open_count == 0 && cdb_open_files(table, directory, create) != 0) {
        cdb_report_error(table);
        return -1;
    }
    table->open_count++;
    table_load_first_row(table);
    return 0;
}

int32_t cdb_close(QVCFG_CDB* table) {
    if (table->open_count > 0 && --table->open_count == 0) cdb_close_files(table);
    return 0;
}

void cdb_reset_as_opened(QVCFG_CDB* table) {
    QVCFG_DBFILE* files = table->dbfile;
    if (!files) return;
    if (table->filter) dbase::expr4free(table->filter);
    table->filter = nullptr;
    table->engine_error = 0;
    files->position = 0;
    table_clear_buffers(table, files);
    table_load_first_row(table);
}

int32_t cdb_close_fully(QVCFG_CDB* table) {
    table->open_count = 0;
    // Each pass counts one user off; a failed close keeps its count, so the loop ends.
    while (table->dbfile != nullptr) {
        if (cdb_close_files(table) != 0) return -1;
    }
    return 0;
}
