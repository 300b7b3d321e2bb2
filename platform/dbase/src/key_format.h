// Keys as the index file stores them: character keys as their bytes, numeric keys as 12-byte
// packed decimals (exponent byte, sign and digit count, 20 digits), date keys as the Julian day
// number in an 8-byte little-endian double.
#pragma once

#include "engine.h"

namespace dbase {

inline constexpr int kNumericKeyLength = 12;
inline constexpr int kDateKeyLength = 8;

void encode_number(double value, char* out);
double decode_number(const char* key);
void encode_date(double julian_day, char* out);
double decode_date(const char* key);
// Order of two keys of a tag (negative, 0, positive) over `length` bytes of a character key
// (a shorter length compares a prefix), or over the whole key of a numeric or date key.
// Descending tags answer the reverse order.
int compare_keys(const Tag4& tag, const char* a, const char* b, int length);

}  // namespace dbase
