#include "MatchTagName.h"

#include <algorithm>

#include "tokens.h"

namespace rxi {

namespace {

constexpr std::string_view kZeroSubscript = "[0]";

int32_t CountBrackets(std::string_view text) {
  return static_cast<int32_t>(std::count(text.begin(), text.end(), '['));
}

// "TANK[0][0].LEVEL" and "TANK.LEVEL" both key as "TANK.LEVEL": the base ends at the first '.'
// or '[', the member is everything after the first '.'.
std::string MemberKey(std::string_view text) {
  const size_t dot = text.find('.');
  const size_t base_end = std::min(dot, text.find('['));
  std::string key(text.substr(0, base_end));
  key += '.';
  key += text.substr(dot + 1);
  return key;
}

}  // namespace

TagIndex::TagIndex(const std::vector<std::string>* entries) {
  if (entries == nullptr) return;
  plain_.reserve(entries->size());
  // Entries are taken in list order and a key keeps its first entry: the first match decides.
  for (const std::string& entry : *entries) {
    const int32_t brackets = CountBrackets(entry);
    if (entry.find('.') != std::string::npos) {
      members_.emplace(MemberKey(entry), brackets);
    } else {
      plain_.emplace(entry, PlainEntry{true, 0});
    }
    for (size_t at = entry.find(kZeroSubscript); at != std::string::npos; at = entry.find(kZeroSubscript, at + 1)) {
      std::string_view prefix(entry.data(), at);
      if (prefix.find('.') == std::string_view::npos) plain_.emplace(std::string(prefix), PlainEntry{false, brackets});
    }
  }
}

std::optional<TagMatch> TagIndex::MatchTagName(std::string_view name) const {
  if (name.find('.') != std::string_view::npos) {
    const auto found = members_.find(MemberKey(name));
    if (found == members_.end()) return std::nullopt;
    const int32_t subscripts = std::max(found->second, 1);
    if (subscripts > 1) return TagMatch{tok::kArrayTag, subscripts - 1, std::string(name)};
    return TagMatch{tok::kTag, 0, std::string(name)};
  }
  const auto found = plain_.find(std::string(name));
  if (found == plain_.end()) return std::nullopt;
  if (found->second.equal) return TagMatch{tok::kTag, 0, std::string(name)};
  // The symbol is entered under the name with "[0]" once per dimension and once more, as it has
  // always been; the grammar strips the markers where it builds a member reference.
  std::string marked(name);
  for (int32_t i = 0; i <= found->second.dimensions; ++i) marked += kZeroSubscript;
  return TagMatch{tok::kArrayTag, found->second.dimensions, std::move(marked)};
}

}  // namespace rxi
