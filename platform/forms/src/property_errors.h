// The error numbers that property procedures of the controls raise.
#pragma once

#include <cstdint>

namespace forms {

inline constexpr int32_t invalid_property_value = 380;

}  // namespace forms
