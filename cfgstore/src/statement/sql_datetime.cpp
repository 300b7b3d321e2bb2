/*
 * Turns an SV_DATETIME into text and back, and into seconds since 1980 and back. Writing and
 * reading both walk a format string: word_at finds a word, and its table entry gives the number of
 * digits and the field that holds them. The formats are process-wide strings that
 * sv_datetime_setting replaces and format_of picks by kind. in_range checks a record before it is
 * written and after it is read. The seconds functions count whole days and use no format.
 */
#include "statement/sql_datetime.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The pointer to member lets one loop read or write any field, and lets year and yr share a field
// with different widths.
struct DateTimeWord {
    const char* name;
    int width;
    int16_t SV_DATETIME::*part;
};

constexpr DateTimeWord kDateTimeWords[] = {
    {"year", 4, &SV_DATETIME::year},  {"yr", 2, &SV_DATETIME::year},
    {"mo", 2, &SV_DATETIME::month},   {"dy", 2, &SV_DATETIME::day},
    {"hr", 2, &SV_DATETIME::hour},    {"mi", 2, &SV_DATETIME::minute},
    {"sc", 2, &SV_DATETIME::second},  {"mse", 3, &SV_DATETIME::millisecond},
};

// "year/mo/dy" and "hr:mi:sc" just fit. The start format "hr|mi|sc|mse" has four words and would
// be refused as a setting, so only a reset brings it back.
constexpr size_t kDateFormatMax = 10;
constexpr size_t kTimeFormatMax = 8;
constexpr int kFirstYear = 1980, kLastYear = 2097;

std::string g_date = "year|mo|dy";
std::string g_time = "hr|mi|sc|mse";
std::string g_both = "year|mo|dy|hr|mi|sc|mse";

// The word of the format at pos, or null.
const DateTimeWord* word_at(const std::string& format, size_t pos) {
    for (const DateTimeWord& word : kDateTimeWords)
        if (format.compare(pos, std::strlen(word.name), word.name) == 0) return &word;
    return nullptr;
}

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int month_days(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

bool in_range(const SV_DATETIME& v, int32_t kind) {
    if (kind != SV_DT_TIME) {
        // The month must be checked before the day, because month_days uses it as an index into
        // its table.
        if (v.month < 1 || v.month > 12) return false;
        if (v.day < 1 || v.day > month_days(v.year, v.month)) return false;
    }
    if (kind != SV_DT_DATE) {
        if (v.hour < 0 || v.hour >= 24 || v.minute < 0 || v.minute >= 60 || v.second < 0 ||
            v.second >= 60 || v.millisecond < 0 || v.millisecond > 999)
            return false;
    }
    return true;
}

const std::string& format_of(int32_t kind) {
    return kind == SV_DT_DATE ? g_date : kind == SV_DT_TIME ? g_time : g_both;
}

// Three words, each followed by at most one character that is not a letter.
bool valid_setting(const std::string& format) {
    size_t pos = 0;
    for (int words = 0; words < 3; ++words) {
        const DateTimeWord* word = word_at(format, pos);
        if (!word) return false;
        pos += std::strlen(word->name);
        // For "year/mo/dy" pos goes 4, 5, 7, 8, 10 and ends at the size. A second separator in a
        // row fails, since no word starts there.
        if (pos < format.size() && !std::isalpha(static_cast<unsigned char>(format[pos]))) ++pos;
    }
    return pos == format.size();
}

}  // namespace

int32_t sv_datetime_setting(const char* setting) {
    if (!setting || std::strlen(setting) < 5) return -1;
    std::string text(setting);
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string head = text.substr(0, 5);
    const std::string format = text.substr(5);
    if (!valid_setting(format)) return -1;
    if (head == "date ") {
        if (format.size() > kDateFormatMax) return -1;
        g_date = format;
    } else if (head == "time ") {
        if (format.size() > kTimeFormatMax) return -1;
        g_time = format;
    } else {
        return -1;
    }
    // This space takes up a character in the text, unlike the | that joins the two start formats.
    g_both = g_date + " " + g_time;
    return 0;
}

// The pointer leads into the shared string, so it must not be kept across a change or reset of the
// formats.
const char* sv_datetime_format(int32_t kind) { return format_of(kind).c_str(); }

