// The shell's file types of the editor's document class.
#pragma once

#include <array>
#include <cstdint>

namespace exprit {

inline constexpr const char *kDocumentProgId = "Quorvane.MathAndLogic";
inline constexpr const char *kDocumentClsid = "{2B4B5773-BCF6-11D1-A256-00C04FD63A76}";
inline constexpr std::array<const char *, 4> kDocumentExtensions = {".prg", ".$us", ".fmt", ".mak"};

// The four extension keys naming the class and its EditFlags 00 00 01 00; 0, or E_FAIL when
// the settings could not be written.
int32_t RegisterFileTypes();
// Removes the extension keys that name the class (a key another program took over stays), the
// class's ProgID key and its CLSID key; 0 or E_FAIL.
int32_t UnregisterFileTypes();

}  // namespace exprit
