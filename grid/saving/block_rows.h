// The rows one write pass sends in its block calls: parallel arrays from index 1 (element 0 is
// never used), gathered one row at a time and made into the calls' arrays once, so that a pass of
// many rows copies each row's values once.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "com/variant.h"

namespace qorvgrid {

struct BlockRows {
  // Adds a row unless its key, or (for a row of the table's lines) its grid row, was taken
  // already in this pass: each row is sent once. False when it was left out.
  bool append(const std::string &key, const com::Variant &values, const com::Variant &changed,
              const com::Variant &grid_row);
  bool taken(const std::string &key) const { return keys_.count(key) > 0; }
  bool taken(int32_t grid_row) const { return grid_rows_.count(grid_row) > 0; }
  int32_t count() const { return static_cast<int32_t>(keys_in_order_.size()); }

  // Makes the arrays of the calls from the rows gathered; with_new_ids adds NewRowIDs.
  void seal(bool with_new_ids);
  com::Variant RowStatus, RowIDs, Values, Changed, TagDefs, NewRowIDs;
  // The grid row of each entry: its sequence text for a buffered row, a number for a pasted one.
  std::vector<com::Variant> GridRows{com::Variant()};

  // The arrays that stand for "nothing" in an entry.
  static com::Variant no_values();
  static com::Variant no_changed_cells();

 private:
  std::vector<std::string> keys_in_order_;
  std::vector<com::Variant> values_, changed_;
  std::set<std::string> keys_;
  std::set<int32_t> grid_rows_;
};

}  // namespace qorvgrid
