/*
 * Pins down which texts ac_number takes as a number, the base it reads them in, and that a refused
 * text leaves the caller's value untouched.
 */
#include <gtest/gtest.h>

#include "acfile/ac_number.h"

namespace {

TEST(AcNumber, ReadsEveryBaseAndSign) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // 4294967297 is 2^32 + 1: it is accepted, and only its low 32 bits, 1, come back.
  for (const Case& c : {Case{"0x1F", 31}, Case{"0X1f", 31}, Case{"017", 15}, Case{"0b101", 5},
                        Case{"-12", -12}, Case{"0", 0}, Case{"0d19", 19}, Case{"0n7", 7},
                        Case{"0o17", 15}, Case{"42\r\n", 42}, Case{"7\t", 7},
                        Case{"4294967297", 1}}) {
    int32_t value = -99;
    EXPECT_TRUE(ac_number(c.text, &value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(AcNumber, RefusesTextThatIsNoNumber) {
  // 08 fails because its leading 0 selects octal, which has no digit 8.
  for (const char* text : {"08", "ten", "0b2", "12a", "1.5", "-", "", "1|Y", "\xe9"}) {
    int32_t value = -99;
    EXPECT_FALSE(ac_number(text, &value)) << text;
    EXPECT_EQ(value, -99);
  }
}

TEST(AcNumber, PunctuationFollowedByWhiteSpaceEndsTheNumber) {
  int32_t value = 0;
  EXPECT_TRUE(ac_number("12, x", &value));
  EXPECT_EQ(value, 12);
  EXPECT_FALSE(ac_number("12,x", &value));
}

}  // namespace
