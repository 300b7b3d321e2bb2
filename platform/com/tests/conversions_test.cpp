/*
 * Checks the conversion functions, the printing of numbers and dates, and the tests for kinds of
 * value, mostly through tables of input and expected result. The strict conversions raise 6 for
 * overflow, 13 for a text or value that can't be converted and 94 for Null, whereas Val takes what
 * it can read and never complains in these cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "com/array.h"
#include "com/basic.h"
#include "error_expect.h"

using com::Variant;

namespace {

// A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. "&HFFFF" is read as a 16-bit
// value and becomes -1. The literal true converts to -1, but a Boolean with raw value 1 keeps its
// 1.
TEST(Conversions, WholeNumbersRoundHalfToEven) {
  struct Case {
    Variant value;
    int32_t expected;
  } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {"12", 12}, {" 7 ", 7},
      {"&H1F", 31}, {"&HFFFF", -1}, {"&O17", 15}, {"1e3", 1000}, {Variant(), 0}, {true, -1},
      {Variant::boolean(1), 1}, {2147483647.4, 2147483647},
  };
  for (const Case &c : cases) EXPECT_EQ(c.expected, com::CLng(c.value)) << com::CStr(c.value);
  EXPECT_EQ(32766, com::CInt(32766.5));
  EXPECT_EQ(254, com::CByte(254.5));
}

TEST(Conversions, RaiseOverflowTypeMismatchAndInvalidNull) {
  // The range applies after rounding: 32767.5 would become 32768, one too many for an Integer,
  // while 32766.5 above rounds to 32766 and fits.
  EXPECT_COM_ERROR(6, com::CInt(32767.5));
  EXPECT_COM_ERROR(6, com::CLng(2147483647.5));
  EXPECT_COM_ERROR(6, com::CByte(-1));
  EXPECT_COM_ERROR(6, com::CSng(1e300));
  EXPECT_COM_ERROR(6, com::CDbl("1e400"));
  EXPECT_COM_ERROR(6, com::CLng(std::nan("")));
  for (const char *text : {"12abc", "", "abc", ".", "1e", "--1", "&H", "1 2"}) EXPECT_COM_ERROR(13, com::CLng(text));
  EXPECT_COM_ERROR(13, com::CLng(Variant::missing()));
  EXPECT_COM_ERROR(13, com::CBool("yes"));
  // The plus signs turn the lambdas into plain function pointers, giving the list a single element
  // type.
  for (auto convert : {+[](const Variant &v) { (void)com::CLng(v); }, +[](const Variant &v) { (void)com::CStr(v); },
                       +[](const Variant &v) { (void)com::CBool(v); }, +[](const Variant &v) { (void)com::CDbl(v); }}) {
    EXPECT_COM_ERROR(94, convert(Variant::null()));
  }
}

// A Double prints with at most 15 significant digits, so 0.1 + 0.2 shows as 0.3, and 1e15, which
// needs 16, switches to an exponent. A Single switches after 7. Dates count days from 30 December
// 1899 with the time as the fraction: .75 is 6 PM, midnight is left out, and 0.5 alone prints only
// a time.
TEST(Conversions, NumbersPrintAsInBasic) {
  struct Case {
    Variant value;
    const char *expected;
  } cases[] = {
      {com::CSng("0.1"), "0.1"},
      {1e20, "1E+20"},
      {1e15, "1E+15"},
      {123456789012345.0, "123456789012345"},
      {0.1 + 0.2, "0.3"},
      {1.5e-5, "1.5E-05"},
      {0.0001, "0.0001"},
      {-0.0, "0"},
      {2.5, "2.5"},
      {static_cast<float>(1e7), "1E+07"},
      {static_cast<float>(1234567), "1234567"},
      {true, "True"},
      {false, "False"},
      {Variant::boolean(1), "True"},
      {int16_t{-5}, "-5"},
      {Variant(), ""},
      {Variant::date(46373.0), "12/17/2026"},
      {Variant::date(46373.75), "12/17/2026 6:00:00 PM"},
      {Variant::date(0.5), "12:00:00 PM"},
      {Variant::error(com::error_code(5)), "Error 5"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.expected, com::CStr(c.value));
}

// Blanks are skipped even between digits, so " 1 2 3" reads as 123, and reading stops at the first
// character that doesn't fit. An exponent without digits is ignored: "1e" is 1.
TEST(Conversions, ValReadsTheNumberAtTheStart) {
  struct Case {
    const char *text;
    double expected;
  } cases[] = {
      {"12abc", 12}, {"&H1F", 31}, {"abc", 0}, {"", 0}, {" 1 2 3", 123}, {"\t-1.5e1x", -15},
      {"1.5.3", 1.5}, {"&HFFFF", -1}, {"&HFFFFFF", 16777215}, {"1e", 1}, {"+.5", 0.5},
  };
  for (const Case &c : cases) EXPECT_DOUBLE_EQ(c.expected, com::Val(c.text)) << c.text;
}

TEST(Conversions, BooleansFromTextsAndNumbers) {
  EXPECT_TRUE(com::CBool("true"));
  EXPECT_FALSE(com::CBool("FALSE"));
  // A text other than true or false is read as a number, and any nonzero number is True.
  EXPECT_TRUE(com::CBool("-3"));
  EXPECT_FALSE(com::CBool(0.0));
  EXPECT_TRUE(com::CBool(Variant::boolean(1)));
}

// The width follows the type: -1 gives four digits as an Integer and eight as a Long. Fractions
// are rounded first, so 2.5 gives "2".
TEST(Conversions, HexOfWholeNumbers) {
  EXPECT_EQ("409", com::Hex(1033));
  EXPECT_EQ("FFFF", com::Hex(int16_t{-1}));
  EXPECT_EQ("FFFFFFFF", com::Hex(-1));
  EXPECT_EQ("0", com::Hex(Variant()));
  EXPECT_EQ("2", com::Hex(2.5));
  EXPECT_COM_ERROR(94, com::Hex(Variant::null()));
}

// The whole text has to read as a number, apart from blanks around it. An empty text is not
// numeric, yet an Empty Variant is.
TEST(Inspection, IsNumericAcceptsOnlyWholeNumbersAsText) {
  for (const char *text : {"12", " 12 ", "1e3", "-1.5", "&H1F", ".5"}) EXPECT_TRUE(com::IsNumeric(text)) << text;
  for (const char *text : {"", "abc", "12abc", " ", "1 2"}) EXPECT_FALSE(com::IsNumeric(text)) << text;
  EXPECT_TRUE(com::IsNumeric(Variant()));
  EXPECT_TRUE(com::IsNumeric(true));
  EXPECT_FALSE(com::IsNumeric(Variant::null()));
  EXPECT_FALSE(com::IsNumeric(Variant::missing()));
}

// Near neighbours must stay apart: an Error with another code is not missing, Nothing is an object
// and not Empty, and an empty text is not Empty either.
TEST(Inspection, TellsEmptyNullMissingArrayAndObjectApart) {
  struct Case {
    Variant value;
    bool empty, null, missing, array, object;
  } cases[] = {
      {Variant(), true, false, false, false, false},
      {Variant::null(), false, true, false, false, false},
      {Variant::missing(), false, false, true, false, false},
      {Variant::error(com::E_FAIL), false, false, false, false, false},
      {com::Array::of(com::VarType::Variant, {1, 2}), false, false, false, true, false},
      {Variant::nothing(), false, false, false, false, true},
      {"", false, false, false, false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.empty, com::IsEmpty(c.value));
    EXPECT_EQ(c.null, com::IsNull(c.value));
    EXPECT_EQ(c.missing, com::IsMissing(c.value));
    EXPECT_EQ(c.array, com::IsArray(c.value));
    EXPECT_EQ(c.object, com::IsObject(c.value));
  }
}

}  // namespace
