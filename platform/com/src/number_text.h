// Numbers written as text, as Basic reads and prints them.
#pragma once

#include <string>
#include <string_view>

namespace com {

enum class NumberText { ok, none, overflow };

// A whole text that is a number, blanks (spaces, tabs) around it allowed: decimal with optional
// sign, fraction and exponent (E or D), or "&H" hexadecimal and "&O" octal.
NumberText parse_number(std::string_view text, double &value);

// The longest number at the start of text once blanks, tabs and line feeds are taken out.
NumberText parse_number_prefix(std::string_view text, double &value);

// A number with at most digits significant digits (15 for a Double, 7 for a Single), in
// exponent form "1E+20" from 10^digits up and below 0.0001... as Basic prints.
std::string format_number(double value, int digits);

// A Date as m/d/yyyy and h:mm:ss AM/PM, leaving out a date of 0 or a time of midnight.
std::string format_date(double days);

}  // namespace com
