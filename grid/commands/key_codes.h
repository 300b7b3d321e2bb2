// The key codes, shift states and mouse buttons that the grid's handlers compare.
#pragma once

#include <cstdint>

namespace qorvgrid::keys {

inline constexpr int16_t tab = 9, enter = 13, escape = 27, left = 37, up = 38, right = 39, down = 40, insert = 45,
                         del = 46, c = 67, f = 70, t = 84, v = 86, x = 88, f1 = 112, f3 = 114;
inline constexpr int16_t no_shift = 0, shift = 1, ctrl = 2;
inline constexpr int16_t right_button = 2;

}  // namespace qorvgrid::keys
