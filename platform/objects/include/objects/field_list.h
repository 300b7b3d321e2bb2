// The field lists and attribute lists that template authors write: items separated by ",",
// each Name=Value, e.g. DESC='Tank, {N}',UNIT=m,ALARM.
#pragma once

#include <string_view>
#include <vector>

#include "objects/string_processing.h"

namespace objects {

// The items of a list, in order. Names lose the blanks at their ends; a value in single quotes
// keeps "," and "=" and reads '' as one quote (blanks around the quotes are not part of it);
// another value is kept as written; an item without "=" has the value "". Blank items are
// passed over. No "%" escape is read: the text is the author's own.
std::vector<NameValue> parse_field_list(std::string_view text);

}  // namespace objects
