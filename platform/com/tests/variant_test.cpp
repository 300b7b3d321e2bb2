/*
 * Checks what com::Variant holds, how it writes through references and what a copy shares. The
 * tests go from plain values to references bound to local variables, then to arrays.
 */
#include <gtest/gtest.h>

#include "com/array.h"
#include "com/basic.h"
#include "error_expect.h"

using com::Variant;
using com::VarType;

namespace {

TEST(Variant, KeepsItsTypeAndRawValue) {
  struct Case {
    Variant value;
    uint16_t vartype;
  } cases[] = {
      {Variant(), 0}, {Variant::null(), 1}, {int16_t{1}, 2}, {1, 3}, {1.0f, 4}, {1.0, 5},
      {Variant::date(1), 7}, {"x", 8}, {Variant::nothing(), 9}, {Variant::missing(), 10},
      {true, 11}, {uint8_t{1}, 17},
      {com::Array::of_strings({"a"}), 0x2008}, {com::Array(VarType::Long, {{0, 1}}), 0x2003},
      {com::Array(VarType::Variant, {{0, 1}}), 0x200C},
  };
  for (const Case &c : cases) EXPECT_EQ(c.vartype, c.value.vartype()) << c.vartype;
  // True is stored as -1, but a Boolean made from a raw 1 keeps that 1.
  EXPECT_EQ(-1, Variant(true).raw_boolean());
  EXPECT_EQ(1, Variant::boolean(1).raw_boolean());
  EXPECT_EQ(com::DISP_E_PARAMNOTFOUND, Variant::missing().error_code());
}

TEST(Variant, StringsKeepEveryByte) {
  std::string text("a\0\xE9", 3);
  Variant value(text);
  Variant copy = value;
  EXPECT_EQ(text, copy.str());
  EXPECT_EQ(std::string(1, '\0'), Variant(std::string(1, '\0')).str());
  // str does not convert: a number raises error 13 where CStr would give its text.
  EXPECT_COM_ERROR(13, (void)Variant(1).str());
}

// Each reference keeps the type of its variable, and assign converts to it: "42" becomes the
// number 42, 2.5 the text "2.5", and 1 the flag's -1.
TEST(Variant, WritesThroughAReferenceConvertedToTheVariablesType) {
  int32_t number = 1;
  std::string text = "a";
  int16_t flag = 0;
  Variant anything;
  Variant to_number = Variant::ref(number), to_text = Variant::ref(text), to_flag = Variant::ref_boolean(flag),
          to_variant = Variant::ref(anything);
  to_number.assign("42");
  to_text.assign(2.5);
  to_flag.assign(1);
  to_variant.assign(Variant::missing());
  EXPECT_EQ(42, number);
  EXPECT_EQ("2.5", text);
  EXPECT_EQ(com::vb_true, flag);
  EXPECT_TRUE(anything.is_missing());
  EXPECT_EQ(VarType::Long, to_number.type());
  EXPECT_EQ(42, com::CLng(to_number));
  EXPECT_EQ("2.5", to_text.str());
  EXPECT_TRUE(to_variant.is_missing());

  EXPECT_COM_ERROR(13, to_number.assign("abc"));
  // 1e12 is beyond a Long's 2147483647. Neither failed assignment touches the variable, which
  // still holds 42.
  EXPECT_COM_ERROR(6, to_number.assign(1e12));
  EXPECT_EQ(42, number);
  // A reference to a reference reaches the variable at the end, so 7 lands in number.
  Variant reference_to_reference = Variant::ref(to_number);
  reference_to_reference.assign(7);
  EXPECT_EQ(7, number);
}

TEST(Variant, AssignmentReplacesAValueAndCopiesAnArray) {
  Variant value = 1;
  value.assign("x");
  EXPECT_EQ("x", value.str());

  Variant first = com::Array::of_strings({"a", "b"});
  // Copying the Variant copies its array, so the change to second leaves first at "a".
  Variant second = first;
  second.array().set({0}, "changed");
  EXPECT_EQ("a", first.array().get({0}).str());
  EXPECT_EQ("changed", second.array().get({0}).str());
}

}  // namespace
