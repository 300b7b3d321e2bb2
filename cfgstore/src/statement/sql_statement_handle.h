// Statement handles: a statement and its cursor on a connection, with the parameter entries
// that its "?" take, the index and direction that its cursor walks in, and the row buffers
// that fetches fill. This is the library's own interface to the executor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "statement/sql_exec.h"

struct SV_CONN;

// The fetched values of one column, row after row.
struct SV_ROW_BUFFER {
    int32_t column = -1;  // in the table
    int32_t width = 0;    // a value takes width + 1 characters
    char* values = nullptr;
    int16_t* indicators = nullptr;  // -1 for a blank column, else the width
    bool pooled = false;
};

struct SV_STMT {
    SV_CONN* connection = nullptr;
    SV_CURSOR cursor;
    std::vector<SV_PARAM> params;
    std::vector<SV_ROW_BUFFER> buffers;
    int32_t rows = 1;  // rows a fetch fills
    bool pooled = false;
    bool selected = false;  // a SELECT has positioned the cursor
    bool key_range = false;  // each execution narrows the rows to a range of the cursor's index
    std::string work;       // the statement text, changed in place by parsing
};

// A new handle and cursor on the connection; null with the code set.
SV_STMT* sv_stmt_new(SV_CONN* connection);
// Parses a statement and binds the column numbers of its descriptors, values and condition
// (-1215, -1216), the table of DROP INDEX (-1210), and the index and direction of ORDER BY
// (-1211 to -1214, -1216); 0, or -1 with the code set.
int32_t sv_stmt_prepare(SV_STMT* stmt, const char* text);
// Prepares a kind without statement text (269 to 272) on a table.
int32_t sv_stmt_prepare_kind(SV_STMT* stmt, int16_t kind, const char* table);
// Fills parameter entry number (from 0): value type, address or text, indicator address.
int32_t sv_stmt_bind(SV_STMT* stmt, int32_t number, int16_t value_type, const void* address,
                     const char* text, const int16_t* indicator);
// Walks the cursor in an index of the table (by index name; null: record order) and a direction;
// with key_range the condition narrows the rows to a range of that index. 0, or -1 (-1210).
int32_t sv_stmt_use_index(SV_STMT* stmt, const char* index_name, int16_t direction, bool key_range);
// Runs the statement; as db4_exec.
int32_t sv_stmt_execute(SV_STMT* stmt);
// Sets the rows of each fetch and where their buffers come from (the pool or the heap).
int32_t sv_stmt_set_rows(SV_STMT* stmt, int32_t rows, bool pooled);
// Fetches up to the set rows from where SELECT left the cursor; the count fetched, or -1 with
// the code set: 100 at the end, -1224 before a SELECT, -1226 when the table was closed since.
int32_t sv_stmt_fetch(SV_STMT* stmt);
// The text of a fetched value (row from 0, column of the fetch from 0), or null.
const char* sv_stmt_value(const SV_STMT* stmt, int32_t row, int32_t column);
// Copies fetched row `from` over row `to` in every buffer.
void sv_stmt_copy_row(SV_STMT* stmt, int32_t from, int32_t to);
// Releases the handle with its entries, buffers, statement and cursor; the table closes when
// no cursor remains on it.
void sv_stmt_release(SV_STMT* stmt);
