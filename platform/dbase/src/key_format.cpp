/*
 * Turns numbers and dates into fixed-length index keys and back, and orders two keys by the key
 * type of their tag. An encoded nonzero number starts with a nonzero digit, so compare_numbers can
 * decide from the sign, then the exponent byte, then the packed digits, without decoding. Date
 * keys are stored lowest byte first and would not sort as bytes, so compare_keys decodes them
 * before comparing. The encoders fill the whole key length, which the caller's buffer must hold.
 */
#include "key_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dbase {
namespace {

constexpr int kExponentBias = 0x34;
constexpr int kDigits = 20;
constexpr unsigned char kNegative = 0x80;

int digit(const char* key, int i) {
    auto byte = static_cast<unsigned char>(key[2 + i / 2]);
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

bool all_zero_digits(const char* key) {
    for (int i = 2; i < kNumericKeyLength; ++i)
        if (key[i] != 0) return false;
    return true;
}

int sign_of(const char* key) {
    // Zero is told by its digits alone, so the exponent and sign bytes of a zero key do not affect
    // its order.
    if (all_zero_digits(key)) return 0;
    return (static_cast<unsigned char>(key[1]) & kNegative) ? -1 : 1;
}

int compare_numbers(const char* a, const char* b) {
    int sa = sign_of(a), sb = sign_of(b);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    int magnitude = static_cast<unsigned char>(a[0]) - static_cast<unsigned char>(b[0]);
    if (magnitude == 0) magnitude = std::memcmp(a + 2, b + 2, kNumericKeyLength - 2);
    // Among negative numbers the larger magnitude comes first: -5 and -3 share an exponent byte,
    // the digits 0x50 and 0x30 compare positive, and the negation puts -5 before -3.
    return sa > 0 ? magnitude : -magnitude;
}

int compare_doubles(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

void encode_number(double value, char* out) {
    std::memset(out, 0, kNumericKeyLength);
    out[0] = static_cast<char>(kExponentBias);
    if (!std::isfinite(value) || value == 0) return;
    // Fifteen significant digits are what a double holds exactly enough to order by.
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    char digits[kDigits] = {};
    int count = 0;
    for (const char* p = text; *p != 'e' && count < kDigits; ++p)
        if (*p >= '0' && *p <= '9') digits[count++] = static_cast<char>(*p - '0');
    while (count > 1 && digits[count - 1] == 0) --count;
    // The point moves before the first digit, hence the added 1: -123.45 prints as
    // 1.23450000000000e+02, keeps five digits, gets exponent 3, and its key begins 37 94 12 34 50
    // in hex.
    int exponent = std::atoi(std::strchr(text, 'e') + 1) + 1;
    out[0] = static_cast<char>(kExponentBias + exponent);
    out[1] = static_cast<char>((count << 2) | (value < 0 ? kNegative : 0));
    for (int i = 0; i < count; ++i) {
        auto& byte = reinterpret_cast<unsigned char&>(out[2 + i / 2]);
        byte = static_cast<unsigned char>(byte | (i % 2 == 0 ? digits[i] << 4 : digits[i]));
    }
}

double decode_number(const char* key) {
    int sign = sign_of(key);
    if (sign == 0) return 0;
    double value = 0;
    for (int i = 0; i < kDigits; ++i) value = value * 10 + digit(key, i);
    // All 20 digits were read as one integer, so the point moves back: for 123.45 by 0x37 - 0x34 -
    // 20 = -17 places.
    int exponent = static_cast<unsigned char>(key[0]) - kExponentBias - kDigits;
    return sign * value * std::pow(10.0, exponent);
}

void encode_date(double julian_day, char* out) {
    uint64_t bits = 0;
    std::memcpy(&bits, &julian_day, sizeof bits);
    for (int i = 0; i < kDateKeyLength; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

double decode_date(const char* key) {
    uint64_t bits = 0;
    for (int i = 0; i < kDateKeyLength; ++i)
        bits |= uint64_t{static_cast<unsigned char>(key[i])} << (8 * i);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int compare_keys(const Tag4& tag, const char* a, const char* b, int length) {
    int order;
    switch (tag.key_type) {
        case 'N': order = compare_numbers(a, b); break;
        case 'D': order = compare_doubles(decode_date(a), decode_date(b)); break;
        default: order = std::memcmp(a, b, static_cast<size_t>(length)); break;
    }
    return tag.descending ? -order : order;
}

}  // namespace dbase
