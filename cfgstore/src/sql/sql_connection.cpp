// Connections and the database records they share.
#include "sql/sql_connection.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "path.h"
#include "sql/sql_budget.h"
#include "sql/sql_catalogue.h"
#include "sql/sql_error_codes.h"
#include "statement/sql_statement_handle.h"

namespace {

// Opens and closes connections and lets those to one directory share a single database record.
// sv_open looks the directory up among the open databases and builds a record, catalogue included,
// only when there is none. sv_close releases the connection's statements, then takes it off the
// database; when no connection is left it closes the tables, the catalogue last, and deletes the
// record.
std::vector<SV_DATABASE*> g_databases;  // newest first

SV_DATABASE* find_database(const char* directory) {
    // The text is compared as it stands, so two spellings of one directory, such as with and
    // without a trailing separator, get two records.
    for (SV_DATABASE* database : g_databases)
        if (database->directory == directory) return database;
    return nullptr;
}

bool is_directory(const char* directory) {
    PATHREC* path = path_set_dir(nullptr, directory);
    const bool found = path && path_status(path) == 1;
    path_free(path);
    return found;
}

// A new database record for the directory with its catalogue open (created when missing);
// null with the code set.
SV_DATABASE* create_database(const char* directory) {
    if (std::strlen(directory) > SV_DIRECTORY_MAX || !is_directory(directory)) {
        sv_set_error(SQLERR_NODBDIR);
        return nullptr;
    }
    SV_DATABASE* database = new (std::nothrow) SV_DATABASE;
    if (!database) {
        sv_set_error(SQLERR_MEMORY);
        return nullptr;
    }
    database->directory = directory;
    // The record enters g_databases only after this has succeeded, so a failed one can simply be
    // deleted here.
    if (!catalogue_open(database, CATALOGUE_CREATE)) {
        delete database;
        return nullptr;
    }
    return database;
}

}  // namespace

SV_CONN* sv_open(const SV_OPEN_DESC* desc) {
    sv_clear_error();
    if (!desc || !desc->directory) {
        sv_set_error(SQLERR_INVARGS);
        return nullptr;
    }
    try {
        SV_CONN* connection = new SV_CONN;
        connection->user_name = desc->user_name;
        if (!sv_engine_start()) {
            sv_set_error(SQLERR_ENGINE);
            // The text is made while the connection still exists, since the notification reads its
            // state, counter and user name. It stays readable through sv_message after the null
            // return.
            sv_error_text(connection, sv_last_error());
            delete connection;
            return nullptr;
        }
        SV_DATABASE* database = find_database(desc->directory);
        if (!database) {
            database = create_database(desc->directory);
            if (!database) {
                sv_error_text(connection, sv_last_error());
                delete connection;
                return nullptr;
            }
            g_databases.insert(g_databases.begin(), database);
        }
        connection->database = database;
        database->connections.insert(database->connections.begin(), connection);
        // The kind is set last; until the database is attached the handle reads 0.
        connection->handle_kind = SV_CONN_KIND;
        return connection;
    } catch (const std::bad_alloc&) {
        sv_set_error(SQLERR_MEMORY);
        return nullptr;
    }
}

int32_t sv_close(SV_CONN* connection) {
    sv_clear_error();
    if (!connection || !connection->database) return 0;
    while (!connection->statements.empty()) sv_stmt_release(connection->statements.back());
    connection->state = SV_CONN_CLOSED;
    SV_DATABASE* database = connection->database;
    remove_from(database->connections, connection);
    delete connection;
    // Other connections still use the database, so its tables stay open.
    if (!database->connections.empty()) return 0;
    // User tables first: closing one writes its row in the catalogue.
    const std::vector<SV_TABLE*> tables = database->tables;
    // The loop runs over a copy, so a close that changes database->tables cannot disturb it.
    for (SV_TABLE* table : tables) {
        if (table == database->catalogue) continue;
        table->kind = SV_KIND_USER;
        sv_table_close(table, SV_CLOSE_STATEMENT);
    }
    if (SV_TABLE* catalogue = database->catalogue) {
        catalogue->kind = SV_KIND_USER;
        sv_table_close(catalogue, SV_CLOSE_STATEMENT);
    }
    remove_from(g_databases, database);
    delete database;
    return 0;
}

void sv_set_max_tables(int32_t count) { budget_set_slots(count); }
