// The one catalogue connection that the table layer keeps while it registers a newly created
// table and its indexes. Each operation answers the SQL layer's result as a 16-bit value.
#pragma once

#include <cstdint>

// Opens the connection to directory unless one is kept; 0 when one is kept afterwards, 1 when
// opening failed. The connection name is the caller's label and is not used.
int16_t catconn_open(const char* directory, const char* connection_name);
// Registers a table row on the kept connection (table_name is upper-cased in place).
int16_t catconn_add_table(char* table_name, const char* data_file);
// Registers an index row on the kept connection (both names upper-cased in place).
int16_t catconn_add_index(char* table_name, char* index_name, const char* index_file,
                          const char* key_expression);
// Closes the kept connection, which is forgotten when that succeeds.
int16_t catconn_close();
