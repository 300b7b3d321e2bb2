/*
 * Checks the date and time texts, their conversion to and from seconds, and the pool that hands
 * out row buffers. The date tests go through a fixture whose helper turns a refused write into the
 * word "refused", so a good value and a refusal can be compared in the same way. Formats are
 * settings of the whole process, which is why the fixture puts the defaults back after each of its
 * tests. The pool keeps its blocks between calls too, so its test frees them before it starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "statement/sql_datetime.h"
#include "statement/sql_row_pool.h"

namespace {

class DateTexts : public ::testing::Test {
protected:
    void TearDown() override { sv_datetime_reset_formats(); }
    // A size above 32 would let the writer run past the local buffer. Text that still reads
    // "unchanged" means the call answered 0 without writing.
    static std::string write(const SV_DATETIME& value, int32_t kind, size_t size = 32) {
        char text[32] = "unchanged";
        return sv_datetime_write(value, kind, text, size) == 0 ? text : "refused";
    }
};

SV_DATETIME at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
               int millisecond = 0) {
    SV_DATETIME value;
    value.year = int16_t(year), value.month = int16_t(month), value.day = int16_t(day);
    value.hour = int16_t(hour), value.minute = int16_t(minute), value.second = int16_t(second);
    value.millisecond = int16_t(millisecond);
    return value;
}

}  // namespace

TEST_F(DateTexts, DefaultFormatsFillADateColumn) {
    const SV_DATETIME value = at(2024, 2, 29, 23, 5, 9, 7);
    EXPECT_EQ(write(value, SV_DT_BOTH), "20240229230509007");
    EXPECT_EQ(write(value, SV_DT_DATE), "20240229");
    EXPECT_EQ(write(value, SV_DT_TIME), "230509007");
    // A word that does not fit ends the text there.
    EXPECT_EQ(write(value, SV_DT_BOTH, 11), "2024022923");
    SV_DATETIME back;
    ASSERT_EQ(sv_datetime_read("20240229230509007", SV_DT_BOTH, back), 0);
    EXPECT_EQ(write(back, SV_DT_BOTH), "20240229230509007");
}

TEST_F(DateTexts, DaysAndHoursOutOfRangeAreRefused) {
    // The leap day cases cover the whole rule: 2024 divides by 4, 2023 does not, 1900 divides by
    // 100 but not by 400, and 2000 divides by 400.
    const struct {
        SV_DATETIME value;
        int32_t kind;
        bool valid;
    } cases[] = {
        {at(2024, 2, 29), SV_DT_DATE, true},   {at(2023, 2, 29), SV_DT_DATE, false},
        {at(1900, 2, 29), SV_DT_DATE, false},  {at(2000, 2, 29), SV_DT_DATE, true},
        {at(2024, 4, 31), SV_DT_DATE, false},  {at(2024, 13, 1), SV_DT_DATE, false},
        {at(2024, 1, 0), SV_DT_DATE, false},   {at(2024, 1, 1, 24), SV_DT_TIME, false},
        {at(2024, 1, 1, 0, 60), SV_DT_BOTH, false}, {at(2024, 1, 1, 0, 0, 0, 1000), SV_DT_TIME, false},
        {at(0, 0, 0, 23, 59, 59, 999), SV_DT_TIME, true},  // a time alone needs no date
    };
    for (const auto& c : cases) EXPECT_EQ(write(c.value, c.kind) != "refused", c.valid);
    SV_DATETIME value;
    EXPECT_EQ(sv_datetime_read("20230229", SV_DT_DATE, value), -1);
    EXPECT_EQ(sv_datetime_read("2023022", SV_DT_DATE, value), -1);
    EXPECT_EQ(sv_datetime_read("2023a228", SV_DT_DATE, value), -1);
}

TEST_F(DateTexts, SettingsChangeTheFormats) {
    ASSERT_EQ(sv_datetime_setting("DATE mo/dy/yr"), 0);
    ASSERT_EQ(sv_datetime_setting("time hr:mi:sc"), 0);
    EXPECT_STREQ(sv_datetime_format(SV_DT_BOTH), "mo/dy/yr hr:mi:sc");
    EXPECT_EQ(write(at(2024, 7, 4, 8, 30, 0), SV_DT_BOTH), "07/04/24 08:30:00");
    SV_DATETIME value;
    // Two-digit years turn at 80: 79 is read as 2079 and 80 as 1980.
    ASSERT_EQ(sv_datetime_read("12/31/79", SV_DT_DATE, value), 0);
    EXPECT_EQ(value.year, 2079);
    ASSERT_EQ(sv_datetime_read("01/01/80", SV_DT_DATE, value), 0);
    EXPECT_EQ(value.year, 1980);
    for (const char* refused : {"date mo/dy", "date mo//dy/yr", "date mo/dy/xx",
                                "date year-mo-dy-", "time hr:mi:sc:mse", "week mo/dy/yr", "date"})
        EXPECT_EQ(sv_datetime_setting(refused), -1) << refused;
    // A refused setting must leave the format accepted before it in force.
    EXPECT_STREQ(sv_datetime_format(SV_DT_DATE), "mo/dy/yr");
}

TEST_F(DateTexts, SecondsSince1980CoverTheYears1980To2097) {
    SV_DATETIME value;
    ASSERT_EQ(sv_datetime_from_seconds(0, value), 0);
    EXPECT_EQ(write(value, SV_DT_BOTH), "19800101000000000");
    uint32_t seconds = 1;
    // The 118 years have 43100 days, so the last second is 3723839999, which fits in 32 bits only
    // without a sign.
    ASSERT_EQ(sv_datetime_to_seconds(at(2097, 12, 31, 23, 59, 59), seconds), 0);
    ASSERT_EQ(sv_datetime_from_seconds(seconds, value), 0);
    EXPECT_EQ(write(value, SV_DT_BOTH), "20971231235959000");
    EXPECT_EQ(sv_datetime_from_seconds(seconds + 1, value), -1);
    EXPECT_EQ(sv_datetime_to_seconds(at(2098, 1, 1), seconds), -1);
    EXPECT_EQ(sv_datetime_to_seconds(at(1979, 12, 31), seconds), -1);
    ASSERT_EQ(sv_datetime_to_seconds(at(2000, 3, 1), seconds), 0);
    EXPECT_EQ(seconds, 636336000u);  // 7305 days of 1980 to 1999, then 60 days of 2000
}

TEST(RowPool, BlocksServeRoundedRequestsAndRefuseTheLargest) {
    sv_pool_free();
    char* first = sv_pool_take(5);
    char* second = sv_pool_take(1);
    ASSERT_NE(first, nullptr);
    // Five bytes are rounded up to eight, so the second piece starts there and not at offset 5.
    EXPECT_EQ(second, first + 8);
    char* own = sv_pool_take(SV_POOL_BLOCK + 1);
    ASSERT_NE(own, nullptr);
    // The offset is that of the last byte of the oversized piece, so the pool has to know its real
    // length.
    EXPECT_TRUE(sv_pool_holds(own + SV_POOL_BLOCK));
    EXPECT_EQ(sv_pool_take(SV_POOL_REFUSED), nullptr);
    EXPECT_NE(sv_pool_take(SV_POOL_REFUSED - 1), nullptr);
    sv_pool_empty();
    EXPECT_EQ(sv_pool_take(16), first);  // the blocks stay for reuse
    sv_pool_free();
    EXPECT_FALSE(sv_pool_holds(first));
    // Sizes are reckoned in 64 bits: 2^31 - 1 rows of a 255-character column do not wrap.
    EXPECT_EQ(sv_row_buffer_size(255, 10, 2147483647), 256ull * 2147483647ull);
}
