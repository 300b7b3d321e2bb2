// The server's error numbers and their descriptions: 512 to 552, each described by a text of
// the resource store Lumitext.Default, and 999 when that store cannot be made.
#pragma once

#include <cstdint>
#include <string>

#include "sessions/resource_strings.h"

namespace cdbserver {

inline constexpr int32_t first_error_number = 512;
inline constexpr int32_t last_error_number = 552;

// The description of number (512 to 552; raises 9 for another number). The table is loaded
// at the first call, and again at every call while the text of 513 is blank.
std::string ErrorDescription(int16_t number);
// Loads the texts of 513 to 545 from the resource store of the user's locale, else from
// Lumitext.Default; with neither, shows a box and raises 999. A text the store lacks leaves
// its slot as it was.
void SetErrorDescriptions();

}  // namespace cdbserver
