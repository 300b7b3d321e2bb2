/*
 * Formats a text only when the argument kinds the caller declares cover what the format would
 * read. The format is first reduced to a string of kind letters, which must be a prefix of the
 * declared ones. If it is, the normal formatter runs; if not, the arguments are read by their
 * declared kinds and appended to the unexpanded format. The declared kinds must therefore describe
 * the real arguments, as nothing here can verify them.
 */
#include "format_checked.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "format.h"

namespace {

// The argument kinds that the formatter's conversions take, in order.
std::string kinds_taken(const char* p) {
    std::string kinds;
    while (*p) {
        if (*p++ != '%') continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        if (*p == '-' || *p == '+') ++p;
        if (*p == '0') ++p;
        if (*p == '*') {
            kinds += 'd';
            ++p;
        }
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                kinds += 'd';
                ++p;
            }
            while (*p >= '0' && *p <= '9') ++p;
        }
        if (*p == 'l') ++p;
        if (!*p) break;
        switch (*p++) {
            case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'c':
                kinds += 'd';
                break;
            case 's': kinds += 's'; break;
            case 'f': case 'e': case 'E': case 'g': case 'G': kinds += 'f'; break;
            default: break;
        }
    }
    return kinds;
}

// The format text followed by each argument after a blank.
int32_t plain_form(char* buffer, size_t size, const char* format, const char* kinds,
                   va_list args) {
    std::string text = format;
    for (const char* k = kinds; *k; ++k) {
        char one[64];
        text += ' ';
        switch (*k) {
            case 'd': format_snprintf(one, sizeof one, "%d", va_arg(args, int32_t)); break;
            case 'f': format_snprintf(one, sizeof one, "%g", va_arg(args, double)); break;
            default: {
                const char* s = va_arg(args, const char*);
                text += s ? s : "";
                continue;
            }
        }
        text += one;
    }
    // A text as long as size is refused too, since its terminator would not fit.
    if (text.size() >= size) {
        if (size) buffer[0] = '\0';
        return -1;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int32_t>(text.size());
}

}  // namespace

extern "C" {

// Surplus arguments are allowed: a format taking "d" matches kinds "ds", but one taking "ds" does
// not match "d".
int32_t format_matches(const char* format, const char* kinds) {
    if (!format || !kinds) return 0;
    const std::string taken = kinds_taken(format);
    return std::strncmp(taken.c_str(), kinds, taken.size()) == 0 &&
                   taken.size() <= std::strlen(kinds)
               ? 1
               : 0;
}

int32_t format_vchecked(char* buffer, size_t size, const char* format, const char* kinds,
                        va_list args) {
    if (!buffer || !format || !kinds || size == 0) return -1;
    try {
        return format_matches(format, kinds) ? format_vsnprintf(buffer, size, format, args)
                                             : plain_form(buffer, size, format, kinds, args);
    } catch (...) {
        // Buffer and size were checked above, so the first byte can be written.
        buffer[0] = '\0';
        return -1;
    }
}

int32_t format_checked(char* buffer, size_t size, const char* format, const char* kinds, ...) {
    va_list args;
    va_start(args, kinds);
    const int32_t n = format_vchecked(buffer, size, format, kinds, args);
    va_end(args);
    return n;
}

}  // extern "C"
