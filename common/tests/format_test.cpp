/*
 * Pins the output of a printf-like formatter, including the places where it departs from the C
 * library: three exponent digits, halves rounded away from zero, and its own rules for signs and
 * padding. Most tests are tables of expected text and a small function making the call, run by
 * expect_cases, which checks the text and the returned length. The last tests cover the size limit
 * and the form without one.
 */
#include "format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

using Formatter = int32_t (*)(char *, size_t);

// A call with variable arguments cannot be stored as data, so a row holds a lambda with format and
// arguments built in. It must capture nothing to convert to the plain function pointer.
struct FormatCase {
  const char *expected;
  Formatter run;
};

void expect_cases(const FormatCase *cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    char buffer[128];
    // The fill makes a missing terminator or an untouched buffer show up as a wrong text.
    memset(buffer, 'X', sizeof buffer);
    int32_t written = cases[i].run(buffer, sizeof buffer);
    EXPECT_STREQ(cases[i].expected, buffer) << "case " << i;
    EXPECT_EQ(static_cast<int32_t>(strlen(cases[i].expected)), written) << "case " << i;
  }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Formatter, IntegersTakeWidthPrecisionSignAndPadding) {
  // Zero padding goes after the sign, giving -0042, and a precision turns it off, so %08.3d pads
  // 005 with blanks. Unlike in C, a zero with precision 0 still prints 0. The plus flag has no
  // effect on %u, and %ld takes a 32-bit value.
  const FormatCase cases[] = {
      {"09:05:07", [](char *b, size_t n) { return format_snprintf(b, n, "%.2d:%.2d:%.2d", 9, 5, 7); }},
      {"  -42", [](char *b, size_t n) { return format_snprintf(b, n, "%5d", -42); }},
      {"-42  |", [](char *b, size_t n) { return format_snprintf(b, n, "%-5d|", -42); }},
      {"-0042", [](char *b, size_t n) { return format_snprintf(b, n, "%05d", -42); }},
      {"+42 42", [](char *b, size_t n) { return format_snprintf(b, n, "%+d %+u", 42, 42); }},
      {"     005", [](char *b, size_t n) { return format_snprintf(b, n, "%08.3d", 5); }},
      {"0 7", [](char *b, size_t n) { return format_snprintf(b, n, "%.0d %.0i", 0, 7); }},
      {"   7|007", [](char *b, size_t n) { return format_snprintf(b, n, "%*d|%.*d", 4, 7, 3, 7); }},
      {"-2147483648", [](char *b, size_t n) { return format_snprintf(b, n, "%ld", INT32_MIN); }},
      {"4294967295", [](char *b, size_t n) { return format_snprintf(b, n, "%u", -1); }},
  };
  expect_cases(cases, std::size(cases));
}

TEST(Formatter, UnsignedBasesAndCharacters) {
  const FormatCase cases[] = {
      {"ffffffff", [](char *b, size_t n) { return format_snprintf(b, n, "%x", -1); }},
      {"FF", [](char *b, size_t n) { return format_snprintf(b, n, "%X", 255); }},
      {"10", [](char *b, size_t n) { return format_snprintf(b, n, "%o", 8); }},
      {"00ff", [](char *b, size_t n) { return format_snprintf(b, n, "%04lx", 255); }},
      {"  A|B", [](char *b, size_t n) { return format_snprintf(b, n, "%3c|%c", 'A', 'B'); }},
  };
  expect_cases(cases, std::size(cases));
}

TEST(Formatter, TextsAreCutToThePrecisionAndPaddedWithThePadCharacter) {
  // The zero flag applies to texts too, so %06s gives 0000ab. A null pointer prints as (null).
  const FormatCase cases[] = {
      {"abc", [](char *b, size_t n) { return format_snprintf(b, n, "%.3s", "abcdef"); }},
      {"   abc", [](char *b, size_t n) { return format_snprintf(b, n, "%6s", "abc"); }},
      {"abc   |", [](char *b, size_t n) { return format_snprintf(b, n, "%-6s|", "abc"); }},
      {"0000ab", [](char *b, size_t n) { return format_snprintf(b, n, "%06s", "ab"); }},
      {"(null)", [](char *b, size_t n) { return format_snprintf(b, n, "%s", static_cast<const char *>(nullptr)); }},
  };
  expect_cases(cases, std::size(cases));
}

