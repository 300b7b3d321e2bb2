// Small text operations of the table layer: fixed-width fields, zero-padded numbers, index
// key expressions and the paths of table files.
#pragma once

#include <cstddef>
#include <cstdint>

// Copies text into out (size characters with the terminator), cut where it does not fit:
// for fixed-width names and buffers whose width the file or the model decides.
void text_copy_cut(char* out, size_t size, const char* text);
// Writes value (negative counts as 0) as exactly digits characters with leading zeros, the
// high digits cut when it has more, and a terminator; out holds digits + 1 characters.
void zero_pad_number(char* out, int64_t value, int32_t digits);
// 1 when name (without regard to case) is one of the '+'-separated parts of expression.
int32_t expr_has_component(const char* expression, const char* name);

// Largest path that a table file may have, terminator included.
inline constexpr size_t CDB_PATH_SIZE = 128;

// Builds <directory>/<file spec>.<extension> into buffer (CDB_PATH_SIZE characters).
// Answers 0, or -1 when the directory cannot be parsed or the path does not fit: a table
// is never opened or created anywhere but in its own directory.
int32_t cdb_build_path(char* buffer, const char* directory, const char* file_spec,
                       const char* extension);
