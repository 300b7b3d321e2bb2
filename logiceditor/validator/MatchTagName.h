// Recognition of tags from the variable list: names that are no symbol yet may name a tag, an
// array tag (listed with "[0]" subscripts) or a member of either.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rxi {

struct TagMatch {
  int32_t type;         // 286 a tag, 357 an array tag
  int32_t dimensions;   // of an array tag
  std::string name;     // the symbol's name (a prefix-matched array tag carries "[0]" markers)
};

// Answers what a walk over the list in order answers, through maps built once over the list, so
// that a run stays linear in the text and the list.
class TagIndex {
 public:
  explicit TagIndex(const std::vector<std::string>* entries);

  std::optional<TagMatch> MatchTagName(std::string_view name) const;

 private:
  struct PlainEntry {
    bool equal;          // the entry is the name itself, else it begins with the name and "[0]"
    int32_t dimensions;  // the number of '[' in the entry
  };
  std::unordered_map<std::string, PlainEntry> plain_;     // names without '.'
  std::unordered_map<std::string, int32_t> members_;      // base "." member -> subscript count
};

}  // namespace rxi
