// The catalogue table sys_file.cdb of a database: one row per table (blank INAME) and one per
// index, kept together by table name in the tag SYSTEM_TAB.
#pragma once

#include <cstdint>
#include <string>

struct SV_DATABASE;
struct SV_TABLE;

inline constexpr int32_t CATALOGUE_NAME_WIDTH = 32;
inline constexpr int32_t CATALOGUE_RING_WIDTH = 255;

enum CatalogueMode { CATALOGUE_PLAIN, CATALOGUE_CREATE };

// Opens the database's catalogue (creating it in create mode when the file is missing) and
// makes it the head of the database's tables; false with the code set.
bool catalogue_open(SV_DATABASE* database, CatalogueMode mode);

// Lookups position the catalogue on the row found and answer 0, or 100 when there is none.
// The table row of name.
int32_t catalogue_find_table(SV_TABLE* catalogue, const char* name);
// An index row of name: the first, or the one of index_name when it is given.
int32_t catalogue_find_index(SV_TABLE* catalogue, const char* name, const char* index_name);
// The number of live index rows of name.
int32_t catalogue_count_indexes(SV_TABLE* catalogue, const char* name);
// The next index row of the same table after the current row.
int32_t catalogue_next_index(SV_TABLE* catalogue);
// The name of the table that owns index_name, into table_name.
int32_t catalogue_table_of_index(SV_TABLE* catalogue, const char* index_name,
                                 std::string& table_name);

// The trimmed text of a column of the catalogue's current row.
std::string catalogue_column(SV_TABLE* catalogue, const char* column);
// Writes a column of the current row (cut to its width) and the record; 0 or -1.
int32_t catalogue_write_column(SV_TABLE* catalogue, const char* column, const char* text);
