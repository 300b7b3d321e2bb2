// Running a parsed statement against the tables of a database through a cursor.
#pragma once

#include <cstdint>
#include <string>

#include "statement/sql_statement.h"

struct SV_DATABASE;
struct SV_TABLE;

// A key of the cursor's index: a number (kind 1) or a text (kind 2).
inline constexpr int16_t SV_KEY_NUMBER = 1;
inline constexpr int16_t SV_KEY_TEXT = 2;
struct SV_KEY {
    int16_t kind = SV_KEY_TEXT;
    double number = 0;
    std::string text;
};

// Value types of a parameter entry.
inline constexpr int16_t SV_PARAM_SHORT = 0;  // 0 and 1: a 16-bit integer
inline constexpr int16_t SV_PARAM_DOUBLE = 2;
inline constexpr int16_t SV_PARAM_TEXT = 3;
inline constexpr int16_t SV_PARAM_LONG = 4;

// One parameter entry per descriptor of the statement, filled before execution.
struct SV_PARAM {
    int16_t value_type = SV_PARAM_TEXT;
    const void* address = nullptr;
    const char* text = nullptr;          // used first when present, as a text
    const int16_t* indicator = nullptr;  // -1 there makes the value NULL
    int32_t column = -1;                 // the column's number in the table
};

// Detach reasons: 0 attached; 1 to 3 the table was closed (evicted, after a statement, to
// rebuild its files) and is opened again by name; -1 it is not to be opened again.
inline constexpr int16_t SV_DETACH_NEVER = -1;

struct SV_CURSOR {
    SV_STATEMENT* statement = nullptr;
    SV_TABLE* table = nullptr;
    int32_t row_count = 0;
    int32_t current = 0;  // -1 past the end
    int16_t opened = 0;
    int16_t detach_reason = 1;
    int16_t direction = 1;
    int16_t index = -1;  // into the table's indexes; -1 record order
    bool has_start = false, has_end = false;  // a key range is wanted (and, after it is built, found)
    SV_KEY start_key, end_key;
    int32_t rows_read = 0;  // rows that scans of this cursor read and qualified
};

// Runs the cursor's statement with its parameter entries (one per descriptor; null when there
// are none): 0, or -1 with the code set (100 when an UPDATE, DELETE or kind 272 touched no row).
int32_t db4_exec(SV_DATABASE* database, SV_CURSOR* cursor, const SV_PARAM* params);

// Process-wide settings: flush after each change (off at start) and the extension of new data
// files (0: ".cdb", 1: ".dbf").
void sv_set_flush(int32_t on);
void sv_set_dbf_extension(int32_t on);
