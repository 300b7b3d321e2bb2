// Numbers the creating operations read from texts and the instance-number arithmetic they do,
// which is Basic's Long arithmetic: a result beyond 32 bits is refused with error 6, never
// wrapped round into a number another instance has.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace templatelib {

// The number a count text begins with: leading blanks and tabs skipped, an optional sign, then
// digits with at most one decimal point; 0 when the text does not begin so ("abc", "", "-").
double LeadingNumber(std::string_view text);

// The number an instance text of a qualified name stands for: a text of an optional sign and
// digits with at most one decimal point and nothing else; nothing for any other text, which is
// a key.
std::optional<double> InstanceTextNumber(std::string_view text);

// A number rounded to a Long, half to the even neighbour; 6 beyond 32 bits.
int32_t RoundedLong(double number);

// The result of instance-number arithmetic done in 64 bits, as a Long; 6 beyond 32 bits.
int32_t CheckedLong(int64_t value);

}  // namespace templatelib
