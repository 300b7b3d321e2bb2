// Format scanning, integer conversions and the placing of converted texts.
#include "format.h"

#include <climits>
#include <cstring>
#include <new>

#include "format_sink.h"

namespace qv::format {
namespace {

constexpr char kDigits[] = "0123456789abcdef";

// Clamping after each digit keeps the next step within 64 bits while the cursor still passes all
// the digits. Without a digit the answer is 0, so "%.f" has precision 0.
int32_t saturating_digits(const char *&cursor) {
  int64_t value = 0;
  while (*cursor >= '0' && *cursor <= '9') {
    value = value * 10 + (*cursor++ - '0');
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

// A width or precision given as '*' comes from the next integer argument; a negative one
// counts as none.
int32_t star_argument(va_list &args) {
  int32_t value = va_arg(args, int32_t);
  // Unlike in standard C, a negative width does not also ask for left-justifying.
  return value < 0 ? -1 : value;
}

// Digits of an unsigned value, most significant first (format_utoa).
std::string_view utoa(uint32_t value, uint32_t base, bool upper, char (&text)[33]) {
  char *end = text + sizeof text;
  char *p = end;
  // The test comes last so that 0 still yields one digit.
  do {
    char c = kDigits[value % base];
    *--p = (upper && c >= 'a') ? static_cast<char>(c - 'a' + 'A') : c;
    value /= base;
  } while (value != 0);
  return std::string_view(p, static_cast<size_t>(end - p));
}

// One integer conversion (format_int): the argument is read as 32 bits, signed or not.
void format_int(Sink &out, Conversion conv, char conversion, int32_t argument) {
  uint32_t base = 10;
  if (conversion == 'o') base = 8;
  if (conversion == 'x' || conversion == 'X') base = 16;
  uint32_t magnitude = static_cast<uint32_t>(argument);
  if (conversion == 'd' || conversion == 'i') {
    if (argument < 0) {
      magnitude = 0u - magnitude;  // defined for INT32_MIN as well
      conv.sign = '-';
    } else if (conv.flag == '+') {
      conv.sign = '+';
    }
  }
  // The value 0 with precision 0 prints "0", where standard C prints nothing.
  if (conv.precision == 0) conv.precision = 1;
  char text[33];
  std::string_view digits = utoa(magnitude, base, conversion == 'X', text);
  place_number(out, conv, digits, conv.precision > 0 ? static_cast<size_t>(conv.precision) : 0);
}

void format_text(Sink &out, const Conversion &conv, const char *text) {
  // A null text is written as "(null)" instead of being read.
  if (text == nullptr) text = "(null)";
  // With a precision at most that many bytes are looked at, so such a text needs no terminator.
  size_t length = conv.precision >= 0 ? strnlen(text, static_cast<size_t>(conv.precision)) : strlen(text);
  place_text(out, conv, std::string_view(text, length));
}

// Reads each conversion in a fixed order: one flag, a zero, width, precision, an l, the letter.
// Characters out of that order are not skipped: in "%+-5d" the minus is taken for the letter.
// kinds_taken in format_checked.cpp walks the same syntax, so a change here needs one there.
int32_t format_all(char *buffer, size_t size, const char *format, va_list args_in) {
  if (buffer == nullptr || format == nullptr) return -1;
  Sink out(buffer, size);
  va_list args;
  // The copy leaves the caller's list where it was. It also has the true va_list type: where that
  // is an array, a parameter decays to a pointer and could not bind to the reference star_argument
  // takes.
  va_copy(args, args_in);
  const char *p = format;
  while (*p != '\0') {
    char c = *p++;
    if (c != '%') {
      out.put(c);
      continue;
    }
    if (*p == '%') {
      out.put(*p++);
      continue;
    }
    Conversion conv;
    if (*p == '-' || *p == '+') conv.flag = *p++;
    if (*p == '0') {
      conv.pad = '0';
      ++p;
    }
    if (*p == '*') {
      ++p;
      conv.width = star_argument(args);
    } else if (*p >= '0' && *p <= '9') {
      conv.width = saturating_digits(p);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        ++p;
        conv.precision = star_argument(args);
      } else {
        conv.precision = saturating_digits(p);
      }
    }
    if (*p == 'l') ++p;  // integers are 32 bits either way
    char conversion = *p;
    // A format that ends inside a conversion stops here, so "abc%5" gives "abc".
    if (conversion == '\0') break;
    ++p;
    switch (conversion) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        format_int(out, conv, conversion, va_arg(args, int32_t));
        break;
      case 'c': {
        char one = static_cast<char>(va_arg(args, int32_t));
        // Precision 0 drops the character but keeps the padding.
        size_t length = conv.precision == 0 ? 0 : 1;
        place_text(out, conv, std::string_view(&one, length));
        break;
      }
      case 's':
        format_text(out, conv, va_arg(args, const char *));
        break;
      case 'f':
        format_f(out, conv, va_arg(args, double), false);
        break;
      case 'e': case 'E':
        // With precision 0 the stripping removes the bare dot, so 5 gives "5e+000" and not
        // "5.e+000".
        format_e(out, conv, va_arg(args, double), conversion == 'E', conv.precision == 0);
        break;
      case 'g': case 'G':
        format_g(out, conv, va_arg(args, double), conversion == 'G');
        break;
      // An unknown letter is written itself and takes no argument.
      default:
        out.put(conversion);
        break;
    }
  }
  va_end(args);
  return out.finish();
}

// Building the text of a real number can run out of memory; the exception is caught here so that
// it does not leave through the C functions below.
int32_t format_guarded(char *buffer, size_t size, const char *format, va_list args) {
  try {
    return format_all(buffer, size, format, args);
  } catch (const std::bad_alloc &) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return -1;
  }
}

}  // namespace

