/* Time helpers: seconds since 1970 in 32 bits, local date and time texts, and the user's date
 * and time separators. */
#ifndef QV_COMMON_TIME_HELPERS_H
#define QV_COMMON_TIME_HELPERS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Room that time_string ("hh:mm:ss") and date_string ("Www Mmm dd yyyy") need, terminator
 * included. */
#define QV_TIME_STRING_SIZE 9
#define QV_DATE_STRING_SIZE 16

/* Seconds since 1970-01-01 00:00:00 UTC. */

/* The current UTC time in seconds, also stored through seconds when it is not null; -1 outside
 * 1970-01-01 00:00:00 to 2038-01-19 03:14:07. */
int32_t utc_seconds_now(int32_t *seconds);
/* The seconds of a UTC date and time (month 1-12); -1 for a month outside 1..12 or a result
 * outside 1970-01-01 00:00:00 to 2038-01-19 03:14:07. */
int32_t utc_seconds_from(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);

/* Local date and time; null addresses are skipped. */

/* The local time of day. */
void local_time_hms(int32_t *hour, int32_t *minute, int32_t *second);
/* The local date: weekday (0 Sunday), day of month, month (0 January), year (e.g. 2026). */
void local_date_parts(int32_t *weekday, int32_t *day, int32_t *month, int32_t *year);
/* Writes the local time as "09:05:07" into buffer (QV_TIME_STRING_SIZE bytes); the length. */
int32_t time_string(char *buffer);
/* Writes the local date as "Wed Dec  5 2026" into buffer (QV_DATE_STRING_SIZE bytes); the
 * length, -1 when the year does not fit. */
int32_t date_string(char *buffer);

/* International settings. */

/* Puts the user's time separator in separators[0] and date separator in separators[1];
 * answers the date order (0 month-day-year, 1 day-month-year, 2 year-month-day). Read once
 * per process from the user settings (defaults ':', '-' and 0 when there are none); settings
 * that exist but cannot be read print a notice, answer the values kept so far (no separators
 * and order 0 before the first success) and are tried again on the next call. */
int32_t intl_settings(char *separators);

#ifdef __cplusplus
}
#endif

#endif
