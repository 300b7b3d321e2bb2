/*
 * Converts between the evaluator's value types and reads numbers from text. The as_ functions
 * choose by the value's type and pass strings on to the text readers. Those stop at the first
 * character that does not fit and report no error, so text without a number gives 0. Integers that
 * do not fit 32 bits are held at the nearest limit.
 */
#include "expr_numbers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace qv::expr {
namespace {

int digit_value(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Larger than any base in use, so it ends the digit loop, at the terminator too.
    return 99;
}

// strtol with a 32-bit long: the accumulated magnitude saturates, the sign applies last.
int32_t read_integer(const char* text, int base) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (std::isspace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    if (base == 0) {
        // The prefix counts only with a hexadecimal digit after it; "0x" alone falls to base 8 and
        // reads as 0.
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit_value(p[2]) < 16) {
            base = 16;
            p += 2;
        } else {
            // A leading zero means octal, so "010" is 8.
            base = p[0] == '0' ? 8 : 10;
        }
    }
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t magnitude = 0;
    for (; digit_value(*p) < base; ++p) {
        magnitude = magnitude * base + digit_value(*p);
        // Clamping at each digit keeps the next multiplication well inside 64 bits, however long
        // the text. "3000000000" ends at 2147483647, while a negative number may reach 2147483648
        // before its sign is applied.
        if (magnitude > limit) magnitude = limit;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

int32_t c_integer(const char* text) { return read_integer(text, 0); }

int32_t decimal_integer(const char* text) { return read_integer(text, 10); }

// Only the decimal form: the C library would also take hexadecimal reals, "inf" and "nan".
double decimal_real(const char* text) {
    const char* p = text;
    auto digits = [&p] {
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    };
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '+' || *p == '-') ++p;
    digits();
    if (*p == '.') {
        ++p;
        digits();
    }
    if (*p == 'e' || *p == 'E') {
        const char* mantissa_end = p++;
        if (*p == '+' || *p == '-') ++p;
        if (std::isdigit(static_cast<unsigned char>(*p)))
            digits();
        else
            p = mantissa_end;
    }
    return std::strtod(std::string(text, p).c_str(), nullptr);
}

// Converting a double outside the int32_t range is undefined in C++, so NaN and both limits are
// dealt with before the cast. The cast drops the fraction: -2.9 gives -2.
int32_t truncate_to_long(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t as_long(const EXPR_VALUE& value) {
    switch (value.type) {
        case EXPR_LONG: return value.v.l;
        case EXPR_DOUBLE: return truncate_to_long(value.v.d);
        case EXPR_STRING: return c_integer(value.v.s);
        default: return 0;
    }
}

// Strings are read in base 10 here but with C prefixes in as_long, so "0x10" is 0 as a logical and
// 16 as a long. A double is truncated first, so 0.5 counts as 0.
int32_t as_logical(const EXPR_VALUE& value) {
    return value.type == EXPR_STRING ? decimal_integer(value.v.s) : as_long(value);
}

double as_double(const EXPR_VALUE& value) {
    switch (value.type) {
        case EXPR_LONG: return value.v.l;
        case EXPR_DOUBLE: return value.v.d;
        case EXPR_STRING: return decimal_real(value.v.s);
        default: return 0.0;
    }
}

// %g keeps six significant digits, so 1234567.0 becomes "1.23457e+06". A value that is no number
// or string gives an empty text.
std::string as_text(const EXPR_VALUE& value) {
    char buf[64];
    switch (value.type) {
        case EXPR_LONG: std::snprintf(buf, sizeof buf, "%d", value.v.l); return buf;
        case EXPR_DOUBLE: std::snprintf(buf, sizeof buf, "%g", value.v.d); return buf;
        case EXPR_STRING: return value.v.s;
        default: return {};
    }
}

}  // namespace qv::expr
