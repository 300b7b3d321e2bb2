/*
 * Converts Variants to engine cells and back. A parameter keeps its own type, while a value for a
 * column is first converted by the column's affinity; columns without one fall back to the
 * parameter rules. Both conversions report an unsuitable value by returning false, which leaves
 * the choice of error to the caller. Strings cross between Windows-1252 and UTF-8 here.
 */
#include "values.h"

#include <cmath>
#include <limits>

#include "com/basic.h"
#include "com/error.h"
#include "ado/text_codec.h"

namespace ado::detail {

bool CellFromParameter(const com::Variant& value, Cell& cell) {
    if (value.is_array()) return false;
    switch (value.type()) {
        case com::VarType::Empty:
        case com::VarType::Null: cell = Cell{}; return true;
        // True is stored as -1, whatever nonzero value the Variant holds.
        case com::VarType::Boolean: cell = Cell::Integer(value.raw_boolean() != 0 ? -1 : 0); return true;
        case com::VarType::Byte:
        case com::VarType::Integer:
        case com::VarType::Long: cell = Cell::Integer(static_cast<int64_t>(value.number())); return true;
        case com::VarType::Single:
        case com::VarType::Double: cell = Cell::Real(value.number()); return true;
        case com::VarType::String: cell = Cell::Text(Utf8FromWindows1252(value.str())); return true;
        default: return false;
    }
}

bool CellForColumn(const com::Variant& value, Affinity affinity, Cell& cell) {
    if (value.is_array()) return false;
    // Null is handled before the conversions, so it is stored as NULL under each affinity.
    if (value.is_empty() || value.is_null()) {
        cell = Cell{};
        return true;
    }
    try {
        switch (affinity) {
            case Affinity::Integer: cell = Cell::Integer(com::CLng(value)); return true;
            case Affinity::Real: cell = Cell::Real(com::CDbl(value)); return true;
            case Affinity::Numeric: {
                const double number = com::CDbl(value);
                // Whole numbers below 9.0e15 in size stay under 2^53, where a double holds each
                // integer exactly. So 3.0 becomes Integer 3, while 3.5 and 1e16 stay Real.
                if (std::nearbyint(number) == number && std::fabs(number) < 9.0e15)
                    cell = Cell::Integer(static_cast<int64_t>(number));
                else
                    cell = Cell::Real(number);
                return true;
            }
            case Affinity::Text: cell = Cell::Text(Utf8FromWindows1252(com::CStr(value))); return true;
            case Affinity::None: return CellFromParameter(value, cell);
        }
    } catch (const com::Error&) {
        return false;
    }
    return false;
}

com::Variant VariantFromCell(const Cell& cell) {
    switch (cell.kind) {
        case CellKind::Null: return com::Variant::null();
        case CellKind::Integer:
            // 2147483647 comes back as a Long, 2147483648 as a Double.
            if (cell.integer >= std::numeric_limits<int32_t>::min() && cell.integer <= std::numeric_limits<int32_t>::max())
                return com::Variant(static_cast<int32_t>(cell.integer));
            return com::Variant(static_cast<double>(cell.integer));
        case CellKind::Real: return com::Variant(cell.real);
        case CellKind::Text: return com::Variant(Windows1252FromUtf8(cell.bytes));
        // Blob bytes pass through without the code page conversion that text gets.
        case CellKind::Blob: return com::Variant(cell.bytes);
    }
    return com::Variant::null();
}

}  // namespace ado::detail
