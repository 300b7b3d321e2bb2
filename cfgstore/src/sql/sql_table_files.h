// The engine files behind a table of the SQL layer: its data file, with the column list that
// statements use, and its production index.
#pragma once

#include <cstdint>
#include <string>

struct SV_DATABASE;
struct SV_TABLE;

// The Windows form and the native path of a file in the database's directory; false when the
// path does not fit its buffer.
bool sv_file_path(const SV_DATABASE* database, const char* file, std::string& windows,
                  std::string& native);
// Opens a data file of the database as a new table record (kind "HSTABLE", no current record);
// null with the code set: -1203 missing, -1202 not readable and writable, -1200 the engine.
SV_TABLE* sv_data_file_open(SV_DATABASE* database, const char* file);
// Opens the table's production index and selects its first tag; 0, or -1 with the code set.
int32_t sv_index_file_open(SV_TABLE* table, const char* file);
// Closes the table's engine files and frees the record.
void sv_table_free(SV_TABLE* table);
// The SQL type code of a column of the engine type letter.
int16_t sv_sql_type(char type, int32_t width, int32_t decimals);
