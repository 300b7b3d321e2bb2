// The pasted cells of the grid, one PastedRowData per grid row in the order the rows were first
// pasted, keyed "R" and the row number whatever the other buffers' prefixes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PastedRowData.h"
#include "com/variant.h"

namespace qorvgrid {

class PastedRows {
 public:
  // Finds or makes the row's entry; ColValues, when given, replace its cells.
  std::shared_ptr<PastedRowData> Add(int32_t RowNumber, const com::Variant &ColValues = com::Variant::missing());
  std::shared_ptr<PastedRowData> Item(int32_t row) const;
  int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
  void Remove(int32_t row);
  // The entry of oldRow becomes newRow's (replacing one there), last in the order.
  void MoveRow(int32_t oldRow, int32_t newRow);
  void Clear() { rows_.clear(); }
  // (0 To k) of the row numbers below (above) row in the collection's order; element 0 empty.
  com::Variant ReturnAllRowsBeforeRow(int32_t row) const;
  com::Variant ReturnAllRowsAfterRow(int32_t row) const;

 private:
  com::Variant rows_where(bool before, int32_t row) const;
  std::vector<std::shared_ptr<PastedRowData>>::const_iterator find(int32_t row) const;
  std::vector<std::shared_ptr<PastedRowData>> rows_;
};

}  // namespace qorvgrid
