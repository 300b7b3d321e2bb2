// CREATE TABLE and CREATE [UNIQUE] INDEX: the new data file or production index, and its row
// in the catalogue.
#include <cstdio>
#include <optional>
#include <vector>

#include "model/model_text.h"
#include "qvfs/fs.h"
#include "sql/sql_catalogue.h"
#include "sql/sql_error_codes.h"
#include "sql/sql_table_files.h"
#include "statement/sql_executors.h"
#include "statement/sql_run.h"
#include "table/engine_start.h"

namespace {

constexpr int32_t kInvDataType = -1219, kUniqueFile = -1220, kIndexFiles = -1221,
                  kIndexExpression = -1222, kOpenCursor = -1225, kColumn = -1216;
constexpr size_t kFileBase = 8;
// Longest tag name that tag_name_of gives out.
constexpr size_t kTagWidth = 10;
constexpr size_t kExpressionMax = 255;
constexpr size_t kMaxIndexes = 10;

// The field borrows the column's name pointer, so the descriptors must outlive the field list. The
// failure code is set only when the result is false.
bool field_of(const SV_DESCRIPTOR& column, dbase::Field4Info& field, int32_t& failure) {
    field = {column.name.c_str(), 'N', 0, 0};
    switch (column.sql_type) {
    case SQLW_INT: field.len = 11; return true;
    case SQLW_SMALLINT: field.len = 6; return true;
    case SQLW_FLOAT:
        field = {column.name.c_str(), 'F', 11, 5};
        return true;
    case SQLW_CHAR:
        field = {column.name.c_str(), 'C', int(column.width), 0};
        return true;
    case SQLW_DATE:
        field = {column.name.c_str(), 'D', 17, 0};
        return true;
    case SQLW_DECIMAL: {
        int32_t width = column.width;
        // The decimal point takes a place of its own: width 10 with scale 2 becomes an N field of
        // 11 with 2 decimals. Width 18 with a scale grows to 19 and still passes, width 19 is not
        // raised, and 20 or more is refused.
        if (column.scale != 0 && column.width < 19) ++width;
        if (width >= 20) {
            failure = SQLERR_DECIMAL2BIG;
            return false;
        }
        field = {column.name.c_str(), 'N', int(width), int(column.scale)};
        return true;
    }
    default: failure = kInvDataType; return false;
    }
}

// The data file names of the directory, for a lookup without regard to letter case.
bool taken(const std::vector<qvfs::DirEntry>& entries, const std::string& name) {
    for (const qvfs::DirEntry& entry : entries)
        if (text_equal_nocase(entry.name.c_str(), name.c_str())) return true;
    return false;
}

// The first name for the table's data file that no file of the directory has: the first 8
// characters of the table name, then with the last one set to A..Z, then odometers that run
// from each position from the second-last down to the second. A candidate that holds "/" is
// never a plain file name and is passed over.
std::optional<std::string> unique_file_name(SV_DATABASE* database, const std::string& table,
                                            const char* extension) {
    std::string native_dir;
    std::vector<qvfs::DirEntry> entries;
    // The directory is read once and all candidates are tested against that list, so a file made
    // in the meantime is not noticed.
    if (!qvfs::to_native(database->directory, native_dir) ||
        !qvfs::list_directory(native_dir, "*", entries))
        return std::nullopt;
    const std::string base = table.substr(0, kFileBase);
    auto free_name = [&](const std::string& candidate) {
        return candidate.find('/') == std::string::npos && !taken(entries, candidate + extension);
    };
    if (free_name(base)) return base + extension;
    std::string candidate = base;
    for (char c = 'A'; c <= 'Z'; ++c) {
        candidate.back() = c;
        if (free_name(candidate)) return candidate + extension;
    }
    const size_t last = base.size() - 1;
    // With eight characters the position runs from 6 down to 1, so the first character is never
    // changed. A base of one or two characters skips this loop and has only the A to Z names
    // above.
    for (size_t position = last >= 1 ? last - 1 : 0; position >= 1 && position < last; --position) {
        candidate = base;
        // For CUSTOMER at position 6 the names run from CUSTOMEA to CUSTOMEZ; then the last
        // character returns to A, the E becomes F, and CUSTOMFA follows.
        candidate[last] = 'A';
        for (;;) {
            if (free_name(candidate)) return candidate + extension;
            // The last character runs A to Z; a position that passes Z restarts at A and
            // carries into its left neighbour.
            size_t digit = last;
            // The cast makes bytes above 127 compare as greater than 'Z' even where char is
            // signed, so they carry as lower-case letters do.
            while (digit > position && static_cast<unsigned char>(candidate[digit]) >= 'Z')
                candidate[digit--] = 'A';
            // The carry has reached the leftmost position of this round and finds it at Z or
            // beyond, so the round is over.
            if (static_cast<unsigned char>(candidate[digit]) >= 'Z') break;
            ++candidate[digit];
            if (digit == position && candidate[digit] == 'Z') break;
        }
    }
    return std::nullopt;
}

// Parts of a key over several columns are joined with "+", which joins text but adds numbers, so
// numbers are then turned into text of fixed width: a column QTY of width 11 without decimals
// gives STR(QTY,11,0). A single numeric column stays a number. Dates go through DTOS, whose
// year-month-day text sorts in date order.
std::string key_part(const SV_COLUMN& column, bool several) {
    char text[64];
    switch (column.type) {
    case 'D': std::snprintf(text, sizeof text, "DTOS(%s)", column.name.c_str()); break;
    case 'F':
    case 'N':
        if (several)
            std::snprintf(text, sizeof text, "STR(%s,%d,%d)", column.name.c_str(), int(column.width),
                          int(column.decimals));
        else
            std::snprintf(text, sizeof text, "%s", column.name.c_str());
        break;
    // Gives a logical column a text key in which false sorts before true.
    case 'L': std::snprintf(text, sizeof text, "IIF(%s,'1','0')", column.name.c_str()); break;
    default: std::snprintf(text, sizeof text, "%s", column.name.c_str());
    }
    return text;
}

bool has_tag(const std::vector<SqlTag>& tags, const std::string& name) {
    for (const SqlTag& tag : tags)
        if (text_equal_nocase(tag.name.c_str(), name.c_str())) return true;
    return false;
}

// The tag name of an index name: the name itself up to 10 characters; a longer one is cut to
// 10, and while that is a tag of the table its tenth character becomes 0, 1 ... 8.
bool tag_name_of(const std::string& index_name, const std::vector<SqlTag>& tags, std::string& tag) {
    tag = index_name;
    if (tag.size() <= kTagWidth) return true;
    tag.resize(kTagWidth);
    // CUSTOMER_NAME is cut to CUSTOMER_N and, if that is taken, becomes CUSTOMER_0, then
    // CUSTOMER_1 and so on. Ten names are tried in all, the cut one and the digits 0 to 8; when
    // all are taken the result is false. Short names returned above are not compared with the tags
    // here.
    for (char digit = '0'; has_tag(tags, tag); ++digit) {
        if (digit > '8') return false;
        tag.back() = digit;
    }
    return true;
}

void assign_column(dbase::Data4* data, const char* column, const char* text) {
    dbase::f4assign(dbase::d4field(data, column), text);
}

}  // namespace

