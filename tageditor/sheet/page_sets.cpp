/*
 * Answers from a fixed table in which each number is a sum of page bits: 47 is 1+2+4+8+32, every
 * page but scaling, and 39 also drops logging.
 */
#include "sheet/page_sets.h"

#include <array>
#include <utility>

namespace tageditor {

std::optional<int32_t> PageSetFor(const std::string &domain, const std::string &type, bool member) {
  if (domain == "USER" || member) return page_general;
  if (domain != "SHARED") return std::nullopt;
  static constexpr std::array<std::pair<const char *, int32_t>, 6> by_type{{
      {"ANALOG", 63},
      {"DIGITAL", 47},
      {"FLOAT", 63},
      {"LONGANA", 63},
      {"MESSAGE", 39},
      {"MAILBOX", 1},
  }};
  for (const auto &[name, set] : by_type) {
    if (type == name) return set;
  }
  return std::nullopt;
}

}  // namespace tageditor
