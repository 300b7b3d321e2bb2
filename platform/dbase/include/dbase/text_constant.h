// A caller's value as a text constant of the filter and key language, so that it stays a
// constant and never becomes part of the expression.
#pragma once

#include <optional>
#include <string>

namespace dbase {

// value between double quotes, or between single quotes when it holds a double quote; none
// when it holds both, which no text constant of the language can hold.
std::optional<std::string> text_constant(const std::string &value);

}  // namespace dbase
