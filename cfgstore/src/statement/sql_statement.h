// A parsed SQL statement: what the executor runs against the tables of a database.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "statement/sql_words.h"

// Statement kinds; 269 to 272 have no statement text.
inline constexpr int16_t SQLK_SELECT = 260, SQLK_UPDATE = 261, SQLK_INSERT = 262,
                         SQLK_DELETE = 263, SQLK_DROP_TABLE = 264, SQLK_DROP_INDEX = 265,
                         SQLK_CREATE_TABLE = 266, SQLK_CREATE_INDEX = 267,
                         SQLK_CREATE_UNIQUE_INDEX = 268, SQLK_INSERT_ROW = 269,
                         SQLK_NO_FUNCTION = 270, SQLK_COMPACT = 271, SQLK_MARK_DELETED = 272;

inline constexpr size_t SQL_COLUMN_NAME_MAX = 11;
inline constexpr size_t SQL_TABLE_NAME_MAX = 32;

// One column or parameter.
struct SV_DESCRIPTOR {
    std::string name;  // the part after the first "." of a qualified name
    int16_t sql_type = 0;
    int32_t width = 0;  // width or precision
    int32_t scale = 0;
    int32_t column = -1;    // the column's number in the table, bound before execution
    int16_t position = -1;  // INSERT without a column list: the place in the value list
};

// A literal of an INSERT or UPDATE with the column it goes to (or, for CREATE INDEX and
// DROP INDEX, the index name).
struct SV_VALUE {
    SV_TOKEN value;
    std::string column;  // empty for an INSERT without a column list: value.position counts
    int32_t column_number = -1;
};

// A condition item in postfix order: a predicate (codes 170 to 177) or NOT, OR, AND.
struct SV_CONDITION_ITEM {
    int16_t code = 0;
    SV_TOKEN column;
    SV_TOKEN value;
};

struct SV_STATEMENT {
    int16_t kind = 0;
    std::string table;
    std::vector<SV_DESCRIPTOR> select_list;  // none for "*"
    std::vector<SV_DESCRIPTOR> descriptors;
    int32_t set_count = 0;  // UPDATE: the descriptors of SET, which come first
    std::vector<SV_VALUE> values;
    std::vector<SV_CONDITION_ITEM> condition;
    int32_t condition_params = 0;
    std::vector<SV_TOKEN> order;  // column names, each followed by its ASC/DESC word if any
};

// Parses one statement from text, which is changed in place (see SqlWords). A new statement,
// or null with the parse error's code and message set. CREATE or DROP with nothing after it
// gives null without a code.
SV_STATEMENT* db4_parse(char* text);
// Frees a statement; null is allowed.
void sv_statement_free(SV_STATEMENT* statement);
