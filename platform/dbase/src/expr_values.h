// How the expression language reads, compares and writes values: the dBASE rules for texts,
// numbers and dates, shared by the field readers, the operators and the functions.
#pragma once

#include <string_view>

namespace dbase::expr {

inline bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Three-way comparison of texts as dBASE's `=` and the order operators see them: only as many
// characters as the right side holds count, so "ABCD" = "AB" and anything = ""; a left side
// that ends before the right side does is smaller.
int compare_inexact(std::string_view left, std::string_view right) noexcept;

// `==`: the texts are equal when they are after the shorter one is padded with blanks, so the
// trailing blanks of a padded column do not count.
bool equal_exact(std::string_view left, std::string_view right) noexcept;

// The number a numeric column or VAL() reads: leading blanks, an optional sign, digits with an
// optional decimal point; reading stops at the first other character; no digits give 0.
double parse_number(std::string_view text) noexcept;

// STR(): `value` right-aligned in exactly `length` characters with `decimals` decimals, rounded
// half away from zero; fewer decimals when the number would not fit otherwise, and `length`
// asterisks when even its integer part does not fit.
void format_number(double value, int length, int decimals, char* out) noexcept;

// The Julian day number of a date text YYYYMMDD (its first eight characters); 0 for a blank,
// short or invalid date.
double julian_day(std::string_view date_text) noexcept;

// True for the logical column values T, t, Y and y.
bool logical_true(char flag) noexcept;

// Names of columns, functions and operator words match without regard to ASCII letter case.
bool same_name(std::string_view a, std::string_view b) noexcept;

// An ASCII letter in upper case; every other byte as it is.
inline char upper_ascii(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace dbase::expr
