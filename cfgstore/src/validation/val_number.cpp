// Numbers of number columns and tag-value columns, in the base that the column's flags give,
// and the length limits of text constants.
#include "validation/val_number.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "model/model.h"
#include "qvcfg_valmod.h"

namespace {

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* skip_space(const char* p) {
    while (is_space(*p)) ++p;
    return p;
}

int digit_value(char c, int base) {
    int value = -1;
    if (is_digit(c)) value = c - '0';
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    return value < base ? value : -1;
}

// The digits of the base from p on, without a sign, up to the first other character; p is left
// behind them. A value too large for 64 bits stays at the largest one.
uint64_t read_digits(const char*& p, int base) {
    uint64_t value = 0;
    for (int d; (d = digit_value(*p, base)) >= 0; ++p) {
        const uint64_t next = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        value = next / static_cast<uint64_t>(base) == value ? next : UINT64_MAX;
    }
    return value;
}

// The number that a decimal text begins with (a limit), 0 when it begins with none. Read
// without the locale, so that a program's locale never changes what a limit means.
double read_decimal(const char* text) {
    const char* p = skip_space(text);
    if (*p == '+') ++p;
    double value = 0;
    std::from_chars(p, p + std::strlen(p), value);
    return value;
}

// The end of a decimal number at p: optional sign, digits, optional point and digits, optional
// upper-case E with optional sign and digits; null when no digit comes before the exponent.
const char* decimal_end(const char* p) {
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    for (; is_digit(*p); ++p) digits = true;
    if (*p == '.')
        for (++p; is_digit(*p); ++p) digits = true;
    if (!digits) return nullptr;
    if (*p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        while (is_digit(*p)) ++p;
    }
    return p;
}

template <typename Number>
int32_t range_code(const QVCFG_FLD* column, Number value, Number low, Number high) {
    if ((column->flags & FLD_RANGE) == 0) return VNOERR;
    if (value < low) return VLOW;
    if (value > high) return VHI;
    return VNOERR;
}

const char* limit(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

int32_t val_number(const QVCFG_FLD* column, const char* value) {
    const char* p = skip_space(value);
    const int base = (column->flags & FLD_HEX) != 0 ? 16 : (column->flags & FLD_OCTAL) != 0 ? 8 : 10;
    if (base != 10) {
        const uint64_t number = read_digits(p, base);
        if (*skip_space(p) != '\0') return VBADNUM;
        const char* low = skip_space(limit(column->low));
        const char* high = skip_space(limit(column->high));
        return range_code(column, number, read_digits(low, base), read_digits(high, base));
    }
    const char* end = decimal_end(p);
    if (end == nullptr || *skip_space(end) != '\0') return VBADNUM;
    double number = 0;
    std::from_chars(*p == '+' ? p + 1 : p, end, number);
    return range_code(column, number, read_decimal(limit(column->low)), read_decimal(limit(column->high)));
}

int32_t val_text_length(const QVCFG_FLD* column, const char* value) {
    const long long low = std::strtoll(limit(column->low), nullptr, 10);
    const long long high = std::strtoll(limit(column->high), nullptr, 10);
    if (low == 0 && high == 0) return VNOERR;
    const long long length = value[0] != '\0' ? static_cast<long long>(std::strlen(value)) - 1 : 0;
    if (length < low) return VSTRLOW;
    if (length > high) return VSTRHI;
    return VNOERR;
}
