// The library's own error codes, 1024 to 1054, and their descriptions, which come from the
// resource strings of Lumitext.Default (identifiers 1068 to 1076 for codes 1025 to 1033; the
// other codes have none). Each thread keeps its own table, loaded on its first use.
#pragma once

#include <cstdint>
#include <string>

namespace templatelib {

inline constexpr int16_t AOErrTemplateNameBlank = 1025;
inline constexpr int16_t AOErrTemplateIDBlank = 1026;

// The description of code: "" for a code without one; error 9 outside 1024 to 1054. A table
// that cannot be loaded raises what SetErrorDescriptions raises.
std::string ErrorDescription(int16_t &code);

// (Re)loads the calling thread's descriptions. When no Lumitext.Default class (the one of the
// user's locale first) can be made, a message box says so and error 999 follows; the table stays
// as it was.
void SetErrorDescriptions();

}  // namespace templatelib
