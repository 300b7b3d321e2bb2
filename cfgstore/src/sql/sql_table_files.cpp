/*
 * Turns the file names that the catalogue holds into open engine files. A name goes through
 * sv_plain_path and then file_usable before the engine sees it, so a missing file and a file
 * without the needed access each get their own error code. sv_data_file_open makes the table
 * record around the engine's data handle; sv_index_file_open needs that record and adds an index
 * descriptor to it. sv_table_free ends the record, and no pointer to it may be used afterwards.
 */
#include "sql/sql_table_files.h"

#include <unistd.h>

#include <new>

#include "qvfs/fs.h"
#include "sql/sql_connection.h"
#include "sql/sql_error_codes.h"

namespace {

// -1 missing, 0 present but not readable and writable, 1 usable.
int32_t file_usable(const std::string& native) {
    // A directory or other object of that name counts as missing, not as a file without access.
    if (qvfs::file_info(native).kind != qvfs::Kind::file) return -1;
    return access(native.c_str(), R_OK | W_OK) == 0 ? 1 : 0;
}

}  // namespace

bool sv_plain_path(const SV_DATABASE* database, const std::string& file, std::string& native) {
    if (file.empty() || file.find('/') != std::string::npos) return false;
    std::string directory;
    if (!qvfs::to_native(database->directory, directory)) return false;
    native = qvfs::resolve_case(directory + "/" + file);
    return true;
}

std::string sv_index_file_of(const std::string& data_file) {
    const size_t dot = data_file.rfind('.');
    // Only the last dot counts: "a.b.dbf" gives "a.b.mdx".
    return (dot == std::string::npos ? data_file : data_file.substr(0, dot)) + ".mdx";
}

int16_t sv_sql_type(char type, int32_t width, int32_t decimals) {
    switch (type) {
    case 'C': return 383;
    case 'D': return 384;
    case 'F': return 382;
    case 'L': return 381;
    // Without decimals the width decides: an N column of width 11 gives 380 and one of width 6
    // gives 381, while two decimals give 385 at either width.
    case 'N': return decimals > 0 ? 385 : width > 6 ? 380 : 381;
    default: return -1;
    }
}

SV_TABLE* sv_data_file_open(SV_DATABASE* database, const char* file) {
    std::string native;
    if (!sv_plain_path(database, file, native)) {
        sv_set_error(SQLERR_NODBFILE);
        return nullptr;
    }
    const int32_t usable = file_usable(native);
    if (usable <= 0) {
        sv_set_error(usable < 0 ? SQLERR_NODBFILE : SQLERR_NODBPERM);
        return nullptr;
    }
    dbase::Data4* data = dbase::d4open(sv_engine_start(), native.c_str());
    if (!data || dbase::d4num_fields(data) <= 0) {
        // No record owns the handle yet, so each failure up to here has to close it itself.
        if (data) dbase::d4close(data);
        sv_set_error(SQLERR_ENGINE);
        return nullptr;
    }
    SV_TABLE* table = new (std::nothrow) SV_TABLE;
    if (!table) {
        dbase::d4close(data);
        sv_set_error(SQLERR_MEMORY);
        return nullptr;
    }
    table->data = data;
    table->database = database;
    // The engine numbers fields from 1, the column list from 0: field j becomes columns[j - 1].
    for (int j = 1; j <= dbase::d4num_fields(data); ++j) {
        dbase::Field4* field = dbase::d4field_j(data, j);
        SV_COLUMN column;
        column.name = dbase::f4name(field);
        column.type = dbase::f4type(field);
        column.width = dbase::f4len(field);
        column.decimals = dbase::f4decimals(field);
        column.sql_type = sv_sql_type(column.type, column.width, column.decimals);
        column.field = field;
        table->columns.push_back(column);
    }
    return table;
}

int32_t sv_index_file_open(SV_TABLE* table, const char* file) {
    std::string native;
    if (!sv_plain_path(table->database, file, native)) return sv_set_error(SQLERR_NOIDXFILE);
    const int32_t usable = file_usable(native);
    if (usable <= 0) return sv_set_error(usable < 0 ? SQLERR_NOIDXFILE : SQLERR_NODBPERM);
    dbase::Index4* index = dbase::i4open(table->data, native.c_str());
    if (!index) return sv_set_error(SQLERR_ENGINE);
    dbase::Tag4* tag = dbase::d4tag_next(table->data, nullptr);
    if (!tag) {
        sv_set_error(SQLERR_ENGINE);
        return sv_set_error(SQLERR_IDXNOTFOUND);
    }
    dbase::d4tag_select(table->data, tag);
    SV_INDEX descriptor;
    descriptor.file = file;
    descriptor.index = index;
    descriptor.key_type = dbase::t4type(tag);
    table->indexes.push_back(descriptor);
    return 0;
}

void sv_table_free(SV_TABLE* table) {
    if (!table) return;
    if (table->data) dbase::d4close(table->data);
    delete table;
}
