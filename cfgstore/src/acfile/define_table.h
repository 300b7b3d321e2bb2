// The #define table: the symbolic ids of dialog and control resources that .ac files use,
// read from C-style header files. Process-wide, sorted by name, kept until the process ends.
#pragma once

#include <cstdint>

// The value of a #define name (exact case); 0, or -2 when the name is not defined.
int32_t define_lookup(const char* name, int32_t* value);
// Adds name with value at its sorted place: 0 when added or already there with that value,
// 1 when it is there with another value (which stays), -1 when memory runs out.
int32_t define_insert(const char* name, int32_t value);
// The text evaluated as an expression over the #define names; 0, or -1 when it cannot be
// compiled or evaluated or gives no value.
int32_t define_value_of_text(const char* text, int32_t* value);
// The name of the first entry in name order with that value, or null. Owned by the table.
const char* define_find_name(int32_t value);
// Empties the table.
void define_table_clear();

// Reads a #define file and every file it includes; 0, or 1 when it cannot be opened. Faults
// are reported under the caption "DEFPARSER" and do not stop the reading.
int32_t define_file_read(const char* path);
