// Seconds since 1970 in 32 bits, and the local date and time.
#include <ctime>

#include "date_text.h"
#include "format.h"
#include "time_helpers.h"

namespace {

// Days before each month of a common year.
constexpr int64_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr const char *kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char *kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads the clock once, so the parts returned belong to the same instant. localtime_r fills the
// local struct rather than static storage shared between threads.
std::tm local_now() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts;
}

// A caller passes null for a part it does not want, and that part is skipped.
void store(int32_t *target, int32_t value) {
  if (target != nullptr) *target = value;
}

}  // namespace

namespace qv::time_text {

int32_t time_text(char *buffer, int32_t hour, int32_t minute, int32_t second) {
  return format_snprintf(buffer, QV_TIME_STRING_SIZE, "%.2d:%.2d:%.2d", hour, minute, second);
}

// Weekday counts from 0 for Sunday and month from 0 for January, as std::tm does, whereas
// utc_seconds_from counts months from 1. A value outside the name tables gives an empty string and
// -1.
int32_t date_text(char *buffer, int32_t weekday, int32_t day, int32_t month, int32_t year) {
  if (weekday < 0 || weekday > 6 || month < 0 || month > 11) {
    buffer[0] = '\0';
    return -1;
  }
  return format_snprintf(buffer, QV_DATE_STRING_SIZE, "%s %s %2d %4d", kWeekdays[weekday], kMonths[month], day, year);
}

}  // namespace qv::time_text

extern "C" {

int32_t utc_seconds_from(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
  // Computed in 64 bits, so that dates past the 32-bit range are refused instead of wrapping.
  int64_t y = static_cast<int64_t>(year) - 1900;
  // From 1970 to 2038 each fourth year is a leap year, 2000 included, so the plain test year % 4
  // is enough below.
  if (y < 70 || y > 138 || month < 1 || month > 12) return -1;
  int64_t days_before = kDaysBeforeMonth[month - 1] + ((month > 2 && year % 4 == 0) ? 1 : 0);
  // (y - 1) / 4 counts the leap days before this year and is already 17 for 1970; the 18 removes
  // these and the one-based day. 1 January 1970 gives 0 + 17 + 0 + 1 - 18 = 0, and 1 March 1972
  // gives 730 + 17 + 60 + 1 - 18 = 790.
  int64_t day_number = (y - 70) * 365 + (y - 1) / 4 + days_before + day - 18;
  int64_t seconds = ((day_number * 24 + hour) * 60 + minute) * 60 + second;
  // The year 2038 passes the check above, but its seconds fit only up to 19 January, 03:14:07.
  if (seconds < 0 || seconds > INT32_MAX) return -1;
  return static_cast<int32_t>(seconds);
}

// On failure -1 is both returned and stored.
int32_t utc_seconds_now(int32_t *seconds) {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  int32_t result = -1;
  if (gmtime_r(&now, &parts) != nullptr) {
    result = utc_seconds_from(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                              parts.tm_sec);
  }
  store(seconds, result);
  return result;
}

void local_time_hms(int32_t *hour, int32_t *minute, int32_t *second) {
  std::tm parts = local_now();
  store(hour, parts.tm_hour);
  store(minute, parts.tm_min);
  store(second, parts.tm_sec);
}

void local_date_parts(int32_t *weekday, int32_t *day, int32_t *month, int32_t *year) {
  std::tm parts = local_now();
  store(weekday, parts.tm_wday);
  store(day, parts.tm_mday);
  store(month, parts.tm_mon);
  store(year, parts.tm_year + 1900);
}

int32_t time_string(char *buffer) {
  int32_t hour = 0, minute = 0, second = 0;
  local_time_hms(&hour, &minute, &second);
  return qv::time_text::time_text(buffer, hour, minute, second);
}

int32_t date_string(char *buffer) {
  int32_t weekday = 0, day = 0, month = 0, year = 0;
  local_date_parts(&weekday, &day, &month, &year);
  return qv::time_text::date_text(buffer, weekday, day, month, year);
}

}  // extern "C"
