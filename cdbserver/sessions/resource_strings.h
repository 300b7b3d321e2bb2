// The resource object Lumitext.Default of the server's error descriptions and dialog texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "com/variant.h"

namespace cdbserver {

inline constexpr int32_t store_error_number = 999;

// The object of the user's locale (Lumitext.Default and the locale in hex), else Lumitext.Default.
// With neither: a box "<source> - Error creating object Lumitext.Default" with the exclamation
// icon, then error 999 from source with the text after the dash.
com::Variant CreateResourceStrings(const std::string &source);
// The text of id; the object's error when it has none.
std::string ResourceString(const com::Variant &store, int16_t id);
// The texts of the ids in order into their captions, until one cannot be had: that caption and
// the later ones keep what they hold.
void TakeResourceStrings(const com::Variant &store, std::initializer_list<std::pair<int16_t, std::string *>> captions);

}  // namespace cdbserver
