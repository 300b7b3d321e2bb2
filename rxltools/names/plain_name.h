// Domain and application names become directories, program arguments and mutex names: only a
// plain name of letters, digits, '_' and '-' is taken.
#pragma once

#include <cctype>
#include <string_view>

namespace rxltools {

inline bool plain_name(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace rxltools
