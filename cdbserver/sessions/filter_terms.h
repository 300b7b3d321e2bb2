// Conditions of the dBASE filter language that the server writes into a record path's filter,
// where a value of the caller's must stay a constant and never become part of the expression.
#pragma once

#include <optional>
#include <string>

namespace cdbserver {

// The condition that field equals value: field "=" value between double quotes, or between
// single quotes when it holds a double quote. None when it holds both, which no text constant
// of the language can hold. Note that "=" compares only as many characters as the constant
// holds, so the condition admits every value that begins with value.
std::optional<std::string> FieldEqualsTerm(const std::string &field, const std::string &value);

// The condition that field equals value exactly, although "=" compares as many characters as
// value holds: (field "=" value " .AND. " field "<" value "!"), each constant quoted as above.
// None when value holds both quotes.
std::optional<std::string> FieldExactlyTerm(const std::string &field, const std::string &value);

// A filter that admits what both kept and term admit: term alone when kept is blank.
std::string NarrowFilter(const std::string &kept, const std::string &term);

}  // namespace cdbserver
