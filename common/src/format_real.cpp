// Real-number conversions with the library's own digit generation: the exponent, fixed and
// shortest forms, and the texts of infinite and not-a-number values.
#include <cmath>
#include <cstdint>
#include <string>

#include "format_sink.h"

namespace qv::format {
namespace {

constexpr int32_t kDefaultPrecision = 6;
// A longer result could not be counted in the 32-bit length.
constexpr int32_t kMaxPrecision = INT32_MAX - 400;

int32_t precision_of(const Conversion &conv) {
  return conv.precision >= 0 ? conv.precision : kDefaultPrecision;
}

// Refuses a precision whose digits could never fit, before any text is built for it.
bool room_for(Sink &out, int32_t precision) {
  if (precision <= kMaxPrecision && out.fits(static_cast<size_t>(precision))) return true;
  out.refuse();
  return false;
}

// Infinite and not-a-number values, whatever the flags (format_special).
bool format_special(Sink &out, const Conversion &conv, double value) {
  if (!std::isinf(value) && !std::isnan(value)) return false;
  const char *text = std::isnan(value) ? "NaN" : (value > 0 ? "+INF" : "-INF");
  place_text(out, conv, text);
  return true;
}

// The power of ten of the leading digit of a non-negative value, 0 for zero (format_exp10);
// scaled receives the value brought into [1, 10).
int32_t format_exp10(double value, double &scaled) {
  int32_t exponent = 0;
  if (value != 0) {
    while (value >= 10) {
      value /= 10;
      ++exponent;
    }
    while (value < 1) {
      value *= 10;
      --exponent;
    }
  }
  scaled = value;
  return exponent;
}

// Half a unit of the last of precision fraction digits.
double half_unit(int32_t precision) {
  double half = 0.5;
  for (int32_t i = 0; i < precision && half != 0; ++i) half /= 10;
  return half;
}

char digit_char(int32_t digit) {
  if (digit < 0) digit = 0;
  if (digit > 9) digit = 9;
  return static_cast<char>('0' + digit);
}

// Fraction digits, each the integer part of the remaining fraction times 10.
void append_fraction(std::string &text, double fraction, int32_t precision) {
  for (int32_t i = 0; i < precision; ++i) {
    fraction *= 10;
    int32_t digit = static_cast<int32_t>(fraction);
    if (digit > 9) digit = 9;
    text += digit_char(digit);
    fraction -= digit;
  }
}

// Removes trailing fraction zeros and then a dot left last; a text without a dot keeps its
// zeros (they belong to the integer part).
void strip_trailing_zeros(std::string &text) {
  if (text.find('.') == std::string::npos) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
}

void exponent_text(Sink &out, const Conversion &conv, double value, int32_t precision, bool upper,
                   bool strip_zeros) {
  if (!room_for(out, precision)) return;
  std::string text;
  if (value < 0) {
    text += '-';
    value = -value;
  }
  double mantissa = 0;
  int32_t exponent = format_exp10(value, mantissa);
  mantissa += half_unit(precision);
  if (mantissa >= 10) {
    mantissa /= 10;
    ++exponent;
  }
  int32_t lead = static_cast<int32_t>(mantissa);
  text += digit_char(lead);
  text += '.';
  append_fraction(text, mantissa - lead, precision);
  if (strip_zeros) strip_trailing_zeros(text);
  text += upper ? 'E' : 'e';
  text += exponent < 0 ? '-' : '+';
  int32_t magnitude = exponent < 0 ? -exponent : exponent;
  text += digit_char(magnitude / 100 % 10);
  text += digit_char(magnitude / 10 % 10);
  text += digit_char(magnitude % 10);
  // Placed as a text: the precision counts fraction digits here, it does not cut.
  Conversion placing = conv;
  placing.precision = -1;
  place_text(out, placing, text);
}

void fixed_text(Sink &out, Conversion conv, double value, int32_t precision, bool strip_zeros) {
  if (!room_for(out, precision)) return;
  if (value < 0) {
    conv.sign = '-';
    value = -value;
  } else if (conv.flag == '+') {
    conv.sign = '+';
  }
  value += half_unit(precision);
  double power = 1;
  int32_t powers = 0;
  while (power * 10 <= value) {
    power *= 10;
    ++powers;
  }
  std::string text;
  for (int32_t i = 0; i <= powers; ++i) {
    int32_t digit = static_cast<int32_t>(value / power);
    if (digit > 9) digit = 9;
    if (digit > 0 && digit * power > value) --digit;
    text += digit_char(digit);
    value -= digit * power;
    power /= 10;
  }
  if (value < 0) value = 0;
  if (precision > 0) {
    text += '.';
    append_fraction(text, value, precision);
  }
  if (strip_zeros) strip_trailing_zeros(text);
  // The fraction digits already meet the precision; it asks for no leading zeros here.
  place_number(out, conv, text, 0);
}

}  // namespace

void format_e(Sink &out, const Conversion &conv, double value, bool upper, bool strip_zeros) {
  if (format_special(out, conv, value)) return;
  exponent_text(out, conv, value, precision_of(conv), upper, strip_zeros);
}

void format_f(Sink &out, const Conversion &conv, double value, bool strip_zeros) {
  if (format_special(out, conv, value)) return;
  fixed_text(out, conv, value, precision_of(conv), strip_zeros);
}

void format_g(Sink &out, const Conversion &conv, double value, bool upper) {
  if (format_special(out, conv, value)) return;
  int32_t precision = precision_of(conv);
  double scaled = 0;
  int32_t exponent = format_exp10(std::fabs(value), scaled);
  if (exponent < -4 || exponent > precision) {
    exponent_text(out, conv, value, precision, upper, true);
  } else {
    fixed_text(out, conv, value, precision, true);
  }
}

}  // namespace qv::format
