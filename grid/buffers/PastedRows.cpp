/*
 * Holds the pasted rows in a vector searched linearly by RowNumber, so insertion order is also the
 * order in which row lists come out. Entries are shared: a caller that got one from Add or Item
 * edits the stored row itself.
 */
#include "PastedRows.h"

#include <algorithm>

#include "com/array.h"

namespace qorvgrid {

std::vector<std::shared_ptr<PastedRowData>>::const_iterator PastedRows::find(int32_t row) const {
  return std::find_if(rows_.begin(), rows_.end(), [row](const auto &entry) { return entry->RowNumber == row; });
}

std::shared_ptr<PastedRowData> PastedRows::Add(int32_t RowNumber, const com::Variant &ColValues) {
  auto found = find(RowNumber);
  std::shared_ptr<PastedRowData> entry = found != rows_.end() ? *found : std::make_shared<PastedRowData>();
  entry->RowNumber = RowNumber;
  if (!ColValues.is_missing()) entry->put_ColValues(ColValues);
  if (found == rows_.end()) rows_.push_back(entry);
  return entry;
}

std::shared_ptr<PastedRowData> PastedRows::Item(int32_t row) const {
  auto found = find(row);
  return found == rows_.end() ? nullptr : *found;
}

void PastedRows::Remove(int32_t row) {
  auto found = find(row);
  if (found != rows_.end()) rows_.erase(found);
}

void PastedRows::MoveRow(int32_t oldRow, int32_t newRow) {
  std::shared_ptr<PastedRowData> moved = Item(oldRow);
  // Equal numbers must stop here: Remove would take out the moved entry itself, and the erase at
  // the end would then find nothing to erase.
  if (!moved || oldRow == newRow) return;
  // With any entry for newRow gone, Add appends a fresh one at the end instead of refilling the
  // old one in its place.
  Remove(newRow);
  Add(newRow, moved->get_ColValues());
  rows_.erase(std::find(rows_.begin(), rows_.end(), moved));
}

com::Variant PastedRows::rows_where(bool before, int32_t row) const {
  std::vector<int32_t> numbers;
  for (const auto &entry : rows_) {
    if (before ? entry->RowNumber < row : entry->RowNumber > row) numbers.push_back(entry->RowNumber);
  }
  // Entries 7, 2, 5 asked for the rows before 6 give an upper bound of 2, with 2 and 5 at indexes
  // 1 and 2. Without a match the array is 0 To 0. The row asked about is in neither list.
  com::Array found(com::VarType::Variant, {{0, static_cast<int32_t>(numbers.size())}});
  for (size_t i = 0; i < numbers.size(); ++i) found.set({static_cast<int32_t>(i) + 1}, com::Variant(numbers[i]));
  return com::Variant(std::move(found));
}

com::Variant PastedRows::ReturnAllRowsBeforeRow(int32_t row) const { return rows_where(true, row); }
com::Variant PastedRows::ReturnAllRowsAfterRow(int32_t row) const { return rows_where(false, row); }

}  // namespace qorvgrid
