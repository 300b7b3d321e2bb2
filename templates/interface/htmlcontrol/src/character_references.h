// The named character references of HTML 4 (and &apos;, which pages take from XML).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace htmlcontrol::detail {

// The character a reference's name (without '&' and ';', letter case counting) stands for.
std::optional<uint32_t> named_reference(std::string_view name);

}  // namespace htmlcontrol::detail
