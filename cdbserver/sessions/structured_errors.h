// The structured error text that the server's errors carry as their source:
//   <lead>||Return Value = <status>,<name>=<value>,...
// read by the template library and the record grid through the string helper's ParseErrorText.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "com/error.h"
#include "com/variant.h"

namespace cdbserver {

// A value that is not known: one character of code 0. An item with it is left out.
inline constexpr std::string_view absent_marker{"\0", 1};

// What the error handler of a member is to do with an error: always 6, raise it again with the
// same number, source and description. The arguments are not looked at.
inline constexpr int32_t error_action_raise = 6;
int32_t ErrorAction(int32_t number, const std::string &source, const std::string &description,
                    const std::string &context, const com::Variant &parameters);
// Where an error ends in a member or routine: the error procedure is asked with the context
// "RECORDWRITE", and the error is raised again with its number, source and description.
[[noreturn]] void RaiseThroughErrorAction(const com::Error &error);

}  // namespace cdbserver
