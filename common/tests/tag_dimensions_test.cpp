/*
 * These tests cover the arithmetic that turns subscript and dimension texts into element offsets
 * and addresses. Parsing comes first, then the element count, the offset of one element and
 * finally the address, which adds that offset to a base or takes it away again. Failures are told
 * apart by negative codes, and a failed address calculation also overwrites its output with a
 * recognisable failure value.
 */
#include "tag_reference.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ListCase {
  const char* text;
  int16_t rc;
  std::vector<uint16_t> values;
};

// Subscripts start at 0, so a subscript n needs n + 1 elements: [65533] needs 65534 and passes,
// [65534] needs one more and fails.
TEST(SubscriptList, ParsesBracketedNumbersWithinTheElementLimit) {
  const ListCase cases[] = {
      {"", 0, {0, 0, 0}},
      {"[3]", 1, {3, 0, 0}},
      {"[3][4]", 2, {3, 4, 0}},
      {"[65533]", 1, {65533, 0, 0}},
      {"[1][2][3][4]", 4, {1, 2, 3}},  // counted beyond the array's room
      {"[65534]", -11, {}},
      {"[300][300]", -11, {}},  // 301 x 301 passes 65534
      {"[99999999999]", -11, {}},
      {"[]", -8, {}},
      {"[[1]]", -8, {}},
      {"[1", -8, {}},
      {"3", -8, {}},
      {"[1]x", -8, {}},
  };
  for (const ListCase& c : cases) {
    // The nines show that a successful parse sets unused places to zero. After a failure the
    // array's content is left unchecked.
    uint16_t values[3] = {9, 9, 9};
    EXPECT_EQ(tagref_parse_subscripts(c.text, values, 3), c.rc) << c.text;
    if (c.rc >= 0) {
      EXPECT_EQ(std::vector<uint16_t>(values, values + 3), c.values) << c.text;
    }
  }
  EXPECT_EQ(tagref_parse_subscripts(nullptr, nullptr, 0), -3);
}

// Sizes count as they stand, without the extra one that subscripts get: 2 x 32767 is 65534 and
// passes. A size of 0 parses here, though the element count below refuses it.
TEST(DimensionList, ParsesCommaSeparatedSizesWithinTheElementLimit) {
  const ListCase cases[] = {
      {"", 0, {0, 0}},
      {"10", 1, {10, 0}},
      {"10,20", 2, {10, 20}},
      {"0", 1, {0, 0}},
      {"2,32767", 2, {2, 32767}},
      {"1,2,3", 3, {1, 2}},
      {"65535", -11, {}},
      {"300,300", -11, {}},
      {",1", -8, {}},
      {"1,,2", -8, {}},
      {"1,", -8, {}},
      {"1;2", -8, {}},
  };
  for (const ListCase& c : cases) {
    uint16_t values[2] = {9, 9};
    EXPECT_EQ(dims_parse(c.text, values, 2), c.rc) << c.text;
    if (c.rc >= 0) {
      EXPECT_EQ(std::vector<uint16_t>(values, values + 2), c.values) << c.text;
    }
  }
}

// An empty list is a single element, the empty product. A product over the limit, such as 300 x
// 300 = 90000, gives -9 here where dims_parse gives -11.
TEST(ElementCount, MultipliesEverySizeOfTheList) {
  EXPECT_EQ(dims_text_element_count("5,4"), 20);
  EXPECT_EQ(dims_text_element_count(""), 1);
  EXPECT_EQ(dims_text_element_count("0"), -9);
  EXPECT_EQ(dims_text_element_count("1,,2"), -8);
  // More sizes than any fixed array would hold: all of them count.
  EXPECT_EQ(dims_text_element_count("1,1,1,1,1,1,1,3"), 3);
  const uint16_t unusable[] = {2, 0xFFFF};
  EXPECT_EQ(dims_element_count(2, unusable), -9);
  const uint16_t too_many[] = {300, 300};
  EXPECT_EQ(dims_element_count(2, too_many), -9);
  EXPECT_EQ(dims_element_count(0, nullptr), 1);
}

