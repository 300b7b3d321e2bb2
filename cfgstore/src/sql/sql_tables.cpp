// Tables opened and closed through the catalogue: the ring settings and the open mark that
// the catalogue row carries, and the budget units that an open table holds.
#include <algorithm>
#include <cstring>
#include <sstream>

#include "format.h"
#include "sql/sql_budget.h"
#include "sql/sql_catalogue.h"
#include "sql/sql_connection.h"
#include "sql/sql_error_codes.h"
#include "sql/sql_table_files.h"
#include "statement/sql_exec.h"
#include "table/table_text.h"

namespace {

// The limit is tested before a further name is read, so names past it are ignored without an
// error.
constexpr size_t kMaxKeyColumns = 9;

// Set by sv_table_open, for a table already open as well, and cleared by sv_table_close before the
// record is freed, so it is not left pointing at a closed table.
SV_TABLE* g_last_table = nullptr;  // the table touched last, for the duplicate-key text

SV_TABLE* find_open(SV_DATABASE* database, const char* name) {
    for (SV_TABLE* table : database->tables)
        if (table != database->catalogue && table->name == name) return table;
    return nullptr;
}

void read_ring(const std::string& line, SV_TABLE* table) {
    // "MAXREC 500 37" gives ring_max 500 and ring_pos 37. A number that is absent reads as 0, and
    // text without the prefix leaves the table's values as they were.
    if (line.rfind("MAXREC", 0) != 0) return;
    std::istringstream words(line.substr(6));
    unsigned long maximum = 0, position = 0;
    words >> maximum >> position;
    table->ring_max = uint32_t(maximum);
    table->ring_pos = uint32_t(position);
}

std::string ring_line(const SV_TABLE* table) {
    char line[CATALOGUE_RING_WIDTH + 1];
    format_snprintf(line, sizeof line, "MAXREC %lu %lu", table->ring_max, table->ring_pos);
    std::string padded(line);
    padded.resize(CATALOGUE_RING_WIDTH, ' ');
    return padded;
}

std::vector<int16_t> key_columns_of(const SV_TABLE* table, const std::string& list) {
    std::vector<int16_t> columns;
    std::istringstream words(list);
    std::string word;
    while (std::getline(words, word, ',') && columns.size() < kMaxKeyColumns) {
        // Blanks around a name are dropped, so "NAME, CITY" finds both columns. A name that the
        // table does not have adds nothing, so the result can be shorter than the list.
        word.erase(0, word.find_first_not_of(' '));
        word.erase(word.find_last_not_of(' ') + 1);
        for (size_t i = 0; i < table->columns.size(); ++i)
            if (table->columns[i].name == word) columns.push_back(int16_t(i));
    }
    return columns;
}

// Marks the table row open ('T') or closed ('F') and flushes the catalogue.
void mark_open(SV_TABLE* catalogue, const std::string& name, const char* flag) {
    if (catalogue_find_table(catalogue, name.c_str()) != 0) return;
    catalogue_write_column(catalogue, "UNIQFLAG", flag);
    // The flush comes before the unlock, so the mark is written out before the lock on the row is
    // let go.
    dbase::d4flush(catalogue->data);
    dbase::d4unlock(catalogue->data);
}

// Reads the index rows of the table into its index descriptors, opening its production index
// at the first; 0 or -1.
int32_t open_indexes(SV_TABLE* table, SV_TABLE* catalogue, const std::string& name) {
    int32_t found = catalogue_find_index(catalogue, name.c_str(), nullptr);
    bool first = true;
    while (found == 0) {
        const std::string iname = catalogue_column(catalogue, "INAME");
        const std::string ifile = catalogue_column(catalogue, "IFILE");
        const std::string columns = catalogue_column(catalogue, "INDX_COL");
        // The position is kept here and put back before catalogue_next_index, so the search goes
        // on from this index row.
        const int32_t current = catalogue->current;
        if (first) {
            if (sv_index_file_open(table, sv_index_file_of(table->file).c_str()) != 0) return -1;
            // sv_index_file_open adds a descriptor of its own for the first tag. It is dropped so
            // that the list holds one descriptor for each index row of the catalogue.
            table->indexes.clear();
            first = false;
        }
        SV_INDEX index;
        index.name = iname;
        index.tag_name = ifile;
        index.file = sv_index_file_of(table->file);
        index.key_columns = key_columns_of(table, columns);
        dbase::Tag4* tag = dbase::d4tag(table->data, ifile.c_str());
        // An index row whose tag is not in the file still gets a descriptor, with key type 'C'.
        index.key_type = tag ? dbase::t4type(tag) : 'C';
        table->indexes.push_back(index);
        catalogue->current = current;
        found = catalogue_next_index(catalogue);
    }
    dbase::d4unlock(table->data);
    return 0;
}

}  // namespace

// Does nothing while a table other than the catalogue and the serial table is open. The serial
// table goes first because closing it writes to its catalogue row, which needs the catalogue still
// open.
void sv_database_close_idle(SV_DATABASE* database) {
    for (SV_TABLE* table : database->tables)
        if (table != database->catalogue && table != database->serial) return;
    if (SV_TABLE* serial = database->serial) sv_table_close(serial, SV_CLOSE_EVICTED);
    if (SV_TABLE* catalogue = database->catalogue) sv_table_close(catalogue, SV_CLOSE_EVICTED);
}