TEST(Formatter, ExponentFormHasThreeExponentDigits) {
  // Rounding can add a digit: 9.99 with one decimal becomes 10.0 and is written as 1.0e+001. The
  // plus flag is ignored in this form, although %+f honours it.
  const FormatCase cases[] = {
      {"0.000000e+000", [](char *b, size_t n) { return format_snprintf(b, n, "%e", 0.0); }},
      {"1.500000e+000", [](char *b, size_t n) { return format_snprintf(b, n, "%e", 1.5); }},
      {"2e+002", [](char *b, size_t n) { return format_snprintf(b, n, "%.0e", 150.0); }},
      {"1.234568E+004", [](char *b, size_t n) { return format_snprintf(b, n, "%E", 12345.678); }},
      {"-1.50e-004", [](char *b, size_t n) { return format_snprintf(b, n, "%.2e", -0.00015); }},
      {"1.0e+001", [](char *b, size_t n) { return format_snprintf(b, n, "%.1e", 9.99); }},
      {"1.0e+000", [](char *b, size_t n) { return format_snprintf(b, n, "%+.1e", 1.0); }},
      {"1.000000e+300", [](char *b, size_t n) { return format_snprintf(b, n, "%e", 1e300); }},
  };
  expect_cases(cases, std::size(cases));
}

TEST(Formatter, FixedFormRoundsByHalfAUnitAndPlacesAsANumber) {
  // Halves go up in size: 2.5 without decimals is 3, where the usual C library gives 2. As with
  // integers, an explicit precision turns zero padding off, so %010f starts with -0 but %010.1f is
  // filled with blanks.
  const FormatCase cases[] = {
      {"0.333333", [](char *b, size_t n) { return format_snprintf(b, n, "%f", 1.0 / 3.0); }},
      {"0.1", [](char *b, size_t n) { return format_snprintf(b, n, "%.1f", 0.05); }},
      {"3", [](char *b, size_t n) { return format_snprintf(b, n, "%.0f", 2.5); }},
      {"+1.000000", [](char *b, size_t n) { return format_snprintf(b, n, "%+f", 1.0); }},
      {"   -3.14|-3.14   |", [](char *b, size_t n) { return format_snprintf(b, n, "%8.2f|%-8.2f|", -3.14159, -3.14159); }},
      {"-03.500000|      -3.5", [](char *b, size_t n) { return format_snprintf(b, n, "%010f|%010.1f", -3.5, -3.5); }},
      {"100000000000000000000.000000", [](char *b, size_t n) { return format_snprintf(b, n, "%f", 1e20); }},
  };
  expect_cases(cases, std::size(cases));
}

TEST(Formatter, ShortestFormChoosesExponentOrFixedAndDropsTrailingZeros) {
  // The exponent form is chosen when the decimal exponent is below -4 or above the precision. With
  // the default of 6, 1234567 has exponent 6 and stays fixed, while 12345678 has 7 and changes
  // form. Likewise 100 stays fixed at precision 2 but not at 0. The precision counts decimals, not
  // significant digits as in C.
  const FormatCase cases[] = {
      {"123.456", [](char *b, size_t n) { return format_snprintf(b, n, "%g", 123.456); }},
      {"1234567", [](char *b, size_t n) { return format_snprintf(b, n, "%g", 1234567.0); }},
      {"1.234568e+007", [](char *b, size_t n) { return format_snprintf(b, n, "%g", 12345678.0); }},
      {"0.0001", [](char *b, size_t n) { return format_snprintf(b, n, "%g", 0.0001); }},
      {"1e-005", [](char *b, size_t n) { return format_snprintf(b, n, "%g", 0.00001); }},
      {"1E+010", [](char *b, size_t n) { return format_snprintf(b, n, "%G", 1e10); }},
      {"100 0 0 1e+002", [](char *b, size_t n) { return format_snprintf(b, n, "%.2g %g %.0g %.0g", 100.0, 0.0, 0.0, 100.0); }},
  };
  expect_cases(cases, std::size(cases));
}

