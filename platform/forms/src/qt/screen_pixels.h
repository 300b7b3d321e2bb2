// Twips of the forms' coordinates as pixels of the screen.
#pragma once

#include <cstdint>

#include "forms/application.h"

namespace forms {

inline int pixels_x(int32_t twips) { return static_cast<int>(twips / Screen::TwipsPerPixelX()); }
inline int pixels_y(int32_t twips) { return static_cast<int>(twips / Screen::TwipsPerPixelY()); }

}  // namespace forms
