// The local date and time texts, made from given parts so that every day of a month can be
// shown without waiting for it.
#pragma once

#include <cstdint>

namespace qv::time_text {

// "hh:mm:ss" into buffer of QV_TIME_STRING_SIZE bytes; the length or -1.
int32_t time_text(char *buffer, int32_t hour, int32_t minute, int32_t second);
// "Www Mmm dd yyyy" (weekday 0 Sunday, month 0 January) into buffer of QV_DATE_STRING_SIZE
// bytes; the length, or -1 for parts out of range or a year that does not fit.
int32_t date_text(char *buffer, int32_t weekday, int32_t day, int32_t month, int32_t year);

}  // namespace qv::time_text