// Makes the empty data file first and adds its catalogue row second, so a row never names a file
// that was not created. If the row cannot be added, the file is removed again. The new table is
// not left open.
int32_t sql_exec_create_table(SqlRun& run) {
    if (run.cursor->table) return sv_set_error(SQLERR_TBLEXISTS);
    SV_DATABASE* database = run.database;
    if (!database->catalogue && !catalogue_open(database, CATALOGUE_PLAIN)) return -1;
    const SV_STATEMENT& statement = run.statement();
    if (catalogue_find_table(database->catalogue, statement.table.c_str()) == 0)
        return sv_set_error(SQLERR_TBLEXISTS);
    std::vector<dbase::Field4Info> fields;
    for (const SV_DESCRIPTOR& column : statement.descriptors) {
        dbase::Field4Info field{};
        int32_t failure = 0;
        if (!field_of(column, field, failure)) return sv_set_error(failure);
        fields.push_back(field);
    }
    // The entry with a null name marks the end of the field list for d4create.
    fields.push_back({nullptr, 0, 0, 0});
    const std::optional<std::string> file = unique_file_name(database, statement.table, sql_data_extension());
    if (!file) return sv_set_error(kUniqueFile);
    std::string native;
    if (!sv_plain_path(database, *file, native)) return sv_set_error(kUniqueFile);
    dbase::Data4* data = dbase::d4create(sv_engine_start(), native.c_str(), fields.data(), nullptr);
    if (!data) return sv_set_error(SQLERR_ENGINE);
    if (dbase::d4close(data) != 0) {
        // No catalogue row names the file yet, so it would stay behind unused.
        sql_remove_file(database, *file);
        return sv_set_error(SQLERR_ENGINE);
    }
    SV_TABLE* catalogue = database->catalogue;
    dbase::Data4* rows = catalogue->data;
    bool done = dbase::d4append_start(rows) == 0;
    if (done) {
        // Columns that are not assigned below stay blank in the new row.
        dbase::d4blank(rows);
        assign_column(rows, "TNAME", statement.table.c_str());
        assign_column(rows, "TFILE", file->c_str());
        done = dbase::d4append(rows) == 0;
    }
    if (!done) sv_set_error(SQLERR_ENGINE);
    dbase::d4unlock(rows);
    // Closed whether or not the row was added; the next statement that needs the catalogue finds
    // the pointer null and opens it again.
    sv_table_close(catalogue, SV_CLOSE_REBUILD);
    if (done) return 0;
    sql_remove_file(database, *file);
    return -1;
}

