/*
 * Keeps items in one ordered list, each with an optional key, and reaches them by key or by
 * 1-based position. Item, Remove and the before and after arguments of Add share one lookup, which
 * raises on a bad index before the list is changed. Keys are folded when stored and when looked
 * up, so both sides must use the same folding. Enumeration runs over a copy of the items.
 */
#include "com/collection.h"

#include "com/basic.h"
#include "text_case.h"

namespace com {

// Item sits at DISPID_VALUE, which value_of in conversions.cpp invokes, and NewEnum at
// DISPID_NEWENUM, which for_each in enumerator.cpp asks for.
QV_COM_TABLE(ICollection,
             QV_COM_METHOD(ICollection, Add, 1, required(1)),
             QV_COM_GET(ICollection, Item, DISPID_VALUE),
             QV_COM_GET(ICollection, Count, 2),
             QV_COM_METHOD(ICollection, Remove, 3),
             QV_COM_GET(ICollection, NewEnum, DISPID_NEWENUM))

namespace {

std::string folded_key(const Variant &key) {
  std::string text = CStr(key);
  for (char &c : text) c = lower_1252(c);
  return text;
}

bool is_key(const Variant &index) { return !index.is_array() && index.type() == VarType::String; }

}  // namespace

size_t Collection::position_of(const Variant &index) const {
  if (is_key(index)) {
    std::string key = folded_key(index);
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].key.empty() && entries_[i].key == key) return i;
    }
    raise(err::invalid_call);
  }
  // Fractions round half to even, so 2.5 means position 2 and gives offset 1.
  int32_t position = CLng(index);
  if (position < 1 || static_cast<size_t>(position) > entries_.size()) raise(err::subscript);
  return static_cast<size_t>(position - 1);
}

void Collection::Add(const Variant &item, const Variant &key, const Variant &before, const Variant &after) {
  bool has_before = !before.is_missing(), has_after = !after.is_missing();
  if (has_before && has_after) raise(err::invalid_call);
  Entry entry{item.deref(), {}};
  if (!key.is_missing()) {
    entry.key = folded_key(key);
    // An empty key marks an entry without one, so such entries never clash and cannot be found by
    // key.
    for (const Entry &other : entries_) {
      if (!other.key.empty() && other.key == entry.key) raise(err::duplicate_key);
    }
  }
  size_t at = entries_.size();
  if (has_before) at = position_of(before);
  if (has_after) at = position_of(after) + 1;
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

Variant Collection::get_Item(const Variant &index) { return entries_[position_of(index)].item; }

void Collection::Remove(const Variant &index) {
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position_of(index)));
}

Ptr<IEnumVariant> Collection::get_NewEnum() {
  std::vector<Variant> items;
  items.reserve(entries_.size());
  for (const Entry &entry : entries_) items.push_back(entry.item);
  return enumerate(std::move(items));
}

}  // namespace com