// The last subscript varies fastest here: [2][3] in 5,4 is 3 + 2 x 4 = 11. A range error in a pair
// is met before a count mismatch, and 300,300 fails on its total even though both subscripts are
// inside their sizes.
TEST(ElementOffset, PairsSubscriptsAndSizesFromTheEnd) {
  struct {
    const char* subscripts;
    const char* dims;
    int32_t rc;
    uint16_t offset;
  } cases[] = {
      {"[2][3]", "5,4", 0, 11},
      {"2,3", "[5][4]", 0, 11},  // either form on either side
      {"[4]", "5", 0, 4},
      {"", "", 0, 0},
      {"", "5", -10, 0},
      {"[1]", "5,4", -10, 0},
      {"[5]", "5", -11, 0},
      {"[5]", "2,3", -11, 0},  // the last pair fails before the counts are compared
      {"[0]", "65535", -11, 0},
      {"[299][299]", "300,300", -11, 0},
  };
  for (const auto& c : cases) {
    uint16_t offset = 7;
    EXPECT_EQ(tagref_element_offset(c.subscripts, c.dims, &offset), c.rc) << c.subscripts << " in " << c.dims;
    if (c.rc == 0) {
      EXPECT_EQ(offset, c.offset) << c.subscripts << " in " << c.dims;
    }
  }
}

bool is_failure(const TAG_ADDRESS& a) {
  return a.first == TAG_ADDRESS_FAILED_FIRST && a.element == TAG_ADDRESS_FAILED_ELEMENT;
}

// This order is the reverse of the text form: subscripts 2,3 in sizes 5,4 give 2 + 3 x 5 = 17, not
// 11. With no dimensions the base comes back unchanged.
TEST(ElementAddress, FromNumberArraysTheFirstSubscriptVariesFastest) {
  const uint16_t sizes[] = {5, 4};
  const uint16_t subscripts[] = {2, 3};
  TAG_ADDRESS out{};
  ASSERT_EQ(dims_element_address({7, 100}, 2, sizes, subscripts, &out), 0);
  EXPECT_EQ(out.first, 7);
  EXPECT_EQ(out.element, 100 + 2 + 3 * 5);
  ASSERT_EQ(dims_element_address({7, 100}, 0, nullptr, nullptr, &out), 0);
  EXPECT_EQ(out.element, 100);

  const uint16_t outside[] = {5, 0};
  EXPECT_EQ(dims_element_address({7, 100}, 2, sizes, outside, &out), -11);
  EXPECT_TRUE(is_failure(out));
  // 65530 + 17 is 65547, which does not fit the 16-bit element number.
  EXPECT_EQ(dims_element_address({7, 65530}, 2, sizes, subscripts, &out), -11);
  EXPECT_TRUE(is_failure(out));
  EXPECT_EQ(dims_element_address({7, 100}, 2, nullptr, subscripts, &out), -3);
}

// The record uses the text order, so [2][3] in 5,4 moves element 10 to 21, and
// tagref_array_address subtracts the same 11 to get back to 10.
TEST(ElementAddress, OfARecordAddsAndRemovesItsSubscriptOffset) {
  TAGREF ref;
  tagref_clear(&ref);
  ASSERT_EQ(tagref_parse(&ref, "MOTOR[2][3]"), 0);
  TAG_ADDRESS element{};
  ASSERT_EQ(tagref_element_address(&ref, {1, 10}, "5,4", &element), 0);
  EXPECT_EQ(element.first, 1);
  EXPECT_EQ(element.element, 21);
  TAG_ADDRESS start{};
  ASSERT_EQ(tagref_array_address(&ref, element, "5,4", &start), 0);
  EXPECT_EQ(start.element, 10);

  TAG_ADDRESS out{};
  EXPECT_EQ(tagref_element_address(&ref, {1, 10}, "5", &out), -10);
  EXPECT_TRUE(is_failure(out));
  EXPECT_EQ(tagref_element_address(&ref, {1, 65530}, "5,4", &out), -11);
  EXPECT_TRUE(is_failure(out));
  // Element 5 lies before offset 11, so the array's start would be negative.
  EXPECT_EQ(tagref_array_address(&ref, {1, 5}, "5,4", &out), -11);
  EXPECT_TRUE(is_failure(out));
  TAGREF stale{};
  EXPECT_EQ(tagref_element_address(&stale, {1, 10}, "5,4", &out), -2);
  EXPECT_TRUE(is_failure(out));
}

}  // namespace
