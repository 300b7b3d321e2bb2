// The cells pasted into one grid row: ColValues (0 To 2, 0 To n), (1, k) the 0-based column of
// the k-th pasted cell and (2, k) its text; index 0 of both dimensions stays empty.
#pragma once

#include <cstdint>
#include <string>

#include "com/variant.h"

namespace qorvgrid {

class PastedRowData {
 public:
  PastedRowData();
  const com::Variant &get_ColValues() const { return col_values_; }
  // Replaces the whole array.
  void put_ColValues(const com::Variant &values) { col_values_ = values.deref(); }
  int32_t RowNumber = 0;
  // Replaces the text of a column already pasted, else adds the cell at the end.
  void AddColValue(const com::Variant &column, const std::string &text);
  // Removes the column's cell, the later ones moving down; nothing when it is not there.
  void RemoveColValue(const com::Variant &column);
  // The number of pasted cells, the upper bound of ColValues' second index.
  int32_t NumberColumns() const;

 private:
  int32_t find(const com::Variant &column) const;
  com::Variant col_values_;
};

}  // namespace qorvgrid
