// Stepping through double-byte text and changing its letter case without splitting a pair.
#include "language.h"
#include "qvfs/fs.h"

namespace {

// Lead-byte ranges differ by code page: 0xA5 starts a pair in 936 but not in 932, where 0xA0 to
// 0xDF fall between the two ranges. A code page not listed has no lead bytes, so its text is
// stepped one byte at a time.
bool lead_in(int32_t cp, unsigned char b) {
    switch (cp) {
        case 932:
            return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        case 936:
        case 949:
        case 950:
            return b >= 0x81 && b <= 0xFE;
        default:
            return false;
    }
}

bool is_lead(const char* p) {
    return lead_in(qvfs::ansi_codepage(), static_cast<unsigned char>(*p));
}

// Changes the text in place and returns the same pointer. In double-byte text both bytes of a pair
// are stepped over, because a trail byte can have the value of an ASCII letter.
template <char (*Change)(char)>
char* change_case(char* text) {
    if (text == nullptr) return nullptr;
    const bool skip_pairs = codepage_double_byte() != 0;
    for (char* p = text; *p != '\0'; ++p) {
        if (skip_pairs && is_lead(p)) {
            // A lead byte with no trail byte ends the walk here; stepping over it would carry p
            // past the terminator.
            if (p[1] == '\0') break;
            ++p;
        } else {
            *p = Change(*p);
        }
    }
    return text;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

extern "C" int32_t dbcs_is_lead(const char* byte) {
    return byte != nullptr && is_lead(byte) ? 1 : 0;
}

extern "C" int32_t dbcs_char_len(const char* character) {
    return character != nullptr && is_lead(character) && character[1] != '\0' ? 2 : 1;
}

// Expects pos on a character boundary. A byte in the lead range just before pos must then be a
// trail byte, so the step is two.
extern "C" const char* dbcs_prev_char(const char* start, const char* pos) {
    if (start == nullptr || pos == nullptr || pos <= start) return start;
    const long at = pos - start;  // index arithmetic: never form a pointer before start
    if (is_lead(start + at - 1)) return at >= 2 ? pos - 2 : start;
    // Otherwise the lead-range bytes before that last byte decide. An odd run leaves one lead
    // unpaired, which owns the last byte: 'a' 0x81 'A' has a run of 1 and steps back two. With
    // 0x81 0x81 'A' the run is 2, those bytes pair with each other, and the step is one.
    long run = 0;
    for (long i = at - 2; i >= 0 && is_lead(start + i); --i) ++run;
    return run % 2 == 1 ? pos - 2 : pos - 1;
}

extern "C" int32_t dbcs_prev_len(const char* start, const char* pos) {
    if (start == nullptr || pos == nullptr || pos <= start) return 0;
    return static_cast<int32_t>(pos - dbcs_prev_char(start, pos));
}

extern "C" char* str_upper_dbcs(char* text) { return change_case<upper>(text); }

extern "C" char* str_lower_dbcs(char* text) { return change_case<lower>(text); }
