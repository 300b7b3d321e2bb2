/*
 * Pins down the Basic text functions by example: cutting, searching, splitting, changing case and
 * comparing. Positions count from 1, and a search that finds nothing answers 0.
 */
#include <gtest/gtest.h>

#include "com/basic.h"
#include "error_expect.h"

namespace {

using com::Compare;

// A length or start past the end is cut to what is there, while a negative length or a start of 0
// raises error 5.
TEST(TextFunctions, PiecesOfATextByPosition) {
  EXPECT_EQ("ab", com::Left("abc", 2));
  EXPECT_EQ("abc", com::Left("abc", 9));
  EXPECT_EQ("bc", com::Right("abc", 2));
  EXPECT_EQ("abc", com::Right("abc", 9));
  EXPECT_EQ("bc", com::Mid("abc", 2));
  EXPECT_EQ("b", com::Mid("abc", 2, 1));
  EXPECT_EQ("", com::Mid("abc", 9));
  EXPECT_EQ(3, com::Len(std::string_view("a\0b", 3)));
  EXPECT_COM_ERROR(5, com::Left("abc", -1));
  EXPECT_COM_ERROR(5, com::Mid("abc", 0));
}

TEST(TextFunctions, SearchAndReplaceInEitherComparison) {
  EXPECT_EQ(2, com::InStr("abcb", "b"));
  // The search begins at 3, yet the answer counts from the start of the text.
  EXPECT_EQ(4, com::InStr(3, "abcb", "b"));
  EXPECT_EQ(0, com::InStr("abc", "B"));
  EXPECT_EQ(2, com::InStr("abc", "B", Compare::text));
  EXPECT_EQ(3, com::InStr(3, "abc", ""));
  EXPECT_EQ(0, com::InStr(5, "abc", "a"));
  EXPECT_EQ("axcx", com::Replace("abcb", "b", "x"));
  // The result begins at the start position: from 2 the text is "bcb", and one replacement makes
  // it "xcb".
  EXPECT_EQ("xcb", com::Replace("abcb", "b", "x", 2, 1));
  EXPECT_EQ("a-c-", com::Replace("aBcb", "b", "-", 1, -1, Compare::text));
}

TEST(TextFunctions, SplitKeepsEmptyPartsAndJoinPutsThemBack) {
  using Parts = std::vector<std::string>;
  EXPECT_EQ((Parts{"a", "", "b", ""}), com::Split("a,,b,", ","));
  // The limit counts parts, so the last one keeps the rest unsplit.
  EXPECT_EQ((Parts{"a", "b,c"}), com::Split("a,b,c", ",", 2));
  EXPECT_EQ((Parts{"aXbxc"}), com::Split("aXbxc", ""));
  EXPECT_EQ((Parts{"a", "b", "c"}), com::Split("aXbxc", "x", -1, Compare::text));
  EXPECT_TRUE(com::Split("", ",").empty());
  EXPECT_EQ("a,,b,", com::Join(com::Split("a,,b,", ","), ","));
  EXPECT_EQ("a b", com::Join({"a", "b"}));
}

TEST(TextFunctions, CaseAndBlanksInTheWindowsCodePage) {
  // The case pairs lie 0x20, 0x10 and 0x60 apart, so no fixed offset would do.
  EXPECT_EQ("ABC\xC9\x8A\x9F", com::UCase("abC\xE9\x9A\xFF"));
  EXPECT_EQ("abc\xE9\x9A\xFF\xD7", com::LCase("ABC\xC9\x8A\x9F\xD7"));
  EXPECT_EQ("\ta b\t", com::Trim("  \ta b\t  "));
  EXPECT_EQ("a  ", com::LTrim("  a  "));
  EXPECT_EQ("  a", com::RTrim("  a  "));
  EXPECT_EQ(0, com::StrComp("abc", "ABC", Compare::text));
  EXPECT_EQ(1, com::StrComp("abc", "ABC"));
  EXPECT_EQ(-1, com::StrComp("ab", "abc"));
}

}  // namespace
