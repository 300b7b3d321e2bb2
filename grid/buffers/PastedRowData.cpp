/*
 * Keeps one row's pasted cells in a two-dimensional array that grows and shrinks only along its
 * second dimension. Adding and removing start from the same linear search, whose 0 can mean
 * "absent" because the scan begins at index 1.
 */
#include "PastedRowData.h"

#include "com/array.h"
#include "com/basic.h"

namespace qorvgrid {
namespace {

// Basic's = of two Variants as the columns come: numbers by value, anything else by its text.
bool same_column(const com::Variant &a, const com::Variant &b) {
  // Strings stay out of the numeric branch even when they read as numbers: 3 and 3.0 held as
  // numbers match, while the string "3.0" against the number 3 is compared as text and differs.
  if (com::IsNumeric(a) && com::IsNumeric(b) && a.type() != com::VarType::String && b.type() != com::VarType::String) {
    return com::CDbl(a) == com::CDbl(b);
  }
  if (a.is_empty() || b.is_empty()) return a.is_empty() && b.is_empty();
  return com::CStr(a) == com::CStr(b);
}

}  // namespace

PastedRowData::PastedRowData() : col_values_(com::Array(com::VarType::Variant, {{0, 2}, {0, 0}})) {}

int32_t PastedRowData::NumberColumns() const { return col_values_.array().ubound(2); }

int32_t PastedRowData::find(const com::Variant &column) const {
  const com::Array &cells = col_values_.array();
  for (int32_t k = 1; k <= cells.ubound(2); ++k) {
    if (same_column(cells.get({1, k}), column)) return k;
  }
  return 0;
}

void PastedRowData::AddColValue(const com::Variant &column, const std::string &text) {
  com::Array &cells = col_values_.array();
  int32_t k = find(column);
  if (k == 0) {
    k = cells.ubound(2) + 1;
    cells.redim_preserve({{0, 2}, {0, k}});
    cells.set({1, k}, column.deref());
  }
  cells.set({2, k}, com::Variant(text));
}

void PastedRowData::RemoveColValue(const com::Variant &column) {
  com::Array &cells = col_values_.array();
  int32_t k = find(column), n = cells.ubound(2);
  if (k == 0) return;
  // The shift must come before the array is cut, or the last cell would be lost. With n = 4 and k
  // = 2, cells 3 and 4 move to 2 and 3, then index 4 is dropped.
  for (int32_t later = k; later < n; ++later) {
    cells.set({1, later}, cells.get({1, later + 1}));
    cells.set({2, later}, cells.get({2, later + 1}));
  }
  cells.redim_preserve({{0, 2}, {0, n - 1}});
}

}  // namespace qorvgrid
