// The collections of the common controls (a tree's nodes, an image list's images, a toolbar's
// buttons, a status bar's panels): items in order, each addressed by its position (from 1) or by
// an optional key. Keys compare exactly (case counts) and are hashed, so a lookup by key costs
// the same however many items there are. Removing an item costs the item alone: the positions of
// the items after it are counted again when a position is next asked. A missing key or position
// raises 35601 "Element not found", a key used twice 35602 "Key is not unique in collection".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "com/variant.h"

namespace forms {

class KeyedItemsBase;

// What each item of such a collection has: its position and its key.
class KeyedItem {
 public:
  virtual ~KeyedItem() = default;
  int32_t Index() const;
  const std::string &get_Key() const { return key_; }
  // 35602 when another item of the collection has the key; an empty key is no key.
  void put_Key(std::string key);

 private:
  friend class KeyedItemsBase;
  KeyedItemsBase *owner_ = nullptr;
  int32_t index_ = 0;
  std::string key_;
};

class KeyedItemsBase {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size() - holes_); }
  // 35602 when an item has key.
  void check_unused(const std::string &key) const;
  void Clear();

 protected:
  KeyedItemsBase() = default;
  ~KeyedItemsBase() = default;
  KeyedItemsBase(const KeyedItemsBase &) = delete;
  KeyedItemsBase &operator=(const KeyedItemsBase &) = delete;

  KeyedItem *find_item(const std::string &key) const;
  KeyedItem &item_at(const com::Variant &key_or_index) const;
  KeyedItem &item_at(size_t position) const {
    settle();
    return *items_[position];
  }
  // Puts item at position (from 0) under key, after checking the key.
  KeyedItem &insert_item(size_t position, std::unique_ptr<KeyedItem> item, const std::string &key);
  // Drops the items for which drop answers true, with their keys.
  void erase_items(const std::function<bool(const KeyedItem &)> &drop);
  // Drops one item with its key.
  void drop_item(KeyedItem &item);

 private:
  friend class KeyedItem;
  void rekey(KeyedItem &item, std::string key);
  void renumber(size_t from) const;
  // Closes the gaps that dropped items left and numbers the items after them again. Until then
  // every item's index_ is its place in items_, counted from 1.
  void settle() const;
  mutable std::vector<std::unique_ptr<KeyedItem>> items_;
  mutable size_t holes_ = 0;
  std::unordered_map<std::string, KeyedItem *> by_key_;
};

template <class T>
class KeyedItems : public KeyedItemsBase {
 public:
  // By key (a String) or position (a number); 35601 when there is none.
  T &Item(const com::Variant &key_or_index) const { return static_cast<T &>(item_at(key_or_index)); }
  T *find(const std::string &key) const { return static_cast<T *>(find_item(key)); }
  // The item at position (from 0).
  T &at(size_t position) const { return static_cast<T &>(item_at(position)); }
  // A new item at position (from 0; Count() for the end) under key; 35602 when key is used.
  T &insert(size_t position, const std::string &key) {
    return static_cast<T &>(insert_item(position, std::make_unique<T>(), key));
  }
  // Drops the item that key_or_index names.
  void Remove(const com::Variant &key_or_index) { drop_item(item_at(key_or_index)); }
  void drop(T &item) { drop_item(item); }
  void erase_if(const std::function<bool(const T &)> &drop) {
    erase_items([&drop](const KeyedItem &item) { return drop(static_cast<const T &>(item)); });
  }
};

// 35601 "Element not found" / 35602 "Key is not unique in collection".
[[noreturn]] void raise_element_not_found();
[[noreturn]] void raise_key_not_unique();

}  // namespace forms
