/*
 * Rows are held by key in entries_, while index_ orders their keys by numeric sequence and
 * index_keys_ finds an index element again from prefix and sequence text. Adding fills all three;
 * removing and moving must take an element out of index_ before dropping the iterator that leads
 * to it.
 */
#include "DirtyRows.h"

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"

namespace qorvgrid {

std::shared_ptr<RowData> DirtyRows::Add(const std::string &RowID, const std::string &RowSequence,
                                        const com::Variant &RowValues) {
  std::string key = com::Trim(RowID);
  if (key.empty()) return nullptr;
  // Looked up untrimmed: a padded identifier makes a new object, which the keyed add below then
  // refuses when the trimmed key is there, as the collection did.
  std::shared_ptr<RowData> row = Item(RowID);
  if (!row) row = std::make_shared<RowData>();
  row->RowID = key;
  row->RowSequence = RowSequence;
  // An update without values keeps those the row already has.
  if (!RowValues.is_missing()) row->RowValues = RowValues.deref();
  entries_.emplace(key, row);
  index(key, RowSequence);
  return row;
}

void DirtyRows::index(const std::string &key, const std::string &sequence) {
  std::string index_key = prefix_ + sequence;
  // The first key indexed under a sequence text keeps its place.
  if (index_keys_.count(index_key) != 0) return;
  int32_t value = 0;
  try {
    value = com::CLng(com::Variant(sequence));
  } catch (const com::Error &) {
    return;  // a sequence that is no number is not indexed
  }
  index_keys_.emplace(index_key, index_.emplace(value, Indexed{sequence, key}));
}

std::shared_ptr<RowData> DirtyRows::Item(const std::string &key) const {
  auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : found->second;
}

void DirtyRows::Remove(const std::string &key) {
  auto found = entries_.find(key);
  if (found == entries_.end()) return;
  auto element = index_keys_.find(prefix_ + found->second->RowSequence);
  if (element != index_keys_.end()) {
    index_.erase(element->second);
    index_keys_.erase(element);
  }
  entries_.erase(found);
}

void DirtyRows::MoveRow(const std::string &key, int32_t delta, const std::string &newKey) {
  std::shared_ptr<RowData> row = Item(key);
  auto element = index_keys_.find(key);
  if (!row || element == index_keys_.end()) return;
  // The sum is formed in 64 bits so that the range check sees the true value.
  int64_t moved = static_cast<int64_t>(element->second->first) + delta;
  if (moved < INT32_MIN || moved > INT32_MAX) return;  // the whole number overflows: nothing moves
  std::string target = com::Trim(newKey).empty() ? key : newKey;
  // The old element and entry must go before Add. With a delta of 0 the index key would otherwise
  // still be present and the row would not be indexed again. For example, moving "R5" by 2 to "R7"
  // turns sequence 5 into 7.
  index_.erase(element->second);
  index_keys_.erase(element);
  entries_.erase(key);
  Add(target, std::to_string(moved), row->RowValues);
}

// Order comes from the index, so a row whose sequence is no number is not found here.
std::shared_ptr<RowData> DirtyRows::FirstItem() const {
  return index_.empty() ? nullptr : Item(index_.begin()->second.key);
}

std::shared_ptr<RowData> DirtyRows::LastItem() const {
  return index_.empty() ? nullptr : Item(index_.rbegin()->second.key);
}

void DirtyRows::Clear() {
  entries_.clear();
  index_.clear();
  index_keys_.clear();
}

com::Variant DirtyRows::OrderedRowIDs() const {
  // Position 0 of both dimensions stays unset, as the data starts at 1; an empty index still gives
  // a valid array.
  com::Array ids(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(index_.size())}});
  int32_t i = 0;
  for (const auto &[value, element] : index_) {
    ++i;
    ids.set({1, i}, com::Variant(element.key));
    ids.set({2, i}, com::Variant(element.sequence));
  }
  return com::Variant(std::move(ids));
}

}  // namespace qorvgrid
