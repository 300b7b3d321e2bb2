// The keyed collections of the common controls.
#include "forms/keyed_items.h"

#include <algorithm>

#include "com/basic.h"
#include "com/error.h"

namespace forms {

// Keeps owned items in order, numbered from 1, with a map from each non-empty key to its item.
// Dropping an item leaves an empty place, and settle() later closes all such gaps in one pass and
// renumbers. Whatever reads a number or finds an item by number must settle first. Lookups by key
// need no settling.
void raise_element_not_found() { throw com::Error(35601, com::default_source(), "Element not found"); }

void raise_key_not_unique() { throw com::Error(35602, com::default_source(), "Key is not unique in collection"); }

int32_t KeyedItem::Index() const {
  if (owner_ != nullptr) owner_->settle();
  return index_;
}

void KeyedItem::put_Key(std::string key) {
  // An item in a collection must go through rekey(), or the map would keep the old key. Setting
  // its present key again is skipped, since check_unused() would refuse it.
  if (owner_ == nullptr) key_ = std::move(key);
  else if (key != key_) owner_->rekey(*this, std::move(key));
}

void KeyedItemsBase::check_unused(const std::string &key) const {
  // Items without a key are not in the map, so there may be many of them.
  if (!key.empty() && by_key_.count(key) != 0) raise_key_not_unique();
}

KeyedItem *KeyedItemsBase::find_item(const std::string &key) const {
  auto found = by_key_.find(key);
  return found == by_key_.end() ? nullptr : found->second;
}

KeyedItem &KeyedItemsBase::item_at(const com::Variant &key_or_index) const {
  // A string is always taken as a key, so "2" does not mean the second item.
  if (key_or_index.type() == com::VarType::String) {
    KeyedItem *found = find_item(key_or_index.str());
    if (found == nullptr) raise_element_not_found();
    return *found;
  }
  int32_t index = com::CLng(key_or_index);
  if (index < 1 || index > Count()) raise_element_not_found();
  settle();
  return *items_[static_cast<size_t>(index - 1)];
}

KeyedItem &KeyedItemsBase::insert_item(size_t position, std::unique_ptr<KeyedItem> item, const std::string &key) {
  // Checked before anything changes, so a duplicate key leaves the collection as it was.
  check_unused(key);
  KeyedItem &made = *item;
  made.owner_ = this;
  made.key_ = key;
  // Added at the end, an item takes the next place whatever gaps there are before it.
  if (position < static_cast<size_t>(Count())) settle();
  else position = items_.size();
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), std::move(item));
  if (!key.empty()) by_key_.emplace(key, &made);
  renumber(position);
  return made;
}

// Moves the kept items forward in place. Dropping B and D from A, B, C, D leaves A and C, and
// numbering restarts at B's old place, so C becomes 2.
void KeyedItemsBase::erase_items(const std::function<bool(const KeyedItem &)> &drop) {
  settle();
  size_t kept = 0, first = items_.size();
  for (size_t position = 0; position < items_.size(); ++position) {
    if (drop(*items_[position])) {
      first = std::min(first, position);
      if (!items_[position]->key_.empty()) by_key_.erase(items_[position]->key_);
      continue;
    }
    if (kept != position) items_[kept] = std::move(items_[position]);
    ++kept;
  }
  items_.resize(kept);
  renumber(first);
}

void KeyedItemsBase::drop_item(KeyedItem &item) {
  if (!item.key_.empty()) by_key_.erase(item.key_);
  // The number still matches the place, because gaps shift nothing until settle() closes them and
  // renumbers.
  items_[static_cast<size_t>(item.index_ - 1)].reset();
  ++holes_;
}

void KeyedItemsBase::settle() const {
  if (holes_ == 0) return;
  auto first = std::find(items_.begin(), items_.end(), nullptr);
  size_t from = static_cast<size_t>(first - items_.begin());
  items_.erase(std::remove(first, items_.end(), nullptr), items_.end());
  holes_ = 0;
  renumber(from);
}

void KeyedItemsBase::Clear() {
  items_.clear();
  holes_ = 0;
  by_key_.clear();
}

void KeyedItemsBase::rekey(KeyedItem &item, std::string key) {
  check_unused(key);
  if (!item.key_.empty()) by_key_.erase(item.key_);
  item.key_ = std::move(key);
  if (!item.key_.empty()) by_key_[item.key_] = &item;
}

void KeyedItemsBase::renumber(size_t from) const {
  // There must be no gap from this place on, as each item is dereferenced.
  for (size_t position = from; position < items_.size(); ++position) items_[position]->index_ = static_cast<int32_t>(position + 1);
}

}  // namespace forms
