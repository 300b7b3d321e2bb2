// What the files of the table layer share: failing with a code, the engine's settings, the
// binding of the model's fields to engine columns and the reading of column texts.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "dbase/dbase.h"
#include "model/model.h"
#include "table/table_layer.h"

// Sets the table's code; answers -1.
// Whether the table's domain field leads its first index, so that keys begin with the domain.
inline bool domain_in_key(const QVCFG_CDB* table) {
    return table->domain_field && (table->domain_field->flags & SEL_IN_FIRST_INDEX);
}

inline int32_t table_fail(QVCFG_CDB* table, int32_t code) {
    table->engine_error = code;
    return -1;
}

// Finds the engine column of every field, completes the select fields with the key-only
// ones, and hands out the value buffers; 0 or the ECM_ code of the failure.
int32_t table_bind_columns(QVCFG_CDB* table, QVCFG_DBFILE* files);
// Empties the key buffer and the value block, as the binding made them.
void table_clear_buffers(QVCFG_CDB* table, QVCFG_DBFILE* files);
// Frees the key buffer and the value block; columns lose their value buffers.
void table_release_buffers(QVCFG_CDB* table, QVCFG_DBFILE* files);
// Every cdb_open: the first row of the whole table into the buffers, or cleared buffers.
void table_load_first_row(QVCFG_CDB* table);

// The bytes of an engine column of the current record without its trailing blanks; they stay
// valid until the record changes. Empty for a missing column.
struct ColumnText {
    const char* bytes = "";
    size_t length = 0;
    // Whether the text is exactly value.
    bool equals(const char* value) const {
        return std::strncmp(bytes, value, length) == 0 && value[length] == '\0';
    }
};
ColumnText column_view(const QVCFG_CDB* table, int32_t engine_column);
// The column text without trailing blanks into buffer (width + 1 characters), cut to width.
void column_copy(const QVCFG_CDB* table, int32_t engine_column, char* buffer, int32_t width);
// The column text without trailing blanks.
std::string column_trimmed(const QVCFG_CDB* table, int32_t engine_column);
// Assigns text to an engine column of the current record (blank-padded, cut to the width).
void column_assign(QVCFG_CDB* table, int32_t engine_column, const char* text);
// The sequence value stored in the current record.
int32_t column_sequence(const QVCFG_CDB* table);