void sv_datetime_reset_formats() {
    g_date = "year|mo|dy";
    g_time = "hr|mi|sc|mse";
    g_both = g_date + "|" + g_time;
}

int32_t sv_datetime_write(const SV_DATETIME& value, int32_t kind, char* out, size_t size) {
    if (!out || size == 0 || !in_range(value, kind)) return -1;
    const std::string& format = format_of(kind);
    size_t length = 0;
    for (size_t pos = 0; pos < format.size();) {
        if (const DateTimeWord* word = word_at(format, pos)) {
            // Keeps one byte for the terminator. With size 10 and "year-mo-dy" the day would need
            // 8 + 2 characters, so the text ends as "1999-01-" and the result is still 0.
            if (length + size_t(word->width) >= size) break;
            int number = value.*(word->part);
            number = word->width == 2 && word->part == &SV_DATETIME::year ? number % 100 : number % 10000;
            std::snprintf(out + length, size - length, "%0*d", word->width, number);
            length += size_t(word->width);
            pos += std::strlen(word->name);
        } else {
            if (format[pos] != '|') {
                if (length + 1 >= size) break;
                out[length++] = format[pos];
            }
            ++pos;
        }
    }
    out[length] = '\0';
    return 0;
}

int32_t sv_datetime_read(const char* text, int32_t kind, SV_DATETIME& value) {
    value = SV_DATETIME{};
    if (!text) return -1;
    const std::string& format = format_of(kind);
    const size_t length = std::strlen(text);
    size_t at = 0;
    for (size_t pos = 0; pos < format.size();) {
        if (const DateTimeWord* word = word_at(format, pos)) {
            int number = 0;
            for (int i = 0; i < word->width; ++i, ++at) {
                if (at >= length || !std::isdigit(static_cast<unsigned char>(text[at]))) return -1;
                number = number * 10 + (text[at] - '0');
            }
            // Two digits cover 1980 to 2079: 79 becomes 2079 and 80 becomes 1980.
            if (word->width == 2 && word->part == &SV_DATETIME::year)
                number += number < 80 ? 2000 : 1900;
            value.*(word->part) = int16_t(number);
            pos += std::strlen(word->name);
        } else {
            if (format[pos] != '|') {
                if (at >= length) return -1;
                // The separator's place is skipped without comparing the character found there.
                ++at;
            }
            ++pos;
        }
    }
    return in_range(value, kind) ? 0 : -1;
}

int32_t sv_datetime_from_seconds(uint32_t seconds, SV_DATETIME& value) {
    value = SV_DATETIME{};
    uint32_t days = seconds / 86400;
    const uint32_t rest = seconds % 86400;
    int year = kFirstYear;
    // Day numbers count from 0, so a year ends when days reaches its length. Day 59 of 1980 leaves
    // 28 after January, which is below 29 and gives February 29.
    while (days >= uint32_t(leap(year) ? 366 : 365)) {
        days -= leap(year) ? 366 : 365;
        if (++year > kLastYear) return -1;
    }
    int month = 1;
    while (days >= uint32_t(month_days(year, month))) days -= uint32_t(month_days(year, month++));
    value.year = int16_t(year);
    value.month = int16_t(month);
    value.day = int16_t(days + 1);
    value.hour = int16_t(rest / 3600);
    value.minute = int16_t(rest / 60 % 60);
    value.second = int16_t(rest % 60);
    return 0;
}

int32_t sv_datetime_to_seconds(const SV_DATETIME& value, uint32_t& seconds) {
    if (value.year < kFirstYear || value.year > kLastYear || !in_range(value, SV_DT_BOTH)) return -1;
    uint64_t days = 0;
    for (int year = kFirstYear; year < value.year; ++year) days += leap(year) ? 366 : 365;
    for (int month = 1; month < value.month; ++month) days += uint64_t(month_days(value.year, month));
    days += uint64_t(value.day - 1);
    // The last second of 2097 is 3723839999, so the sum fits 32 bits for the years let through
    // above.
    seconds = uint32_t(days * 86400 + uint64_t(value.hour) * 3600 + uint64_t(value.minute) * 60 +
                       uint64_t(value.second));
    return 0;
}
