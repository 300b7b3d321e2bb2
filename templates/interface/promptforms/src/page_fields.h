// The fields through which the prompt service answers the two prompt forms: one per prompted
// variable, named as the page's element of that variable.
#pragma once

#include <string>

#include "com/prompt.h"
#include "com/variant.h"

namespace templatelib {

inline constexpr const char *element_prefix = "AOHTML_";

// An empty field AOHTML_<name> for each column from 1 of a prompt array; none for anything
// but a 2-D array.
com::prompt::Fields page_fields(const com::Variant &prompts);
// The fields whose names begin with prefix as an answer array (0 To 2, 0 To n): the name
// without the prefix in row 1 and the value in row 2, in the fields' order.
com::Variant answers_of(const com::prompt::Fields &fields, const std::string &prefix);

}  // namespace templatelib
