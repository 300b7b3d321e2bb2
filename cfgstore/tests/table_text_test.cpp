/*
 * Tests the text helpers of the table code as plain functions, without opening a table: padded
 * numbers, components of index expressions, and file paths with their length limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "table/table_text.h"

TEST(TableText, ZeroPadNumberKeepsTheLowDigits) {
    struct Case {
        int64_t value;
        int32_t digits;
        const char* text;
    };
    // Digits are cut from the left, so 123456 in 4 gives "3456". A negative value gives zeros, and
    // a width of 0 gives an empty string.
    const Case cases[] = {{42, 5, "00042"}, {0, 3, "000"}, {123456, 4, "3456"},
                          {-7, 3, "000"},   {7, 0, ""},    {2147483647, 10, "2147483647"}};
    for (const Case& c : cases) {
        char out[16];
        zero_pad_number(out, c.value, c.digits);
        EXPECT_STREQ(out, c.text) << c.value << " in " << c.digits;
    }
}

TEST(TableText, ExpressionComponentsCompareWithoutCaseAndWhole) {
    EXPECT_EQ(expr_has_component("DOMAIN+GROUP+NAME", "group"), 1);
    EXPECT_EQ(expr_has_component("DOMAIN+GROUP+NAME", "NAME"), 1);
    EXPECT_EQ(expr_has_component("DOMAIN+GROUP+NAME", "DOMAIN"), 1);
    // A component must match from one plus sign to the next, so the start of NAME is not enough.
    EXPECT_EQ(expr_has_component("DOMAIN+GROUP+NAME", "NAM"), 0);
    EXPECT_EQ(expr_has_component("DOMAIN+GROUPS", "GROUP"), 0);
    EXPECT_EQ(expr_has_component("ROWID", "ROWID"), 1);
}

TEST(TableText, TablePathIsBuiltInTheDirectory) {
    char path[CDB_PATH_SIZE];
    ASSERT_EQ(cdb_build_path(path, "/tmp/app", "points", "cdb"), 0);
    // The slashes of the directory come out as backslashes, the separator that also joins the file
    // name.
    EXPECT_STREQ(path, "\\tmp\\app\\points.cdb");
}

TEST(TableText, PathOverItsBufferIsRefusedNotCut) {
    char path[CDB_PATH_SIZE];
    const std::string directory = "/tmp/" + std::string(116, 'd');  // 121 characters
    EXPECT_EQ(cdb_build_path(path, directory.c_str(), "t", "cdb"), 0);  // 127 with "\t.cdb"
    // One character more makes 121 + 1 + 2 + 4 = 128, which leaves no room for the terminator. The
    // output is emptied so that no cut path can be used.
    EXPECT_EQ(cdb_build_path(path, directory.c_str(), "tt", "cdb"), -1);
    EXPECT_STREQ(path, "");
}
