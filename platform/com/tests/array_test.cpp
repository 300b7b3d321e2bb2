/*
 * Checks the bounds, element types and ownership of Array, by itself and inside a Variant. Errors
 * are expected by their Basic number: 9 for a bad subscript or shape, 13 for a value or element
 * type that doesn't fit, 7 for a size that is too large. Several tests look at the array again
 * after a refused call to see that it still holds what it did.
 */
#include <gtest/gtest.h>

#include "com/array.h"
#include "com/basic.h"
#include "error_expect.h"

using com::Array;
using com::Bounds;
using com::Variant;
using com::VarType;

namespace {

// Fills a 4 by 3 grid with a missing value, a nested array and a text, widens the last dimension,
// and expects old elements at their old subscripts and new ones Empty.
TEST(Array, RedimPreserveKeepsMissingEmptyAndNestedArrays) {
  Array grid(VarType::Variant, {{0, 3}, {0, 2}});
  grid.set({1, 0}, Variant::missing());
  grid.set({3, 2}, Array::of(VarType::Long, {5, 6}));
  grid.set({2, 1}, "text");
  grid.redim_preserve({{0, 3}, {0, 5}});

  EXPECT_EQ(5, grid.ubound(2));
  EXPECT_TRUE(grid.get({1, 0}).is_missing());
  EXPECT_TRUE(grid.get({0, 0}).is_empty());
  EXPECT_TRUE(grid.get({3, 5}).is_empty());
  EXPECT_EQ("text", grid.get({2, 1}).str());
  Variant nested = grid.get({3, 2});
  ASSERT_TRUE(nested.is_array());
  EXPECT_EQ(VarType::Long, nested.array().element_type());
  EXPECT_EQ(6, com::CLng(nested.array().get({1})));

  // Preserving allows only the last dimension to change: another bound in the first, or another
  // number of dimensions, is error 9.
  EXPECT_COM_ERROR(9, grid.redim_preserve({{0, 4}, {0, 5}}));
  EXPECT_COM_ERROR(9, grid.redim_preserve({{0, 3}}));
  EXPECT_COM_ERROR(9, (void)grid.get({4, 0}));
  EXPECT_COM_ERROR(9, (void)grid.get({0}));
  EXPECT_COM_ERROR(9, (void)grid.lbound(3));
  // Shrinking the last dimension to 0..1 still keeps the elements that remain inside it.
  grid.redim_preserve({{0, 3}, {0, 1}});
  EXPECT_EQ("text", grid.get({2, 1}).str());
}

TEST(Array, BoundsNeedNotStartAtZero) {
  Array table(VarType::String, {{1, 3}, {-2, 0}});
  table.set({3, -2}, "x");
  EXPECT_EQ(1, table.lbound(1));
  EXPECT_EQ(-2, table.lbound(2));
  // Both bounds are inclusive, so 1..3 and -2..0 give 3 times 3 elements.
  EXPECT_EQ(9, table.size());
  EXPECT_EQ("x", table.get({3, -2}).str());
  // An upper bound one below the lower makes an empty array; two below is an error.
  Array empty(VarType::String, {{0, -1}});
  EXPECT_EQ(0, empty.size());
  EXPECT_COM_ERROR(9, Array(VarType::String, {{0, -2}}));
}

TEST(Array, TypedElementsConvertOnStore) {
  Array numbers(VarType::Long, {{0, 1}});
  numbers.set({0}, "12");
  EXPECT_EQ(VarType::Long, numbers.get({0}).type());
  EXPECT_EQ(12, com::CLng(numbers.get({0})));
  EXPECT_COM_ERROR(13, numbers.set({1}, "abc"));
  Array flags(VarType::Boolean, {{0, 0}});
  // The 5 is stored as the Boolean -1, not as a raw 5.
  flags.set({0}, 5);
  EXPECT_EQ(com::vb_true, flags.get({0}).raw_boolean());
  EXPECT_COM_ERROR(13, Array(VarType::Null, {{0, 1}}));
}

// The variables change after the store, so the old values can only come from copies made by set().
TEST(Array, AVariantElementStoresTheValueOfAReferenceNeverTheReference) {
  int32_t number = 5;
  Variant text = "kept";
  Array values(VarType::Variant, {{0, 2}});
  values.set({0}, Variant::ref(number));
  values.set({1}, Variant::ref(text));
  values.set({2}, Variant(Array::of_strings({"a"})));
  number = 6;
  text = "changed";
  EXPECT_FALSE(values.get({0}).is_ref());
  EXPECT_EQ(5, com::CLng(values.get({0})));
  EXPECT_EQ("kept", values.get({1}).str());
  EXPECT_EQ("a", values.get({2}).array().get({0}).str());
  EXPECT_COM_ERROR(9, values.set({3}, Variant(1)));
}

TEST(Array, TooLargeIsOutOfMemoryNeverAWrappedSize) {
  EXPECT_COM_ERROR(7, Array(VarType::Variant, {{0, INT32_MAX}, {0, INT32_MAX}, {0, INT32_MAX}}));
  // 2^32 times 2^20 + 1 elements: a 32-bit count would wrap to 0 and seem to fit.
  EXPECT_COM_ERROR(7, Array(VarType::Double, {{INT32_MIN, INT32_MAX}, {0, 1 << 20}}));
  Array small(VarType::String, {{0, 1}, {0, 1}});
  EXPECT_COM_ERROR(7, small.redim_preserve({{0, 1}, {0, INT32_MAX}}));
  EXPECT_EQ(4, small.size());
}

// The element type must come out the same whether the array is held directly or reached through a
// reference.
TEST(Array, StringAndLongArraysToldApartByValueAndByReference) {
  Variant strings = Array::of_strings({"a"});
  Variant longs = Array(VarType::Long, {{0, 0}});
  Variant strings_ref = Variant::ref(strings), longs_ref = Variant::ref(longs);
  for (const Variant *value : {&strings, &strings_ref}) {
    EXPECT_TRUE(value->is_array());
    EXPECT_EQ(VarType::String, value->array().element_type());
  }
  for (const Variant *value : {&longs, &longs_ref}) EXPECT_EQ(VarType::Long, value->array().element_type());
  EXPECT_TRUE(strings_ref.is_ref());
  EXPECT_FALSE(strings.is_ref());

  // A callee writing into the caller's array through the reference.
  strings_ref.array().set({0}, "b");
  EXPECT_EQ("b", strings.array().get({0}).str());
  // A reference to an element of a String array converts on assignment, so the number 3 arrives as
  // "3".
  Variant element = strings.array().ref({0});
  element.assign(3);
  EXPECT_EQ("3", strings.array().strings()[0]);
}

}  // namespace
