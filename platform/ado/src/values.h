// Variants in and out of the engine: Strings travel as UTF-8, and a value assigned to a column
// first takes the column's declared type by the Basic conversions.
#pragma once

#include <cstdint>

#include "cells.h"
#include "columns.h"
#include "com/variant.h"

namespace ado::detail {

// A parameter: Null and Empty bind NULL, Boolean -1 or 0, whole numbers and reals as they are,
// Strings as text. False for a value of another type (Date, Object, Error, an array).
bool CellFromParameter(const com::Variant& value, Cell& cell);

// A value for a column of the affinity: Null and Empty give Null; an INTEGER column takes CLng,
// a REAL one CDbl, a NUMERIC one a whole number or CDbl, a TEXT one CStr, a column without a
// type the value as a parameter binds. False when the conversion fails.
bool CellForColumn(const com::Variant& value, Affinity affinity, Cell& cell);

// What a field shows: Null, a Long when a whole number fits, else a Double, or a String.
com::Variant VariantFromCell(const Cell& cell);

}  // namespace ado::detail
