// Names of applications and tasks compare as the kernel compares them: ASCII letters in any case.
#pragma once

#include <algorithm>
#include <string_view>

namespace kernel::detail {

inline bool same_name(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace kernel::detail
