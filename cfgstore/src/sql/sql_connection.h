// The SQL layer's connections, databases and tables. A directory of dBASE tables is a
// database whose catalogue sys_file.cdb lists its tables and indexes; every connection to one
// directory shares one database record, and every table opened through the catalogue holds
// units of one process-wide budget of open tables.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "dbase/dbase.h"
#include "table/engine_start.h"

struct SV_DATABASE;
struct SV_CURSOR;
struct SV_STMT;

// What sv_open is given; only the directory and the user name are read.
struct SV_OPEN_DESC {
    const char* database;
    const char* password;
    const char* directory;
    const char* user_name;
    const char* node;
};

inline constexpr uint16_t SV_CONN_KIND = 0x3004;
inline constexpr int16_t SV_CONN_OPEN = 1;
inline constexpr int16_t SV_CONN_CLOSED = 2;

struct SV_CONN {
    uint16_t handle_kind = 0;
    std::vector<SV_STMT*> statements;  // statement handles opened on the connection
    const char* user_name = nullptr;  // as the descriptor gave it
    SV_DATABASE* database = nullptr;
    int16_t state = SV_CONN_OPEN;
    int32_t counter = 0;
};

struct SV_COLUMN {
    std::string name;  // at most 11 characters
    char type = 'C';
    int32_t width = 0;
    int32_t decimals = 0;
    int16_t sql_type = -1;
    dbase::Field4* field = nullptr;
};

struct SV_INDEX {
    std::string name;      // 32 characters
    std::string tag_name;  // 10 characters
    std::string file;      // 15 characters
    std::vector<int16_t> key_columns;  // into the table's columns, at most 9
    dbase::Index4* index = nullptr;    // the table's production index
    char key_type = 'C';
};

// Kind words of a table record.
inline constexpr const char* SV_KIND_USER = "HSTABLE";
inline constexpr const char* SV_KIND_CATALOGUE = "SYSTEM";
inline constexpr const char* SV_KIND_SERIAL = "SERIAL";

struct SV_TABLE {
    std::string kind = SV_KIND_USER;
    std::string name;  // TNAME, 32 characters
    std::string file;  // TFILE, 12 characters
    int32_t current = -1;
    uint32_t ring_max = 0;
    uint32_t ring_pos = 0;
    dbase::Data4* data = nullptr;
    std::vector<SV_INDEX> indexes;
    std::vector<SV_COLUMN> columns;
    int16_t slot = -1;
    std::vector<SV_CURSOR*> cursors;  // cursors of statements attached to the table
    SV_DATABASE* database = nullptr;
};

struct SV_DATABASE {
    std::string kind = "HSDBASE";
    std::string directory;  // at most 127 characters, matched exactly
    SV_TABLE* catalogue = nullptr;
    SV_TABLE* serial = nullptr;
    std::vector<SV_TABLE*> tables;       // newest first; the catalogue is among them
    std::vector<SV_CONN*> connections;  // newest first
};

// Longest database directory; a longer one is refused rather than cut, since a cut name
// could be another database's.
inline constexpr size_t SV_DIRECTORY_MAX = 127;

// Opens a connection to the directory that desc names; null with the code set.
SV_CONN* sv_open(const SV_OPEN_DESC* desc);
// Closes the connection; the database closes with its last connection. Always 0.
int32_t sv_close(SV_CONN* connection);
// Registers a table row for name (upper-cased in place) and its data file; 0 or -1.
int32_t sv_add_table(SV_CONN* connection, char* table_name, const char* data_file);
// Registers an index row of a registered table (both names upper-cased in place); 0 or -1.
int32_t sv_add_index(SV_CONN* connection, char* table_name, char* index_name,
                     const char* index_file, const char* key_expression);
// Sets the number of slots of the open-table budget (clamped to 40..200) before first use.
void sv_set_max_tables(int32_t count);

// Reasons for closing a table.
inline constexpr int32_t SV_CLOSE_EVICTED = 1;
inline constexpr int32_t SV_CLOSE_STATEMENT = 2;
inline constexpr int32_t SV_CLOSE_REBUILD = 3;

// The open user table of that catalogue name, opened through the catalogue when it is not
// open yet; null with the code set (or without a code when the catalogue does not list it).
SV_TABLE* sv_table_open(SV_DATABASE* database, const char* name);
// Closes a table for a reason; cursors lose it first.
void sv_table_close(SV_TABLE* table, int32_t reason);
// Closes the catalogue (and serial table) of a database that has no other table open.
void sv_database_close_idle(SV_DATABASE* database);

// The description of the duplicate key of the table touched last ("Duplicated Data: ...")
// written into buffer of size characters; buffer, or null when no unique index has one.
char* sv_duplicate_key_text(char* buffer, size_t size);

// Takes item out of a list of the connection's handles.
template <typename T>
void remove_from(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