int32_t Sink::finish() {
  if (!ok_ || used_ > INT32_MAX) {
    if (size_ > 0) buffer_[0] = '\0';
    return -1;
  }
  // There is room for the terminator because fits() always holds one place back.
  buffer_[used_] = '\0';
  return static_cast<int32_t>(used_);
}

void place_number(Sink &out, const Conversion &conv, std::string_view digits, size_t min_digits) {
  size_t zeros = min_digits > digits.size() ? min_digits - digits.size() : 0;
  char pad = conv.precision >= 0 ? ' ' : conv.pad;
  size_t length = (conv.sign != 0 ? 1 : 0) + zeros + digits.size();
  size_t fill = conv.width > 0 && static_cast<size_t>(conv.width) > length ? conv.width - length : 0;
  bool left = conv.flag == '-';
  bool sign_written = false;
  if (!left) {
    // A zero pad goes between sign and digits, a blank pad before the sign: -42 in width 6 gives
    // "-00042" or "   -42".
    if (pad == '0' && conv.sign != 0) {
      out.put(conv.sign);
      sign_written = true;
    }
    out.repeat(pad, fill);
  }
  if (conv.sign != 0 && !sign_written) out.put(conv.sign);
  out.repeat('0', zeros);
  out.write(digits);
  if (left) out.repeat(' ', fill);
}

// The pad character is also used after the text: "%-05s" with "ab" gives "ab000".
void place_text(Sink &out, const Conversion &conv, std::string_view text) {
  size_t fill = conv.width > 0 && static_cast<size_t>(conv.width) > text.size() ? conv.width - text.size() : 0;
  bool left = conv.flag == '-';
  if (!left) out.repeat(conv.pad, fill);
  out.write(text);
  if (left) out.repeat(conv.pad, fill);
}

}  // namespace qv::format

extern "C" {

int32_t format_vsnprintf(char *buffer, size_t size, const char *format, va_list args) {
  return qv::format::format_guarded(buffer, size, format, args);
}

int32_t format_snprintf(char *buffer, size_t size, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int32_t written = qv::format::format_guarded(buffer, size, format, args);
  va_end(args);
  return written;
}

int32_t format_vsprintf(char *buffer, const char *format, va_list args) {
  // SIZE_MAX switches the size check off in practice; the caller must provide room for the whole
  // text and its terminator.
  return qv::format::format_guarded(buffer, SIZE_MAX, format, args);
}

int32_t format_sprintf(char *buffer, const char *format, ...) {
  va_list args;
  va_start(args, format);
  int32_t written = qv::format::format_guarded(buffer, SIZE_MAX, format, args);
  va_end(args);
  return written;
}

}  // extern "C"
