// The pieces that the executors of the statement kinds share: the values of parameters and
// literals, comparing and assigning them by column type, opening the cursor's table, the key
// range, positioning, qualifying rows, and the tag lists of production indexes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sql/sql_connection.h"
#include "statement/sql_exec.h"

// A value to compare with a column or to assign to it.
struct SqlValue {
    enum Kind { INTEGER, DOUBLE, TEXT, STRING_LITERAL, NUMBER_LITERAL, NUL } kind = NUL;
    int32_t integer = 0;
    double number = 0;
    std::string text;  // string literals without their quotes
};

SqlValue sql_param_value(const SV_PARAM& param);
SqlValue sql_literal_value(const SV_TOKEN& word);
// The order of the column against the value (<0, 0, >0); false when the two cannot be compared.
bool sql_compare(SV_COLUMN& column, const SqlValue& value, int& order);
// Whether the value can be assigned to the column (a date column takes only texts and NULL).
bool sql_assignable(const SV_COLUMN& column, const SqlValue& value);
// Assigns the value to the column of the table's record buffer (an assignable value).
void sql_assign(SV_COLUMN& column, const SqlValue& value);

// One execution of a statement.
struct SqlRun {
    SV_DATABASE* database;
    SV_CURSOR* cursor;
    const SV_PARAM* params;
    SV_STATEMENT& statement() const { return *cursor->statement; }
    SV_TABLE* table() const { return cursor->table; }
};

// Opens the cursor's table through the catalogue and attaches the cursor; 0 or -1 (code set).
int32_t sql_open_table(SqlRun& run);
// The number of the table's column of that name, or -1.
int32_t sql_column_of(const SV_TABLE* table, const std::string& name);
// The value of a condition's predicate: its parameter entry or its literal.
SqlValue sql_predicate_value(const SqlRun& run, const SV_CONDITION_ITEM& item);

// Evaluates the condition on the current row; 0 with the truth, or the code that made it fail.
int32_t sql_condition_true(const SqlRun& run, bool& truth);

// Narrows the cursor's key range from the condition (when the cursor wants one).
void sql_build_key_range(SqlRun& run);
// Takes the start position in the cursor's order; 0, or -1 with the code set.
int32_t sql_position_start(SqlRun& run);

enum class SqlRow { END, PASS, ACT };
// Qualifies the cursor's current row; an evaluation failure passes the row over and is kept in
// eval_error.
SqlRow sql_qualify(SqlRun& run, int32_t& eval_error);
// One step in the cursor's direction; 0, or -1 with the code set. Past the end the cursor's
// current record is -1.
int32_t sql_step(SqlRun& run);

// Checks, then makes, the assignments of parameter entries [first, first + count) and of the
// statement's literal values to the table's record buffer; the check answers 0 or -1223.
int32_t sql_check_assignments(const SqlRun& run, size_t first, size_t count);
void sql_make_assignments(const SqlRun& run, size_t first, size_t count);

// An index tag as the catalogue lists it.
struct SqlTag {
    std::string name;
    std::string expression;
    bool unique = false;
};
// The tags of a table's index rows in catalogue order; false with the code set.
bool sql_table_tags(SV_DATABASE* database, const std::string& table, std::vector<SqlTag>& tags);
// Creates the production index of a (closed) data file anew with the tags; 0, or -1 with the
// code set (a failure leaves the index file that was there).
int32_t sql_build_index(SV_DATABASE* database, const std::string& data_file,
                        const std::vector<SqlTag>& tags);
// Removes a file of the database directory named by the catalogue; a name that holds "/" is
// never removed.
void sql_remove_file(SV_DATABASE* database, const std::string& file);

bool sql_flush_on();
const char* sql_data_extension();
