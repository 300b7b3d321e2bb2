/*
 * Converts text between Windows-1252 bytes and UTF-8. Both directions return pure ASCII unchanged;
 * other text is taken one character at a time through its Unicode code point, with the code page
 * functions of com. Malformed UTF-8 does not stop the conversion: decode gives a question mark for
 * a bad byte and goes on with the next.
 */
#include "ado/text_codec.h"

#include <cstdint>

#include "com/code_page.h"

namespace ado {
namespace {

// Writes one to three bytes, which suffices for code points below 0x10000, such as those of
// Windows-1252. U+20AC gives E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the well-formed sequence at s[i], advancing i past it; a malformed one yields '?'
// for its first byte only.
char32_t decode(std::string_view s, size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    char32_t c = 0, min = 0;
    // C0 and C1 could only start overlong forms, and F5 upward would pass 0x10FFFF. The caller
    // handles ASCII itself, since a lead below 0x80 would end as '?' here.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, min = 0x10000;
    } else {
        ++i;
        return U'?';
    }
    // Checked before the loop reads s[i + k]. E2 82 at the end of the text gives '?' twice, once
    // for each byte.
    if (i + length > s.size()) {
        ++i;
        return U'?';
    }
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return U'?';
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range: E0 80 AF decodes to
    // 0x2F, below its minimum 0x800.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return U'?';
    }
    i += length;
    return c;
}

bool all_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

std::string Utf8FromWindows1252(std::string_view bytes) {
    if (all_ascii(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            append_utf8(out, com::unicode_of_1252(b));
        }
    }
    return out;
}

std::string Windows1252FromUtf8(std::string_view utf8) {
    if (all_ascii(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
        } else {
            out += com::byte_of_unicode(decode(utf8, i));
        }
    }
    return out;
}

}  // namespace ado