TEST(Formatter, InfiniteAndNotANumberValuesHaveFixedTexts) {
  // Positive infinity carries its plus sign without the flag, and NaN has no sign even with it.
  // The width still applies.
  const FormatCase cases[] = {
      {"+INF", [](char *b, size_t n) { return format_snprintf(b, n, "%f", kInf); }},
      {"-INF", [](char *b, size_t n) { return format_snprintf(b, n, "%e", -kInf); }},
      {"NaN", [](char *b, size_t n) { return format_snprintf(b, n, "%+g", std::nan("")); }},
      {"  +INF", [](char *b, size_t n) { return format_snprintf(b, n, "%6G", kInf); }},
  };
  expect_cases(cases, std::size(cases));
}

TEST(Formatter, UnknownConversionsAreWrittenAsTheyStand) {
  // The percent sign and any flags, width or l already read are dropped, and the unknown letter is
  // written. Such a conversion takes no argument, so in the last row the 7 still reaches %d. A
  // format that ends inside a conversion writes nothing for it.
  const FormatCase cases[] = {
      {"y", [](char *b, size_t n) { return format_snprintf(b, n, "%y"); }},
      {"abc", [](char *b, size_t n) { return format_snprintf(b, n, "abc%"); }},
      {"abc", [](char *b, size_t n) { return format_snprintf(b, n, "abc%-05"); }},
      {"100%", [](char *b, size_t n) { return format_snprintf(b, n, "100%%"); }},
      {" d #x hd p y", [](char *b, size_t n) { return format_snprintf(b, n, "% d %#x %hd %p %5y"); }},
      {"y7", [](char *b, size_t n) { return format_snprintf(b, n, "%ly%d", 7); }},
  };
  expect_cases(cases, std::size(cases));
}

TEST(BoundedFormatter, RefusesAResultThatDoesNotFitAndWritesNothingPastTheBuffer) {
  char buffer[8];
  memset(buffer, 'X', sizeof buffer);
  // The size includes the terminator, so five characters just fit into 6.
  EXPECT_EQ(5, format_snprintf(buffer, 6, "%s", "abcde"));
  EXPECT_STREQ("abcde", buffer);

  memset(buffer, 'X', sizeof buffer);
  EXPECT_EQ(-1, format_snprintf(buffer, 5, "%s", "abcde"));
  EXPECT_EQ('\0', buffer[0]);
  // On refusal just the first byte is cleared; no part of the text stays behind, not even within
  // the allowed size.
  EXPECT_EQ(std::string(7, 'X'), std::string(buffer + 1, 7));

  memset(buffer, 'X', sizeof buffer);
  // With size 0 there is no room even for a terminator, so the first byte must stay as it was.
  EXPECT_EQ(-1, format_snprintf(buffer, 0, "x"));
  EXPECT_EQ('X', buffer[0]);

  // A huge precision or width must end in a refusal, not in a write beyond the eight bytes.
  EXPECT_EQ(-1, format_snprintf(buffer, sizeof buffer, "%.*f", 1000000, 1.0));
  EXPECT_EQ(-1, format_snprintf(buffer, sizeof buffer, "%*d", 1000000, 1));
  EXPECT_EQ(-1, format_snprintf(nullptr, sizeof buffer, "x"));
  EXPECT_EQ(-1, format_snprintf(buffer, sizeof buffer, nullptr));
}

TEST(Formatter, UnboundedFormAnswersTheLength) {
  char buffer[64];
  // "a=1 " has 4 characters and the exponent form 13, together 17.
  EXPECT_EQ(17, format_sprintf(buffer, "%s=%d %e", "a", 1, 1.0));
  EXPECT_STREQ("a=1 1.000000e+000", buffer);
}

}  // namespace
