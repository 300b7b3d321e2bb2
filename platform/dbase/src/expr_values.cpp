/*
 * Holds the value rules that the nodes and the lexer share: how texts compare, how stored numbers,
 * dates and flags are read, and how a number is written into a fixed width. Reading is forgiving,
 * in that unusable input gives 0 or false and not an error. Writing goes from to_decimal through
 * Decimal::round_to to write_fixed, with format_number retrying at fewer decimals until the result
 * fits.
 */
#include "expr_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace dbase::expr {

int compare_inexact(std::string_view left, std::string_view right) noexcept {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Bytes are compared unsigned, so characters above 127 sort after the ASCII letters
        // whether or not char is signed.
        const auto l = static_cast<unsigned char>(left[i]);
        const auto r = static_cast<unsigned char>(right[i]);
        if (l != r) return l < r ? -1 : 1;
    }
    // A left side that runs out first is less, but a longer left side counts as equal: "ABC"
    // against "AB" gives 0, and "AB" against "ABC" gives -1.
    return left.size() < right.size() ? -1 : 0;
}

bool equal_exact(std::string_view left, std::string_view right) noexcept {
    const std::string_view shorter = left.size() < right.size() ? left : right;
    const std::string_view longer = left.size() < right.size() ? right : left;
    if (longer.substr(0, shorter.size()) != shorter) return false;
    // What the longer text has beyond the shorter must be blanks: "AB" equals "AB  " but not "AB
    // C".
    return longer.find_first_not_of(' ', shorter.size()) == std::string_view::npos;
}

double parse_number(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    // The sign is handled here because from_chars accepts no plus sign.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const std::size_t start = i;
    bool digits = false;
    while (i < text.size() && is_digit(text[i])) digits = true, ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) digits = true, ++i;
    }
    // A blank field, a lone sign or a lone point has no digits and reads as 0. Text after the
    // number is ignored, so "12A" gives 12.
    if (!digits) return 0;
    double value = 0;
    std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
    return negative ? -value : value;
}

namespace {

// A finite non-negative number as 15 significant decimal digits and the count of them that
// stand before the decimal point (which may be 0 or negative for small numbers).
struct Decimal {
    char digits[16];
    int count = 15;
    // The value is 0.DIGITS times ten to the power `point`: 123.45 has digits 12345... and point
    // 3, while 0.05 has digits 5... and point -1.
    int point = 0;

    // Places outside the stored digits read as zero, which supplies both the zeros after the point
    // in 0.05 and those after the last kept digit.
    char at(int i) const noexcept { return i < 0 || i >= count ? '0' : digits[i]; }

    // Rounds half away from zero so that `decimals` digits follow the point.
    void round_to(int decimals) noexcept {
        const int keep = point + decimals;
        if (keep >= count) return;
        // The first digit lies more than one place beyond the last wanted decimal, so the value
        // rounds to zero: 0.004 to one decimal has point -2 and keep -1.
        if (keep < 0) {
            count = 0;
            return;
        }
        const bool up = digits[keep] >= '5';
        count = keep;
        for (int i = keep - 1; up && i >= 0; --i) {
            if (digits[i] != '9') {
                ++digits[i];
                return;
            }
            digits[i] = '0';
        }
        if (up) {  // carried out of the first digit: 99.6 became 100
            std::memmove(digits + 1, digits, static_cast<std::size_t>(count));
            digits[0] = '1';
            ++count;
            ++point;
        }
    }

    bool zero() const noexcept {
        for (int i = 0; i < count; ++i)
            if (digits[i] != '0') return false;
        return true;
    }
};

Decimal to_decimal(double magnitude) noexcept {
    char text[32];
    // Fifteen digits also absorb binary noise: 1.005 is stored slightly low but comes out as
    // 1.00500000000000, so rounding to two decimals gives 1.01. The value must be finite, as the
    // code below relies on this layout.
    const auto result = std::to_chars(text, text + sizeof text, magnitude,
                                      std::chars_format::scientific, 14);
    Decimal d;
    d.digits[0] = text[0];
    std::memcpy(d.digits + 1, text + 2, 14);  // "d.dddddddddddddde+XX"
    int exponent = 0;
    const char* e = std::find(text, result.ptr, 'e') + 1;
    if (*e == '+') ++e;
    std::from_chars(e, result.ptr, exponent);
    d.point = exponent + 1;
    return d;
}

// Writes `d` with `decimals` decimals right-aligned into `length` characters; false when it
// does not fit.
bool write_fixed(const Decimal& d, bool negative, int length, int decimals, char* out) noexcept {
    const int integer_digits = std::max(d.point, 1);
    // Tested after rounding, so that -0.04 with one decimal prints as 0.0 without a minus.
    const bool minus = negative && !d.zero();
    const int needed = (minus ? 1 : 0) + integer_digits + (decimals > 0 ? decimals + 1 : 0);
    if (needed > length) return false;
    char* p = out;
    std::memset(p, ' ', static_cast<std::size_t>(length - needed));
    p += length - needed;
    if (minus) *p++ = '-';
    for (int i = d.point - integer_digits; i < d.point; ++i) *p++ = d.at(i);
    if (decimals > 0) {
        *p++ = '.';
        for (int i = d.point; i < d.point + decimals; ++i) *p++ = d.at(i);
    }
    return true;
}

}  // namespace

void format_number(double value, int length, int decimals, char* out) noexcept {
    if (std::isfinite(value)) {
        const Decimal exact = to_decimal(std::fabs(value));
        // Decimals are given up one at a time: 1234.567 in 6 characters with 2 decimals needs 7,
        // so it becomes 1234.6. Each try rounds the exact digits afresh, since rounding twice
        // could turn 0.446 into 0.5. No terminating NUL is written.
        for (int places = decimals; places >= 0; --places) {
            Decimal rounded = exact;
            rounded.round_to(places);
            if (write_fixed(rounded, value < 0, length, places, out)) return;
        }
    }
    std::memset(out, '*', static_cast<std::size_t>(length));
}

double julian_day(std::string_view date_text) noexcept {
    if (date_text.size() < 8) return 0;
    int part[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    std::size_t pos = 0;
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < widths[k]; ++i, ++pos) {
            if (!is_digit(date_text[pos])) return 0;
            part[k] = part[k] * 10 + (date_text[pos] - '0');
        }
    }
    const int year = part[0], month = part[1], day = part[2];
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February is allowed 29 days here, and the leap year test below then refuses the 29th in
    // other years.
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) return 0;
    // Fliegel and Van Flandern's conversion of a Gregorian date.
    const int a = (14 - month) / 12;
    // Years are counted from March, which puts the leap day last. For 20000101, a is 1, y is 6799
    // and m is 10, and the result is 2451545.
    const int y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

bool logical_true(char flag) noexcept {
    // Any other character, a blank included, is false.
    return flag == 'T' || flag == 't' || flag == 'Y' || flag == 'y';
}

bool same_name(std::string_view a, std::string_view b) noexcept {
    // Lengths must agree, so a name never matches a mere beginning of another.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
    return true;
}

}  // namespace dbase::expr
