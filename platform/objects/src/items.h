// The item lookups the collections of these libraries share: by 1-based position or by a text
// key compared in any case, and For Each in their order; and the lists of texts they answer.
#pragma once

#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/enumerator.h"
#include "objects/string_processing.h"

namespace objects {

// A list as the callers take it: an array (0 To n) whose items start at index 1, index 0 Empty.
inline com::Variant list_of(const std::vector<std::string> &texts) {
  com::Array array(com::VarType::Variant, {{0, static_cast<int32_t>(texts.size())}});
  for (size_t i = 0; i < texts.size(); ++i) array.set({static_cast<int32_t>(i + 1)}, com::Variant(texts[i]));
  return com::Variant(std::move(array));
}

// The 0-based position of the item index names: 9 (from source) for a position outside 1 to
// the count, 5 for a key no item has; key_of gives an item's key.
template <class I, class KeyOf>
size_t position_of(const std::vector<com::Ptr<I>> &items, const com::Variant &index, const char *source, KeyOf key_of) {
  com::Variant wanted = index.deref();
  if (wanted.type() == com::VarType::String) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (same_text(key_of(items[i]), wanted.str())) return i;
    }
    throw com::Error(com::err::invalid_call, source);
  }
  int32_t position = com::CLng(wanted);
  if (position < 1 || static_cast<size_t>(position) > items.size()) throw com::Error(com::err::subscript, source);
  return static_cast<size_t>(position) - 1;
}

template <class I, class KeyOf>
com::Ptr<I> item_at(const std::vector<com::Ptr<I>> &items, const com::Variant &index, const char *source, KeyOf key_of) {
  return items[position_of(items, index, source, key_of)];
}

// The same for the collections of rows and fields, whose callers test what a key finds: the
// first item with the key, or Nothing when none has it.
template <class I, class KeyOf>
com::Ptr<I> item_or_nothing(const std::vector<com::Ptr<I>> &items, const com::Variant &index, const char *source,
                            KeyOf key_of) {
  com::Variant wanted = index.deref();
  if (wanted.type() != com::VarType::String) return item_at(items, wanted, source, key_of);
  for (const com::Ptr<I> &item : items) {
    if (same_text(key_of(item), wanted.str())) return item;
  }
  return nullptr;
}

template <class I>
com::Ptr<com::IEnumVariant> enumerate_items(const std::vector<com::Ptr<I>> &items) {
  return com::enumerate(std::vector<com::Variant>(items.begin(), items.end()));
}

}  // namespace objects
