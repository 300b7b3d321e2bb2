// What the layer needs to know of a result column: its name, and how the engine converts and
// compares the values of the column it comes from.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cells.h"

struct sqlite3_stmt;

namespace ado::detail {

// The engine's type affinity of a declared column type.
enum class Affinity { Integer, Real, Numeric, Text, None };

// How the column compares texts: byte by byte, ASCII letters without case, or without
// trailing blanks.
enum class Collation { Binary, NoCase, RTrim };

struct ColumnInfo {
    std::string name;      // as the system spells texts (Windows-1252)
    std::string table;     // the table it comes from, when it is a plain column (UTF-8)
    std::string origin;    // its name in that table (UTF-8)
    Affinity affinity = Affinity::None;
    Collation collation = Collation::Binary;
};

using Columns = std::vector<ColumnInfo>;

Affinity AffinityOfDeclaredType(std::string_view declared);

// The columns of a prepared statement, from column `first` on.
std::shared_ptr<const Columns> DescribeColumns(sqlite3_stmt* stmt, int first);

// The 0-based position of the column named so (ASCII letters in any case); -1 when none.
int FindColumn(const Columns& columns, std::string_view name);

// Whether a row value equals the value looked for, as a comparison in the engine with the
// column on the left would judge it: the value takes the column's affinity, texts compare by
// the column's collation, Null equals nothing.
bool EqualsAsColumnCompares(const ColumnInfo& column, const Cell& value, const Cell& wanted);

}  // namespace ado::detail
