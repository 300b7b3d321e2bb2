#include "sql/catalogue_connection.h"

#include "sql/sql_connection.h"
#include "sql/sql_error_codes.h"

namespace {

SV_CONN* g_connection = nullptr;

}  // namespace

int16_t catconn_open(const char* directory, const char* /*connection_name*/) {
    if (!g_connection) {
        // Only the directory and the user name are read; no password is kept or passed.
        const SV_OPEN_DESC desc{"QORV", nullptr, directory, "LOGONTO", "NODE"};
        g_connection = sv_open(&desc);
    }
    return g_connection ? 0 : 1;
}

int16_t catconn_add_table(char* table_name, const char* data_file) {
    return int16_t(sv_add_table(g_connection, table_name, data_file));
}

int16_t catconn_add_index(char* table_name, char* index_name, const char* index_file,
                          const char* key_expression) {
    return int16_t(sv_add_index(g_connection, table_name, index_name, index_file, key_expression));
}

int16_t catconn_close() {
    const int16_t result = int16_t(sv_close(g_connection));
    if (result == 0) g_connection = nullptr;
    return result;
}

void sv_error_notify(int16_t /*state*/, int32_t /*counter*/, const char* /*user*/,
                     const char* /*text*/) {
    // Failures are told to nobody: the library has no listener for them.
}
