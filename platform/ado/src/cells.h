// Values as the engine holds them, kept by recordsets from Open on so that no statement stays
// open between calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace ado::detail {

enum class CellKind : uint8_t { Null, Integer, Real, Text, Blob };

struct Cell {
    CellKind kind = CellKind::Null;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;  // UTF-8 for Text, the bytes themselves for Blob

    static Cell Integer(int64_t v) { return {CellKind::Integer, v, 0, {}}; }
    static Cell Real(double v) { return {CellKind::Real, 0, v, {}}; }
    static Cell Text(std::string utf8) { return {CellKind::Text, 0, 0, std::move(utf8)}; }
};

// Whether the engine would store the two as the same value: same kind and same content.
bool Identical(const Cell& a, const Cell& b);

struct Row {
    int64_t rowid = 0;  // 0 for the rows of a text command
    std::vector<Cell> cells;
    bool deleted = false;
};

// The values of the current result row, from column `first` on.
void ReadCells(sqlite3_stmt* stmt, int first, std::vector<Cell>& cells);

// Binds a value to the 1-based parameter.
int BindCell(sqlite3_stmt* stmt, int index, const Cell& cell);

}  // namespace ado::detail
