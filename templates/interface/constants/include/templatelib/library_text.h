// The library's user texts, by id of its module.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "localization/localization_functions.h"

namespace templatelib {

inline constexpr std::string_view library_module = "TemplateLib";

// The user text id of the library's module, filled with args.
template <class... A>
std::string library_text(int32_t id, A &&...args) {
  return localization::LoadModuleString(library_module, id, std::forward<A>(args)...);
}

}  // namespace templatelib
