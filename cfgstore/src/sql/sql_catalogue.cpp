// The catalogue: its creation with the two rows that describe itself, its opening, the
// lookups by table and index name, and the registration of tables and indexes.
#include "sql/sql_catalogue.h"

#include <cctype>
#include <cstring>
#include <filesystem>

#include "sql/sql_budget.h"
#include "sql/sql_connection.h"
#include "sql/sql_error_codes.h"
#include "sql/sql_table_files.h"

namespace {

// Keeps the catalogue of a database: a dBASE table with one index that lists the database's tables
// and their indexes, reached through one shared position. Opening reserves budget units, opens or
// creates the two files and attaches the result to the database. A lookup seeks the table name,
// walks the rows that carry it and leaves the row's number in current, or -1 on a miss; column
// access and the step to the next index row rely on that position. Registration opens the
// catalogue when needed, upper-cases the names, refuses duplicates and appends one row.
constexpr const char* kCatalogueName = "SYSTEM_TABLE";
constexpr const char* kCatalogueFile = "sys_file.cdb";
constexpr const char* kCatalogueIndexFile = "sys_file.mdx";
constexpr const char* kCatalogueIndex = "SYSTEM_TABLE_INDEX";
constexpr const char* kCatalogueTag = "SYSTEM_TAB";  // the index name cut to a tag name
// One unit for the catalogue table and one for its single index.
constexpr int32_t kCatalogueUnits = 2;
constexpr size_t kKeyExpressionMax = 99;
constexpr size_t kTagNameWidth = 10;  // a tag name inside a production index

// TNAME has to stay the first column, because catalogue_open gives the key of the catalogue's
// index as column 0.
const dbase::Field4Info kColumns[] = {
    {"TNAME", 'C', 32, 0},     {"TFILE", 'C', 12, 0},  {"INAME", 'C', 32, 0},
    {"IFILE", 'C', 12, 0},     {"INDX_COL", 'C', 80, 0}, {"UNIQFLAG", 'L', 1, 0},
    {"INDX_EXP", 'C', 255, 0}, {nullptr, 0, 0, 0},
};

// The key is the table name alone and may repeat, so a table's own row and its index rows lie side
// by side in tag order; walk_rows depends on that.
const dbase::Tag4Info kTags[] = {
    {kCatalogueTag, "TNAME", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

// Cuts or fills a name to exactly 32 characters, the form in which a TNAME or INAME value is
// stored: "ORDERS" gets 26 blanks after it. Without the blanks a 32-character comparison would
// meet the terminator after "ORDERS" and reject the right row.
std::string padded_name(const char* name) {
    std::string key(name, std::min<size_t>(std::strlen(name), CATALOGUE_NAME_WIDTH));
    key.resize(CATALOGUE_NAME_WIDTH, ' ');
    return key;
}

void assign(dbase::Data4* data, const char* column, const char* text) {
    dbase::f4assign(dbase::d4field(data, column), text);
}

bool append_row(dbase::Data4* data, const char* tname, const char* iname, const char* ifile,
                const char* columns, const char* expression) {
    if (dbase::d4append_start(data) != 0) return false;
    // A started record still carries the values of the record before it, so it is blanked before
    // the columns are assigned.
    dbase::d4blank(data);
    assign(data, "TNAME", tname);
    assign(data, "TFILE", kCatalogueFile);
    assign(data, "INAME", iname);
    assign(data, "IFILE", ifile);
    assign(data, "INDX_COL", columns);
    assign(data, "UNIQFLAG", "F");
    assign(data, "INDX_EXP", expression);
    return dbase::d4append(data) == 0;
}

// Creates both catalogue files with the rows that describe the catalogue itself; on any
// failure both files are removed. 0, or -1 with the code set.
int32_t catalogue_create(SV_DATABASE* database) {
    std::string data_path, index_path;
    if (!sv_plain_path(database, kCatalogueFile, data_path) ||
        !sv_plain_path(database, kCatalogueIndexFile, index_path))
        return sv_set_error(SQLERR_NODBDIR);
    dbase::Data4* data = dbase::d4create(sv_engine_start(), data_path.c_str(), kColumns, nullptr);
    bool done = data != nullptr;
    // The index is created while the table is still empty and stays open, so the two appends below
    // enter their keys in it too.
    done = done && dbase::i4create(data, index_path.c_str(), kTags) != nullptr;
    done = done && append_row(data, kCatalogueName, "", "", "", "");
    // A filled INAME is what makes this an index row; the row before it, with a blank INAME, is
    // the table's own.
    done = done && append_row(data, kCatalogueName, kCatalogueIndex, kCatalogueTag, "TNAME", "TNAME");
    if (data) {
        dbase::d4unlock(data);
        // The close stands on the left of && so that it runs even after an earlier step failed;
        // its own failure also counts, since the last writes may fail there.
        done = dbase::d4close(data) == 0 && done;
    }
    if (done) return 0;
    std::error_code ignored;
    // Removal comes after the close, as an open file cannot be deleted on every platform. The
    // error code argument keeps a file that was never created from raising an exception.
    std::filesystem::remove(data_path, ignored);
    std::filesystem::remove(index_path, ignored);
    return sv_set_error(SQLERR_ENGINE);
}

// The key must come from padded_name or from a stored TNAME, since all 32 characters take part,
// trailing blanks included.
bool row_has_name(dbase::Data4* data, const std::string& key) {
    const char* tname = dbase::f4str(dbase::d4field(data, "TNAME"));
    return std::strncmp(tname, key.c_str(), CATALOGUE_NAME_WIDTH) == 0;
}

bool column_blank(dbase::Data4* data, const char* column) {
    for (const char* c = dbase::f4str(dbase::d4field(data, column)); *c; ++c)
        if (*c != ' ') return false;
    return true;
}

// Walks the rows of key from the current one while the name holds, stopping at the first
// live row that accepts; 0 found, 100 not.
template <typename Accept>
int32_t walk_rows(SV_TABLE* catalogue, const std::string& key, int32_t status, Accept accept) {
    dbase::Data4* data = catalogue->data;
    int32_t result = SQLWRN_NOTFOUND;
    // The seek's own status enters here: anything but 0 means no exact match, and the loop is
    // skipped. Rows of one name are adjacent, so the first row with another name ends the search.
    while (status == 0 && !dbase::d4eof(data) && row_has_name(data, key)) {
        if (!dbase::d4deleted(data) && accept(data)) {
            result = 0;
            break;
        }
        // Deleted and refused rows are stepped over alike; a failing skip ends the walk as not
        // found.
        status = dbase::d4skip(data, 1);
    }
    // The position is taken before the unlock, and a miss overwrites the earlier one, so a caller
    // cannot go on from a row found by a previous lookup.
    catalogue->current = result == 0 ? int32_t(dbase::d4recno(data)) : -1;
    dbase::d4unlock(data);
    return result;
}

int32_t seek_name(SV_TABLE* catalogue, const std::string& key) {
    return dbase::d4seek(catalogue->data, key.c_str());
}

void upper_in_place(char* text) {
    for (; *text; ++text) *text = char(std::toupper(static_cast<unsigned char>(*text)));
}

std::string columns_of(const char* expression) {
    std::string columns(expression);
    for (char& c : columns)
        if (c == '+') c = ',';
    return columns;
}

}  // namespace

bool catalogue_open(SV_DATABASE* database, CatalogueMode mode) {
    // Units are reserved before any file is opened, since making room may close other tables
    // first. From here on each failure has to give the slot back.
    const int16_t slot = budget_reserve(kCatalogueUnits, database);
    if (slot < 0) {
        sv_set_error(SQLERR_ENGINE);
        return false;
    }
    SV_TABLE* catalogue = sv_data_file_open(database, kCatalogueFile);
    // Creation answers only a missing data file. Any other failure leaves the files alone, so an
    // existing catalogue that cannot be opened is not replaced.
    if (!catalogue && sv_last_error() == SQLERR_NODBFILE && mode == CATALOGUE_CREATE) {
        sv_clear_error();
        if (catalogue_create(database) == 0) catalogue = sv_data_file_open(database, kCatalogueFile);
    }
    if (catalogue && sv_index_file_open(catalogue, kCatalogueIndexFile) != 0) {
        sv_table_free(catalogue);
        catalogue = nullptr;
    }
    if (!catalogue) {
        budget_release(slot);
        if (sv_last_error() == 0) sv_set_error(SQLERR_ENGINE);
        return false;
    }
    catalogue->kind = SV_KIND_CATALOGUE;
    catalogue->name = kCatalogueName;
    catalogue->file = kCatalogueFile;
    // Needs sv_index_file_open to have added an entry; that entry is then given the fixed names
    // and key of the catalogue's index.
    SV_INDEX& index = catalogue->indexes.front();
    index.name = kCatalogueIndex;
    index.tag_name = kCatalogueTag;
    index.key_columns = {0};
    // The slot now belongs to the table record, which is how the units can be found again when the
    // table closes.
    catalogue->slot = slot;
    catalogue->database = database;
    database->catalogue = catalogue;
    database->tables.insert(database->tables.begin(), catalogue);
    budget_record_use(slot, catalogue);
    return true;
}

int32_t catalogue_find_table(SV_TABLE* catalogue, const char* name) {
    const std::string key = padded_name(name);
    return walk_rows(catalogue, key, seek_name(catalogue, key),
                     [](dbase::Data4* data) { return column_blank(data, "INAME"); });
}

int32_t catalogue_find_index(SV_TABLE* catalogue, const char* name, const char* index_name) {
    const std::string key = padded_name(name);
    const std::string index_key = index_name ? padded_name(index_name) : std::string();
    // The accept test first drops the table's own row. Without an index_name the first index row
    // is enough, and the empty index_key is never compared.
    return walk_rows(catalogue, key, seek_name(catalogue, key), [&](dbase::Data4* data) {
        if (column_blank(data, "INAME")) return false;
        return !index_name || std::strncmp(dbase::f4str(dbase::d4field(data, "INAME")),
                                           index_key.c_str(), CATALOGUE_NAME_WIDTH) == 0;
    });
}

// Counting moves the shared position, so a row found earlier has to be looked up again afterwards.
int32_t catalogue_count_indexes(SV_TABLE* catalogue, const char* name) {
    int32_t count = 0;
    for (int32_t found = catalogue_find_index(catalogue, name, nullptr); found == 0;
         found = catalogue_next_index(catalogue))
        ++count;
    return count;
}

int32_t catalogue_next_index(SV_TABLE* catalogue) {
    dbase::Data4* data = catalogue->data;
    // Goes back to the remembered row first, because the data file may have been moved since.
    // After a miss current is -1 and there is nothing to continue from.
    if (catalogue->current < 0 || dbase::d4go(data, catalogue->current) != 0)
        return SQLWRN_NOTFOUND;
    // The name is copied out before the skip below replaces the record it is read from.
    const std::string key(dbase::f4str(dbase::d4field(data, "TNAME")), CATALOGUE_NAME_WIDTH);
    return walk_rows(catalogue, key, dbase::d4skip(data, 1),
                     [](dbase::Data4* row) { return !column_blank(row, "INAME"); });
}

int32_t catalogue_table_of_index(SV_TABLE* catalogue, const char* index_name,
                                 std::string& table_name) {
    dbase::Data4* data = catalogue->data;
    const std::string index_key = padded_name(index_name);
    int32_t result = SQLWRN_NOTFOUND;
    // No tag is keyed by INAME, so the whole table is read, at a cost that grows with every
    // registered table and index. If two tables share an index name, the first one met is the
    // answer.
    for (int status = dbase::d4top(data); status == 0 && !dbase::d4eof(data);
         status = dbase::d4skip(data, 1)) {
        if (dbase::d4deleted(data)) continue;
        if (std::strncmp(dbase::f4str(dbase::d4field(data, "INAME")), index_key.c_str(),
                         CATALOGUE_NAME_WIDTH) == 0) {
            table_name = catalogue_column(catalogue, "TNAME");
            result = 0;
            break;
        }
    }
    catalogue->current = result == 0 ? int32_t(dbase::d4recno(data)) : -1;
    dbase::d4unlock(data);
    return result;
}

std::string catalogue_column(SV_TABLE* catalogue, const char* column) {
    std::string text = dbase::f4str(dbase::d4field(catalogue->data, column));
    // For "ORDERS" and 26 blanks the last other character is at 5, so the text is erased from 6.
    // In an all-blank column the search gives npos, which wraps to 0 when 1 is added, and the
    // result is empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

int32_t catalogue_write_column(SV_TABLE* catalogue, const char* column, const char* text) {
    assign(catalogue->data, column, text);
    // The record number is the one the last lookup left, so a successful lookup must come before
    // this call.
    return dbase::d4write(catalogue->data, catalogue->current) == 0 ? 0 : -1;
}

int32_t sv_add_table(SV_CONN* connection, char* table_name, const char* data_file) {
    sv_clear_error();
    if (!connection || !connection->database || !table_name || !data_file)
        return sv_set_error(SQLERR_INVARGS);
    SV_DATABASE* database = connection->database;
    if (!database->catalogue && !catalogue_open(database, CATALOGUE_PLAIN)) return -1;
    SV_TABLE* catalogue = database->catalogue;
    upper_in_place(table_name);
    if (catalogue_find_table(catalogue, table_name) == 0) return sv_set_error(SQLERR_TBLEXISTS);
    // The data file is opened and freed at once, only to prove that it can be opened before a row
    // names it.
    SV_TABLE* table = sv_data_file_open(database, data_file);
    if (!table) return sv_set_error(SQLERR_ENGINE);
    sv_table_free(table);
    dbase::Data4* data = catalogue->data;
    bool done = dbase::d4append_start(data) == 0;
    if (done) {
        // INAME is not assigned below; the blanks put here are what mark the record as a table row
        // for catalogue_find_table.
        dbase::d4blank(data);
        assign(data, "TNAME", table_name);
        assign(data, "TFILE", data_file);
        assign(data, "UNIQFLAG", "F");
        done = dbase::d4append(data) == 0;
    }
    dbase::d4unlock(data);
    return done ? 0 : sv_set_error(SQLERR_ENGINE);
}

int32_t sv_add_index(SV_CONN* connection, char* table_name, char* index_name,
                     const char* index_file, const char* key_expression) {
    sv_clear_error();
    if (!connection || !connection->database || !table_name || !index_name || !index_file ||
        !key_expression || std::strlen(key_expression) > kKeyExpressionMax)
        return sv_set_error(SQLERR_INVARGS);
    SV_DATABASE* database = connection->database;
    if (!database->catalogue && !catalogue_open(database, CATALOGUE_PLAIN)) return -1;
    SV_TABLE* catalogue = database->catalogue;
    upper_in_place(table_name);
    upper_in_place(index_name);
    if (catalogue_find_table(catalogue, table_name) != 0) return sv_set_error(SQLERR_TBLNOTFOUND);
    if (catalogue_find_index(catalogue, table_name, index_name) == 0)
        return sv_set_error(SQLERR_IDXEXISTS);
    // The index lookup that just missed has moved the catalogue off the table's row, so the row is
    // found again before its columns are read.
    catalogue_find_table(catalogue, table_name);
    dbase::Data4* data = catalogue->data;
    // Both values are copied now, because starting and blanking the new record overwrites the
    // buffer they come from.
    const std::string tname = catalogue_column(catalogue, "TNAME");
    const std::string tfile = catalogue_column(catalogue, "TFILE");
    bool done = dbase::d4append_start(data) == 0;
    if (done) {
        dbase::d4blank(data);
        assign(data, "TNAME", tname.c_str());
        assign(data, "TFILE", tfile.c_str());
        assign(data, "INAME", index_name);
        // IFILE receives the tag name, the first 10 characters of the index name: CUSTOMER_NAME
        // gives CUSTOMER_N.
        assign(data, "IFILE", std::string(index_name).substr(0, kTagNameWidth).c_str());
        // The column list is the expression with each plus sign turned into a comma: NAME+CITY is
        // stored as NAME,CITY.
        assign(data, "INDX_COL", columns_of(key_expression).c_str());
        assign(data, "UNIQFLAG", "F");
        assign(data, "INDX_EXP", key_expression);
        done = dbase::d4append(data) == 0;
    }
    dbase::d4unlock(data);
    return done ? 0 : sv_set_error(SQLERR_ENGINE);
}
