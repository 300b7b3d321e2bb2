/*
 * These tests pin the string and path helpers to exact bytes and return values. Buffers are
 * prefilled with 'X' so that a missing terminator or a write past the given size shows up, and the
 * in-place helpers are also checked for the pointer they return.
 */
#include "str_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(StrAppend, CopiesOnlyWhatTheBufferHoldsAndTerminatesOnlyWhenShorter) {
  char buffer[12];
  memset(buffer, 'X', sizeof buffer);
  strcpy(buffer, "abc");
  str_append(buffer, "12345", 6);
  EXPECT_EQ("abc123XX", std::string(buffer, 8));  // full: no terminator written

  // The size is the whole buffer's, not the room left: 3 characters held plus 5 added make 8,
  // below 10, so the text fits with its terminator.
  memset(buffer, 'X', sizeof buffer);
  strcpy(buffer, "abc");
  EXPECT_EQ(buffer, str_append(buffer, "12345", 10));
  EXPECT_STREQ("abc12345", buffer);

  memset(buffer, 'X', sizeof buffer);
  strcpy(buffer, "abc");
  str_append(buffer, "12", 6);
  EXPECT_STREQ("abc12", buffer);  // exactly one short of the size: terminated
}

TEST(StrAppend, AFullUnterminatedBufferIsNotReadPastItsSize) {
  char buffer[8];
  memset(buffer, 'X', sizeof buffer);
  memcpy(buffer, "abcd", 4);  // unterminated within the first 4 bytes
  str_append(buffer, "zz", 4);
  EXPECT_EQ("abcdXXXX", std::string(buffer, 8));
  str_append(buffer, "zz", 0);
  EXPECT_EQ("abcdXXXX", std::string(buffer, 8));
}

// The byte 0xC9 must survive both directions. str_upper and str_lower return the start of the
// text, str_lower_in_place its end.
TEST(StrCase, ChangesOnlyAsciiLetters) {
  char text[] = "Ab\xC9z-9";
  EXPECT_EQ(text, str_upper(text));
  EXPECT_STREQ("AB\xC9Z-9", text);
  EXPECT_EQ(text, str_lower(text));
  EXPECT_STREQ("ab\xC9z-9", text);
  char other[] = "QV";
  EXPECT_EQ(other + 2, str_lower_in_place(other));
  EXPECT_STREQ("qv", other);
}

TEST(StrTrimRight, RemovesTrailingWhiteSpaceOnly) {
  const struct {
    const char *text;
    const char *trimmed;
  } cases[] = {{" \t \t", ""}, {" a b \t\r\n", " a b"}, {"", ""}, {"x", "x"}};
  for (const auto &c : cases) {
    // Trimming writes into the text, so each literal is copied to a writable string first.
    std::string text = c.text;
    EXPECT_STREQ(c.trimmed, str_trim_right(text.data())) << '"' << c.text << '"';
  }
  EXPECT_EQ(nullptr, str_trim_right(nullptr));
}

TEST(PathText, UpperCasesWithBackslashesAndTellsSeparators) {
  char path[] = "c:/qv/Bin\\x.exe";
  EXPECT_STREQ("C:\\QV\\BIN\\X.EXE", path_text_upper(path));
  EXPECT_EQ(nullptr, path_text_upper(nullptr));
  EXPECT_EQ(1, is_separator("\\a"));
  EXPECT_EQ(1, is_separator("/"));
  // The first character alone decides, so a separator further on does not count.
  EXPECT_EQ(0, is_separator("a/"));
  EXPECT_EQ(0, is_separator(""));
  EXPECT_EQ(0, is_separator(nullptr));
}

TEST(StrDup, CopiesToTheHeapAndFindsTheEnd) {
  char *copy = str_dup("abc");
  ASSERT_NE(nullptr, copy);
  EXPECT_STREQ("abc", copy);
  EXPECT_EQ(copy + 3, str_end(copy));
  free(copy);
  EXPECT_EQ(nullptr, str_dup(nullptr));
}

}  // namespace
