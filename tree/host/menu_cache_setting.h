// The host's machine setting that switches the context menus' cache off.
#pragma once

#include <string_view>

namespace qorvtree {

// Whether the value "DisableMenuCache" of key is a string holding the whole number 1 (the text
// before its first NUL, blanks around it, an optional sign). A number or binary value, any other
// text, a missing value or key all answer false.
bool menu_cache_disabled(std::string_view key);

}  // namespace qorvtree
