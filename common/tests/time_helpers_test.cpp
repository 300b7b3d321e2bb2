/*
 * These tests check the conversion of UTC dates to 32-bit seconds and the fixed-width date and
 * time texts. Fixed inputs cover the limits and the layout, while the clock-based functions are
 * compared with the C library's own readings.
 */
#include "time_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "../src/date_text.h"

namespace {

// The result -1 means refusal. The largest accepted moment is 2147483647, and one second more is
// refused instead of wrapping round; moments before 1970 are refused as well.
TEST(UtcSeconds, CountsFrom1970AndRefusesWhat32BitsCannotHold) {
  const struct {
    int32_t year, month, day, hour, minute, second;
    int32_t expected;
  } cases[] = {
      {1970, 1, 1, 0, 0, 0, 0},
      {2000, 3, 1, 12, 0, 0, 951912000},
      {2000, 2, 29, 0, 0, 0, 951782400},  // leap day, before the extra day counts
      {2024, 12, 31, 23, 59, 59, 1735689599},
      {2038, 1, 19, 3, 14, 7, 2147483647},
      {2038, 1, 19, 3, 14, 8, -1},
      {2038, 12, 31, 0, 0, 0, -1},
      {1969, 12, 31, 0, 0, 0, -1},
      {2039, 1, 1, 0, 0, 0, -1},
      {2000, 13, 1, 0, 0, 0, -1},
      {2000, 0, 1, 0, 0, 0, -1},
      {1970, 1, 1, 0, 0, -1, -1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.expected, utc_seconds_from(c.year, c.month, c.day, c.hour, c.minute, c.second))
        << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute << ':' << c.second;
  }
}

// Readings taken before and after bracket the result, because the second may change between the
// calls.
TEST(UtcSeconds, NowIsTheSystemClockAndIsStoredThroughTheArgument) {
  int64_t before = std::time(nullptr);
  int32_t stored = 0;
  int32_t now = utc_seconds_now(&stored);
  int64_t after = std::time(nullptr);
  EXPECT_EQ(now, stored);
  EXPECT_LE(before, now);
  EXPECT_GE(after, now);
  EXPECT_LE(before, utc_seconds_now(nullptr));
}

// Weekday and month count from 0, the day from 1. The weekday is written as given and not worked
// out from the date. The width is fixed at 3 + 1 + 3 + 1 + 2 + 1 + 4 = 15, which a six-digit year
// would break.
TEST(DateText, WritesNamesAndPadsTheDay) {
  char buffer[QV_DATE_STRING_SIZE];
  EXPECT_EQ(15, qv::time_text::date_text(buffer, 3, 5, 11, 2026));
  EXPECT_STREQ("Wed Dec  5 2026", buffer);
  EXPECT_EQ(15, qv::time_text::date_text(buffer, 0, 31, 0, 1999));
  EXPECT_STREQ("Sun Jan 31 1999", buffer);
  EXPECT_EQ(-1, qv::time_text::date_text(buffer, 7, 1, 0, 2000));
  EXPECT_EQ(-1, qv::time_text::date_text(buffer, 0, 1, 12, 2000));
  EXPECT_EQ(-1, qv::time_text::date_text(buffer, 0, 1, 0, 100000));
}

TEST(TimeText, WritesTwoDigitsEach) {
  char buffer[QV_TIME_STRING_SIZE];
  EXPECT_EQ(8, qv::time_text::time_text(buffer, 9, 5, 7));
  EXPECT_STREQ("09:05:07", buffer);
}

TEST(LocalTime, TextsAgreeWithTheLocalClock) {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  int32_t weekday = -1, day = -1, month = -1, year = -1;
  local_date_parts(&weekday, &day, &month, &year);
  // tm_year counts from 1900, while the month stays zero-based on both sides.
  EXPECT_EQ(parts.tm_year + 1900, year);
  EXPECT_EQ(parts.tm_mon, month);

  char date[QV_DATE_STRING_SIZE];
  ASSERT_EQ(15, date_string(date));
  char expected[32];
  // %e pads a one-digit day with a space, as date_text does.
  std::strftime(expected, sizeof expected, "%a %b %e %Y", &parts);
  EXPECT_STREQ(expected, date);

  char time_text[QV_TIME_STRING_SIZE];
  ASSERT_EQ(8, time_string(time_text));
  EXPECT_EQ(':', time_text[2]);
  EXPECT_EQ(':', time_text[5]);
  int32_t hour = -1;
  // Parts that are not wanted may be passed as null.
  local_time_hms(&hour, nullptr, nullptr);
  EXPECT_TRUE(hour >= 0 && hour < 24);
}

}  // namespace
