// The name of the program or library a piece of code belongs to, which errors and questions
// carry as their source: "ComTestLib" for code in libComTestLib.so, the program's name for code
// in the program itself.
#pragma once

#include <string>

namespace com {
namespace detail {
std::string module_name_at(const void *address);
}  // namespace detail

// Hidden, so that every library has its own copy, which finds the library it is part of.
[[gnu::visibility("hidden")]] inline const std::string &module_name() {
  static const char marker = 0;
  static const std::string name = detail::module_name_at(&marker);
  return name;
}

}  // namespace com