// Checks everything that can be refused while the table is still open, then closes it, rebuilds
// the production index with the old tags and the new one, and adds the index row last. Since the
// table record is freed on the way, what is needed later is copied beforehand.
int32_t sql_exec_create_index(SqlRun& run) {
    SV_DATABASE* database = run.database;
    if (!database->catalogue && !catalogue_open(database, CATALOGUE_PLAIN)) return -1;
    const SV_STATEMENT& statement = run.statement();
    if (statement.values.empty()) return sv_set_error(SQLERR_INVARGS);
    const std::string index_name = statement.values[0].value.text;
    std::string owner;
    // The lookup goes by the index name alone, so a name used on another table is refused too.
    if (catalogue_table_of_index(database->catalogue, index_name.c_str(), owner) == 0)
        return sv_set_error(SQLERR_IDXEXISTS);
    if (catalogue_count_indexes(database->catalogue, statement.table.c_str()) > int32_t(kMaxIndexes))
        return sv_set_error(kIndexFiles);
    if (catalogue_find_table(database->catalogue, statement.table.c_str()) != 0)
        return sv_set_error(SQLERR_TBLNOTFOUND);
    // Copied now because it is needed after the table has been closed, for the rebuild and for the
    // new row.
    const std::string data_file = catalogue_column(database->catalogue, "TFILE");
    if (sql_open_table(run) != 0) return -1;
    SV_TABLE* table = run.table();
    // One cursor is this statement's own; a second one means that another statement still uses the
    // table, which is about to be closed.
    if (table->cursors.size() > 1) return sv_set_error(kOpenCursor);

    std::vector<SqlTag> tags;
    if (!sql_table_tags(database, statement.table, tags)) return -1;
    SqlTag tag;
    if (!tag_name_of(index_name, tags, tag.name)) return sv_set_error(kIndexFiles);
    std::string columns;
    for (const SV_DESCRIPTOR& descriptor : statement.descriptors) {
        const int32_t number = sql_column_of(table, descriptor.name);
        if (number < 0) return sv_set_error(kColumn);
        // Two lists grow side by side: for NAME of type C and QTY of width 11 without decimals,
        // the expression is NAME+STR(QTY,11,0) and the column list is NAME,QTY. key_columns_of
        // splits the column list at the commas when the table is opened.
        if (!tag.expression.empty()) {
            tag.expression += "+";
            columns += ",";
        }
        tag.expression += key_part(table->columns[size_t(number)], statement.descriptors.size() > 1);
        columns += descriptor.name;
    }
    // Tested before the table is closed and the index rebuilt, so a key that is too long changes
    // nothing on disk.
    if (tag.expression.size() > kExpressionMax || columns.size() > kExpressionMax)
        return sv_set_error(kIndexExpression);
    tag.unique = statement.kind == SQLK_CREATE_UNIQUE_INDEX;
    // The tags without the new one, kept for putting the index back if the catalogue row fails.
    const std::vector<SqlTag> before = tags;
    tags.push_back(tag);
    // The rebuild needs the table's files closed; table must not be used below this line.
    sv_table_close(table, SV_CLOSE_REBUILD);
    if (sql_build_index(database, data_file, tags) != 0) return -1;

    if (!database->catalogue && !catalogue_open(database, CATALOGUE_PLAIN)) return -1;
    SV_TABLE* catalogue = database->catalogue;
    bool done = catalogue_find_table(catalogue, statement.table.c_str()) == 0;
    // The name is taken from the table's own row, so the index row carries the same spelling as
    // the catalogue.
    const std::string tname = done ? catalogue_column(catalogue, "TNAME") : std::string();
    dbase::Data4* rows = catalogue->data;
    done = done && dbase::d4append_start(rows) == 0;
    if (done) {
        dbase::d4blank(rows);
        assign_column(rows, "TNAME", tname.c_str());
        assign_column(rows, "TFILE", data_file.c_str());
        assign_column(rows, "INAME", index_name.c_str());
        // IFILE holds the tag name, not a file name; open_indexes looks the tag up by it.
        assign_column(rows, "IFILE", tag.name.c_str());
        assign_column(rows, "INDX_COL", columns.c_str());
        assign_column(rows, "UNIQFLAG", tag.unique ? "T" : "F");
        // In an index row this column holds the key expression; in a table row it holds the ring
        // line.
        assign_column(rows, "INDX_EXP", tag.expression.c_str());
        done = dbase::d4append(rows) == 0;
    }
    if (!done) sv_set_error(SQLERR_ENGINE);
    dbase::d4unlock(rows);
    sv_table_close(catalogue, SV_CLOSE_REBUILD);
    if (done) return 0;
    // The catalogue does not list the new tag: the index goes back to the tags it lists.
    sql_build_index(database, data_file, before);
    return -1;
}
