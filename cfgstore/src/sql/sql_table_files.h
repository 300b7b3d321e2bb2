// The engine files behind a table of the SQL layer: its data file, with the column list that
// statements use, and its production index.
#pragma once

#include <cstdint>
#include <string>

struct SV_DATABASE;
struct SV_TABLE;

// The native path of a file of the database's directory named by the catalogue or made from a
// table name: the name is joined as it stands (no path syntax, no {NAME} expansion) and matched
// without regard to letter case. False for a name that holds "/" or is empty.
bool sv_plain_path(const SV_DATABASE* database, const std::string& file, std::string& native);
// The index file of a data file: its extension replaced by ".mdx" (appended without one).
std::string sv_index_file_of(const std::string& data_file);
// Opens a data file of the database as a new table record (kind "HSTABLE", no current record);
// null with the code set: -1203 missing, -1202 not readable and writable, -1200 the engine.
SV_TABLE* sv_data_file_open(SV_DATABASE* database, const char* file);
// Opens the table's production index and selects its first tag; 0, or -1 with the code set.
int32_t sv_index_file_open(SV_TABLE* table, const char* file);
// Closes the table's engine files and frees the record.
void sv_table_free(SV_TABLE* table);
// The SQL type code of a column of the engine type letter.
int16_t sv_sql_type(char type, int32_t width, int32_t decimals);
