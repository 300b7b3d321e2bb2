/*
 * Copies values between SQLite statements and Cell objects in both directions. Reading takes a
 * result row out of the statement, so its values outlive the next step or reset. Binding goes the
 * other way but only lends the engine the bytes of texts and blobs. In both directions the cell's
 * kind decides which of its members counts.
 */
#include "cells.h"

#include <sqlite3.h>

namespace ado::detail {

// Kinds are compared first, so Integer 1 and Real 1.0 are not identical, while two Nulls are,
// unlike in EqualsAsColumnCompares.
bool Identical(const Cell& a, const Cell& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case CellKind::Null: return true;
        case CellKind::Integer: return a.integer == b.integer;
        case CellKind::Real: return a.real == b.real;
        case CellKind::Text:
        case CellKind::Blob: return a.bytes == b.bytes;
    }
    return false;
}

// Cells left from an earlier row are reused and only the member of the new kind is written, so the
// others may hold old values; look at kind before reading one.
void ReadCells(sqlite3_stmt* stmt, int first, std::vector<Cell>& cells) {
    const int count = sqlite3_column_count(stmt);
    cells.resize(static_cast<size_t>(count - first));
    for (int i = first; i < count; ++i) {
        Cell& cell = cells[static_cast<size_t>(i - first)];
        switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                cell.kind = CellKind::Integer;
                cell.integer = sqlite3_column_int64(stmt, i);
                break;
            case SQLITE_FLOAT:
                cell.kind = CellKind::Real;
                cell.real = sqlite3_column_double(stmt, i);
                break;
            case SQLITE_TEXT: {
                cell.kind = CellKind::Text;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                // The length is asked for after the text, when it is the UTF-8 length; passing it
                // keeps NUL bytes inside the text.
                cell.bytes.assign(text, static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
                break;
            }
            case SQLITE_BLOB: {
                cell.kind = CellKind::Blob;
                const auto* blob = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt, i));
                // SQLite returns a null pointer for a blob of length zero.
                if (blob == nullptr) cell.bytes.clear(); else cell.bytes.assign(blob, size);
                break;
            }
            default:
                cell.kind = CellKind::Null;
                break;
        }
    }
}

// SQLITE_STATIC makes the engine keep a pointer into cell.bytes, so the cell must stay alive and
// unchanged until the statement has finished running or the parameter is bound again.
int BindCell(sqlite3_stmt* stmt, int index, const Cell& cell) {
    switch (cell.kind) {
        case CellKind::Null: return sqlite3_bind_null(stmt, index);
        case CellKind::Integer: return sqlite3_bind_int64(stmt, index, cell.integer);
        case CellKind::Real: return sqlite3_bind_double(stmt, index, cell.real);
        case CellKind::Text:
            return sqlite3_bind_text64(stmt, index, cell.bytes.data(), cell.bytes.size(), SQLITE_STATIC, SQLITE_UTF8);
        case CellKind::Blob:
            return sqlite3_bind_blob64(stmt, index, cell.bytes.data(), cell.bytes.size(), SQLITE_STATIC);
    }
    return SQLITE_MISUSE;
}

}  // namespace ado::detail
