// The lists the tree's lookups hand out (arrays whose element 0 is Empty, entries from 1), the
// comparison of keys, classes and directories in any case, and a tag's view domain.
#pragma once

#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"

namespace qorvtree {

inline bool same_text(const std::string &a, const std::string &b) { return com::UCase(a) == com::UCase(b); }

// An array (0 To n) of the texts from index 1, element 0 Empty.
inline com::Variant list_of(const std::vector<std::string> &keys) {
  com::Array list(com::VarType::Variant, {{0, static_cast<int32_t>(keys.size())}});
  for (size_t i = 0; i < keys.size(); ++i) list.set({static_cast<int32_t>(i + 1)}, com::Variant(keys[i]));
  return com::Variant(std::move(list));
}

inline std::vector<std::string> entries_of(const com::Variant &list) {
  std::vector<std::string> entries;
  const com::Array &array = list.array();
  for (int32_t i = 1; i <= array.ubound(); ++i) entries.push_back(com::CStr(array.get({i})));
  return entries;
}

// A node's view domain (tag item 8) as a number: Empty counts as 0.
inline int32_t view_domain_of(const com::Variant &item) { return item.is_empty() ? 0 : com::CLng(item); }

}  // namespace qorvtree
