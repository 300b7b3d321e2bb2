/*
 * Collects the rows of one write pass and turns them into the arrays its block calls take. Each
 * accepted row extends the key, value, changed-cell and grid-row lists together, so one index
 * means the same row in all of them. Call seal once, after the last append, because it moves the
 * gathered values out.
 */
#include "block_rows.h"

#include "com/array.h"
#include "com/basic.h"

namespace qorvgrid {
namespace {

com::Variant array_of(std::vector<com::Variant> elements) {
  // The upper bound is the row count itself: three rows give 0..3, filled from 1.
  com::Array made(com::VarType::Variant, {{0, static_cast<int32_t>(elements.size())}});
  for (size_t k = 0; k < elements.size(); ++k) made.set({static_cast<int32_t>(k + 1)}, elements[k]);
  return com::Variant(std::move(made));
}

}  // namespace

com::Variant BlockRows::no_values() { return com::Variant(com::Array(com::VarType::Variant, {{0, 0}})); }

com::Variant BlockRows::no_changed_cells() {
  return com::Variant(com::Array(com::VarType::Variant, {{0, 2}, {0, 0}}));
}

bool BlockRows::append(const std::string &key, const com::Variant &values, const com::Variant &changed,
                       const com::Variant &grid_row) {
  const int32_t row = com::CLng(grid_row);
  // Both checks come before the first insertion, so a refused row leaves the lists equally long.
  if (taken(key) || taken(row)) return false;
  keys_.insert(key);
  grid_rows_.insert(row);
  keys_in_order_.push_back(key);
  values_.push_back(values);
  changed_.push_back(changed);
  GridRows.push_back(grid_row);
  return true;
}

void BlockRows::seal(bool with_new_ids) {
  const size_t n = keys_in_order_.size();
  std::vector<com::Variant> ids(keys_in_order_.begin(), keys_in_order_.end());
  RowStatus = array_of(std::vector<com::Variant>(n, com::Variant(int16_t{0})));
  RowIDs = array_of(std::move(ids));
  Values = array_of(std::move(values_));
  Changed = array_of(std::move(changed_));
  TagDefs = array_of(std::vector<com::Variant>(n, no_values()));
  if (with_new_ids) NewRowIDs = array_of(std::vector<com::Variant>(n));
  // keys_in_order_ is kept, so count() still answers after sealing.
  values_.clear();
  changed_.clear();
}

}  // namespace qorvgrid
