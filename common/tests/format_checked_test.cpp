/*
 * Checks formatting guarded by a list of argument kinds, d for a number and s for a text.
 * format_matches compares the conversions with that list; where they disagree, format_checked
 * writes the format unchanged and appends the arguments after blanks.
 */
#include "format_checked.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatChecked, FormatsMatchingTextsAndPrintsOthersPlainly) {
    // Using fewer conversions than arguments still counts as a match, and the surplus is dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"Database error %d: %s", "Database error -340: dup"},
        {"%5d|%-5.2s|", " -340|du   |"},
        {"only the number %d", "only the number -340"},
        {"no conversions, 100%%", "no conversions, 100%"},
        {"%s first", "%s first -340 dup"},      // text where the number comes
        {"%d %s %s", "%d %s %s -340 dup"},      // more than given
        {"%*d", "%*d -340 dup"},                // a star width takes an argument too
        {"%f", "%f -340 dup"},
    };
    for (const auto& [format, want] : cases) {
        char buf[64];
        EXPECT_EQ(format_checked(buf, sizeof buf, format, "ds", -340, "dup"),
                  static_cast<int32_t>(std::string(want).size()))
            << format;
        EXPECT_STREQ(buf, want) << format;
    }
}

TEST(FormatChecked, RefusesAResultThatDoesNotFit) {
    char buf[8] = "x";
    EXPECT_EQ(format_checked(buf, sizeof buf, "%s", "s", "far too long"), -1);
    EXPECT_STREQ(buf, "");
    // The plain form is bounded as well: "%d %d %d 1" needs ten characters and the buffer holds
    // seven.
    EXPECT_EQ(format_checked(buf, sizeof buf, "%d %d %d", "d", 1), -1);
    EXPECT_STREQ(buf, "");
}

TEST(FormatChecked, MatchesKindsOfEveryConversion) {
    // A star takes a number of its own, so "%.*s" needs "ds". The unknown %q takes nothing, which
    // leaves the text for %s.
    const std::tuple<const char*, const char*, int32_t> cases[] = {
        {"%i %u %o %x %X %c", "dddddd", 1}, {"%e %E %g %G", "ffff", 1},
        {"%.*s", "ds", 1},                  {"%ld", "d", 1},
        {"%q %s", "s", 1},                  {"%", "", 1},
        {"%s", "d", 0},                     {"%d", "", 0},
    };
    for (const auto& [format, kinds, want] : cases)
        EXPECT_EQ(format_matches(format, kinds), want) << format << " / " << kinds;
}

}  // namespace
