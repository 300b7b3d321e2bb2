// Output side of the formatter: a buffer that refuses, rather than cuts, a result that does not
// fit, and the placing of one converted text with its sign, zeros and padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv::format {

class Sink {
 public:
  // size counts the terminator; a size of 0 can hold nothing.
  Sink(char *buffer, size_t size) : buffer_(buffer), size_(size), ok_(size > 0) {}

  void put(char c) {
    if (!fits(1)) {
      ok_ = false;
      return;
    }
    buffer_[used_++] = c;
  }
  void write(std::string_view text) {
    if (!fits(text.size())) {
      ok_ = false;
      return;
    }
    for (char c : text) buffer_[used_++] = c;
  }
  void repeat(char c, size_t count) {
    if (!fits(count)) {
      ok_ = false;
      return;
    }
    for (size_t i = 0; i < count; ++i) buffer_[used_++] = c;
  }
  // Whether count more characters still fit (always false once something was refused).
  bool fits(size_t count) const { return ok_ && size_ - 1 - used_ >= count; }
  void refuse() { ok_ = false; }
  // Terminates the buffer; answers the length, or -1 (empty buffer) when anything was refused.
  int32_t finish();

 private:
  char *buffer_;
  size_t size_;
  size_t used_ = 0;
  bool ok_;
};

// The state of one conversion that placing needs.
struct Conversion {
  int32_t width = -1;      // -1: none
  int32_t precision = -1;  // -1: none
  char pad = ' ';          // '0' or ' '
  char flag = ' ';         // '-' left-justify, '+' show a plus sign, else ' '
  char sign = 0;           // sign still to be written, 0 none
};

// Places digits as a number: sign, leading zeros up to min_digits, padding to the width.
// A precision turns the zero pad into spaces; padding after a left-justified number is spaces.
void place_number(Sink &out, const Conversion &conv, std::string_view digits, size_t min_digits);
// Places a text: padding (the pad character, before or after it) to the width.
void place_text(Sink &out, const Conversion &conv, std::string_view text);

// Real conversions; conv.precision -1 means the default of 6.
void format_e(Sink &out, const Conversion &conv, double value, bool upper, bool strip_zeros);
void format_f(Sink &out, const Conversion &conv, double value, bool strip_zeros);
void format_g(Sink &out, const Conversion &conv, double value, bool upper);

}  // namespace qv::format
