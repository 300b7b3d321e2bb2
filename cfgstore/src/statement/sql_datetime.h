// The text form of DATE values: a date and time record written and read by the date, time and
// date-time formats, and seconds since 1980-01-01 00:00:00.
#pragma once

#include <cstddef>
#include <cstdint>

struct SV_DATETIME {
    int16_t hour = 0, minute = 0, second = 0, millisecond = 0;
    int16_t day = 0, month = 0, year = 0;
};

// Which format a text takes, and which parts are checked.
inline constexpr int32_t SV_DT_BOTH = 0;
inline constexpr int32_t SV_DT_TIME = 1;
inline constexpr int32_t SV_DT_DATE = 2;

// Sets the date or the time format from "date <format>" or "time <format>": three of the words
// year, yr, mo, dy, hr, mi, sc, mse, each followed by at most one character that is not a
// letter (date formats up to 10 characters, time formats up to 8); 0, or -1 for any other text.
int32_t sv_datetime_setting(const char* setting);
// The current format of a kind.
const char* sv_datetime_format(int32_t kind);
// Restores the formats of the start: "year|mo|dy", "hr|mi|sc|mse" and the two together.
void sv_datetime_reset_formats();

// Writes the record in the format of the kind into out (size bytes, terminator included); a
// word that does not fit ends the text there. 0, or -1 when a part of the kind is out of range.
int32_t sv_datetime_write(const SV_DATETIME& value, int32_t kind, char* out, size_t size);
// Reads a text in the format of the kind; 0, or -1 when it does not match or is out of range.
int32_t sv_datetime_read(const char* text, int32_t kind, SV_DATETIME& value);

// Seconds since 1980-01-01 00:00:00 and back, for the years 1980 to 2097 (millisecond 0).
int32_t sv_datetime_from_seconds(uint32_t seconds, SV_DATETIME& value);
int32_t sv_datetime_to_seconds(const SV_DATETIME& value, uint32_t& seconds);
