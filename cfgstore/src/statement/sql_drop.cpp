// DROP INDEX, DROP TABLE and the compaction of a table (kind 271).
#include "sql/sql_catalogue.h"
#include "sql/sql_error_codes.h"
#include "sql/sql_table_files.h"
#include "statement/sql_executors.h"
#include "statement/sql_run.h"

namespace {

constexpr int32_t kOpenCursor = -1225;
constexpr const char* kCatalogueName = "SYSTEM_TABLE";
constexpr const char* kSerialName = "SERIAL_TABLE";

// Opens the statement's table for a drop; -1225 when the table is the catalogue, the open
// serial table, or in use by another cursor.
int32_t open_for_drop(SqlRun& run) {
    const std::string& name = run.statement().table;
    // These names are refused before the open, so the cursor is never attached to them here.
    if (name == kCatalogueName || (name == kSerialName && run.database->serial))
        return sv_set_error(kOpenCursor);
    if (sql_open_table(run) != 0) return -1;
    // The open has put this cursor in the list, so a size above 1 means that another one uses the
    // table.
    if (run.table()->cursors.size() > 1) return sv_set_error(kOpenCursor);
    return 0;
}

int32_t mark_deleted(SV_TABLE* catalogue) {
    dbase::Data4* data = catalogue->data;
    // The row is loaded first because d4delete changes only the record buffer; d4write then stores
    // the mark. The row stays in the file until pack_catalogue. No code is set here, so the
    // callers report a failure.
    if (dbase::d4go(data, catalogue->current) != 0) return -1;
    dbase::d4delete(data);
    return dbase::d4write(data, catalogue->current) == 0 ? 0 : -1;
}

// Removes the rows marked deleted from the catalogue; 0 or -1 (code set).
int32_t pack_catalogue(SV_DATABASE* database) {
    if (!database->catalogue && !catalogue_open(database, CATALOGUE_PLAIN)) return -1;
    dbase::Data4* data = database->catalogue->data;
    // The result is kept so that the unlock also happens when the pack fails.
    const int rc = dbase::d4pack(data);
    dbase::d4unlock(data);
    return rc == 0 ? 0 : sv_set_error(SQLERR_ENGINE);
}

}  // namespace

int32_t sql_exec_drop_index(SqlRun& run) {
    if (open_for_drop(run) != 0) return -1;
    SV_DATABASE* database = run.database;
    const SV_STATEMENT& statement = run.statement();
    const std::string index_name = statement.values.empty() ? std::string() : statement.values[0].value.text;
    SV_TABLE* catalogue = database->catalogue;
    if (!catalogue || catalogue_find_index(catalogue, statement.table.c_str(), index_name.c_str()) != 0)
        return sv_set_error(SQLERR_IDXNOTFOUND);
    // Both names are copied now because sql_table_tags below moves the catalogue to other rows.
    const std::string tag_name = catalogue_column(catalogue, "IFILE");
    const std::string data_file = catalogue_column(catalogue, "TFILE");
    std::vector<SqlTag> tags;
    if (!sql_table_tags(database, statement.table, tags)) return -1;
    const size_t before = tags.size();
    // The index file holds the tags of all the table's indexes, so dropping one means building the
    // file again from the others. If no tag goes, the call ends before anything is changed.
    std::erase_if(tags, [&](const SqlTag& tag) { return tag.name == tag_name; });
    if (tags.size() == before) return sv_set_error(SQLERR_IDXNOTFOUND);

    sv_table_close(run.table(), SV_CLOSE_REBUILD);
    if (!database->catalogue && !catalogue_open(database, CATALOGUE_PLAIN)) return -1;
    // The catalogue is taken anew after the close, and the row is searched again because the walk
    // over the tags has left it.
    catalogue = database->catalogue;
    if (catalogue_find_index(catalogue, statement.table.c_str(), index_name.c_str()) != 0 ||
        mark_deleted(catalogue) != 0) {
        dbase::d4unlock(catalogue->data);
        return sv_set_error(SQLERR_ENGINE);
    }
    dbase::d4unlock(catalogue->data);
    // With the last index gone tags is empty, and sql_build_index removes the index file instead
    // of building one.
    if (sql_build_index(database, data_file, tags) != 0) return -1;
    return pack_catalogue(database);
}

int32_t sql_exec_drop_table(SqlRun& run) {
    if (open_for_drop(run) != 0) return -1;
    SV_DATABASE* database = run.database;
    const std::string name = run.statement().table;
    sv_table_close(run.table(), SV_CLOSE_REBUILD);
    if (!database->catalogue && !catalogue_open(database, CATALOGUE_PLAIN)) return -1;
    SV_TABLE* catalogue = database->catalogue;
    std::vector<std::string> files;
    bool done = catalogue_find_table(catalogue, name.c_str()) == 0;
    if (done) {
        files.push_back(catalogue_column(catalogue, "TFILE"));
        done = mark_deleted(catalogue) == 0;
    }
    // Each pass searches from the start again, so the loop ends only because a row marked deleted
    // is no longer found. Several indexes can add the same file more than once; that does no harm,
    // as sql_remove_file ignores a file that is already gone.
    while (done && catalogue_find_index(catalogue, name.c_str(), nullptr) == 0) {
        files.push_back(sv_index_file_of(catalogue_column(catalogue, "TFILE")));
        done = mark_deleted(catalogue) == 0;
    }
    dbase::d4unlock(catalogue->data);
    if (!done) return sv_set_error(SQLERR_ENGINE);
    // The files go only after every row has been marked, so a failure in the catalogue leaves them
    // on disk.
    for (const std::string& file : files) sql_remove_file(database, file);
    return pack_catalogue(database);
}

int32_t sql_exec_compact(SqlRun& run) {
    if (sql_open_table(run) != 0) return -1;
    SV_TABLE* table = run.table();
    const uint32_t count = uint32_t(dbase::d4reccount(table->data));
    // Packing renumbers the records, so the ring position becomes the number of undeleted records
    // up to it. With position 5 of 8 and records 2 and 4 deleted, kept is 3, the new number of
    // record 5. A position at or past the end becomes the new record count instead.
    const bool below = table->ring_pos < count;
    uint32_t kept = 0;
    for (uint32_t record = 1; below && record <= table->ring_pos; ++record) {
        if (dbase::d4go(table->data, int32_t(record)) != 0) break;
        if (!dbase::d4deleted(table->data)) ++kept;
    }
    sv_table_close(table, SV_CLOSE_STATEMENT);
    if (sql_open_table(run) != 0) return -1;
    // The pointer from before the close must not be used again; the ring position is set on the
    // newly opened table.
    table = run.table();
    const int rc = dbase::d4pack(table->data);
    table->ring_pos = below ? kept : uint32_t(dbase::d4reccount(table->data));
    dbase::d4unlock(table->data);
    sv_table_close(table, SV_CLOSE_STATEMENT);
    return rc == 0 ? 0 : sv_set_error(SQLERR_ENGINE);
}