SV_TABLE* sv_table_open(SV_DATABASE* database, const char* name) {
    // A table that is already open is handed back without reading the catalogue or reserving
    // budget again.
    if (SV_TABLE* open = find_open(database, name)) {
        g_last_table = open;
        return open;
    }
    if (!database->catalogue && !catalogue_open(database, CATALOGUE_PLAIN)) return nullptr;
    SV_TABLE* catalogue = database->catalogue;
    if (catalogue_find_table(catalogue, name) != 0) return nullptr;
    // Holds the ring numbers only. What the row says is copied out before budget_reserve, which
    // can close the catalogue and with it the current row.
    SV_TABLE ring;
    read_ring(catalogue_column(catalogue, "INDX_EXP"), &ring);
    std::string file = catalogue_column(catalogue, "TFILE");
    file = file.substr(0, file.find(' '));
    const std::string tname = catalogue_column(catalogue, "TNAME");
    const size_t indexes = size_t(catalogue_count_indexes(catalogue, tname.c_str()));

    // One unit for the data file and one for each index: a table with three indexes reserves 4.
    // From here on each failure has to release the slot.
    const int16_t slot = budget_reserve(int32_t(1 + indexes), database);
    if (slot < 0) return nullptr;
    // The eviction may have closed this database's catalogue.
    if (!database->catalogue && !catalogue_open(database, CATALOGUE_PLAIN)) {
        budget_release(slot);
        return nullptr;
    }
    // Read again because the pointer taken above is stale if the catalogue was closed and
    // reopened.
    catalogue = database->catalogue;
    SV_TABLE* table = sv_data_file_open(database, file.c_str());
    if (!table) {
        budget_release(slot);
        return nullptr;
    }
    table->name = tname;
    table->file = file;
    table->ring_max = ring.ring_max;
    table->ring_pos = ring.ring_pos;
    if (table->ring_pos > 0) {
        const uint32_t count = uint32_t(dbase::d4reccount(table->data));
        // The saved position is held within the file: 40 with 25 records becomes 25, and with an
        // empty file it becomes 0 and no record is sought.
        table->ring_pos = std::min(table->ring_pos, count);
        if (table->ring_pos > 0) dbase::d4go(table->data, int32_t(table->ring_pos));
    }
    if (indexes > 0 && open_indexes(table, catalogue, tname) != 0) {
        budget_release(slot);
        // The table is not in the database's list yet and has no slot of its own, so it is freed
        // directly and not through sv_table_close.
        sv_table_free(table);
        return nullptr;
    }
    // Marked open only after the data file and the indexes have opened, so a failed open leaves
    // the mark alone.
    mark_open(catalogue, tname, "T");
    table->slot = slot;
    budget_record_use(slot, table);
    database->tables.insert(database->tables.begin(), table);
    g_last_table = table;
    return table;
}

// Detaches the cursors in every case, but closes the files only for a record of kind SV_KIND_USER.
// The catalogue and the serial table are turned into that kind first, so they close as well. After
// a full close the caller's pointer is dead.
void sv_table_close(SV_TABLE* table, int32_t reason) {
    SV_DATABASE* database = table->database;
    // Each cursor loses the table and keeps the reason: its next execution opens it again.
    for (SV_CURSOR* cursor : table->cursors) {
        cursor->table = nullptr;
        cursor->detach_reason = int16_t(reason);
    }
    table->cursors.clear();
    if (table == database->serial) {
        database->serial = nullptr;
        table->kind = SV_KIND_USER;
    }
    const bool is_catalogue = table == database->catalogue;
    if (is_catalogue) table->kind = SV_KIND_USER;
    if (!table->cursors.empty() || table->kind != SV_KIND_USER) return;
    // The catalogue's own close writes no ring line and no mark, since it would have to write them
    // through itself.
    SV_TABLE* catalogue = is_catalogue ? nullptr : database->catalogue;
    if (catalogue && catalogue_find_table(catalogue, table->name.c_str()) == 0) {
        catalogue_write_column(catalogue, "INDX_EXP", ring_line(table).c_str());
        dbase::d4unlock(catalogue->data);
    }
    // Copied because the record is freed before the closed mark is written.
    const std::string name = table->name;
    remove_from(database->tables, table);
    budget_release(table->slot);
    if (g_last_table == table) g_last_table = nullptr;
    sv_table_free(table);
    if (is_catalogue) database->catalogue = nullptr;
    // The row says "F" only after the table's files have been closed.
    if (catalogue) mark_open(catalogue, name, "F");
}

// Names the key values of each unique index of the table touched last, since it is not told which
// index refused the row. With two such indexes the second part follows "OR". The values come from
// the engine's current field contents, so the call belongs right after the failed write. Null when
// there is no such table, no buffer or no unique index.
char* sv_duplicate_key_text(char* buffer, size_t size) {
    if (!g_last_table || !buffer || size == 0) return nullptr;
    std::string text;
    for (const SV_INDEX& index : g_last_table->indexes) {
        dbase::Tag4* tag = dbase::d4tag(g_last_table->data, index.tag_name.c_str());
        if (!tag || !dbase::t4unique(tag)) continue;
        text += text.empty() ? "Duplicated Data: " : "\n\tOR : ";
        for (int16_t column : index.key_columns) {
            const SV_COLUMN& described = g_last_table->columns[size_t(column)];
            text += described.name + "='" + dbase::f4str(described.field) + "' ";
        }
    }
    if (text.empty()) return nullptr;
    // The description is cut to the caller's buffer: it is shown, never parsed.
    text_copy_cut(buffer, size, text.c_str());
    return buffer;
}
