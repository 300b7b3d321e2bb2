// What kind of value a value is for a field of a given type: the answer that a field
// description gives to its value-type query.
#pragma once

#include <string>
#include <string_view>

namespace objects {

// "KEY" for a KEY field, and for a TAGKEY value among the field's key tokens (key_values, joined
// by ","); "NUMBER" for a TAGNUM value that reads as a number; "CHARACTER" for a TAGCHAR value in
// double quotes; "TAG" for another value of a tag-typed field (TAG, TAGCHAR, TAGNUM, TAGKEY)
// that reads as a tag reference; otherwise the type name itself. Blanks around the value do
// not count.
std::string value_kind(std::string_view type_name, std::string_view key_values, std::string_view value);

}  // namespace objects
