// Which pages a tag's sheet shows besides General and Cross-reference, as bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tageditor {

inline constexpr int32_t page_general = 1;
inline constexpr int32_t page_alarms = 2;
inline constexpr int32_t page_alarm_groups = 4;
inline constexpr int32_t page_logging = 8;
inline constexpr int32_t page_scaling = 16;
inline constexpr int32_t page_io = 32;

// The set for a tag: General alone in the domain USER and for a member, by type in the domain
// SHARED; nothing (the pages stay as they are) for any other domain or an unknown type.
std::optional<int32_t> PageSetFor(const std::string &domain, const std::string &type, bool member);

}  // namespace tageditor
