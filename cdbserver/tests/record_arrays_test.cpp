/*
 * Checks how MergeRecordArrays joins a batch read backward and a batch read forward into one array
 * in table order, emptying both arguments as it does so. The helpers build small record arrays and
 * recognise an emptied one. One test follows a merge and then merges the emptied arrays again; the
 * other passes malformed arguments and looks for the error and an untouched partner.
 */
#include <gtest/gtest.h>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "sessions/record_arrays.h"

namespace {

using com::Variant;

// A record array whose column j holds name, name + "#" and name + "$" in rows 1 to 3, and junk
// in row 0.
Variant records_of(std::initializer_list<const char *> names) {
  // Records start at column 1, so two names need columns 0 to 2. Row 0 and column 0 are filled
  // only to show that a merge does not carry them over.
  com::Array array(com::VarType::Variant, {{0, 3}, {0, static_cast<int32_t>(names.size())}});
  int32_t j = 0;
  for (const char *name : names) {
    ++j;
    array.set({0, j}, Variant("junk"));
    array.set({1, j}, Variant(name));
    array.set({2, j}, Variant(std::string(name) + "#"));
    array.set({3, j}, Variant(std::string(name) + "$"));
  }
  array.set({1, 0}, Variant("column 0"));
  return Variant(std::move(array));
}

// An emptied array keeps its rows 0 to 3 and column 0, so it can be passed to a merge again.
void expect_empty_record_array(const Variant &value) {
  ASSERT_TRUE(value.is_array());
  EXPECT_EQ(2, value.array().dimensions());
  EXPECT_EQ(3, value.array().ubound(1));
  EXPECT_EQ(0, value.array().ubound(2));
}

// Backward A, B was read away from the starting point, so it is reversed to B, A before C, D
// follows.
TEST(RecordArrays, TheBackwardRowsComeFirstFromTheLastReadThenTheForwardOnes) {
  Variant forward = records_of({"C", "D"}), backward = records_of({"A", "B"});
  Variant merged = cdbserver::MergeRecordArrays(forward, backward);
  const com::Array &array = merged.array();
  ASSERT_EQ(4, array.ubound(2));
  const char *order[] = {"B", "A", "C", "D"};
  for (int32_t j = 1; j <= 4; ++j) {
    EXPECT_EQ(order[j - 1], com::CStr(array.get({1, j})));
    EXPECT_EQ(std::string(order[j - 1]) + "$", com::CStr(array.get({3, j})));
    EXPECT_TRUE(array.get({0, j}).is_empty());
  }
  for (int32_t row = 0; row <= 3; ++row) EXPECT_TRUE(array.get({row, 0}).is_empty());
  expect_empty_record_array(forward);
  expect_empty_record_array(backward);

  // Both arguments are empty by now, which is valid input and gives an empty array.
  Variant none = cdbserver::MergeRecordArrays(forward, backward);
  expect_empty_record_array(none);
}

TEST(RecordArrays, AnArgumentThatIsNoRecordArrayFailsAndLeavesBothAsTheyWere) {
  struct Case {
    Variant bad;
    int32_t error;
  } cases[] = {
      {Variant(com::Array::of(com::VarType::Variant, {"x", "y"})), com::err::subscript},
      {Variant(com::Array(com::VarType::Variant, {{0, 1}, {0, 1}})), com::err::subscript},
      {Variant("text"), com::err::type_mismatch},
  };
  for (Case &c : cases) {
    // Made afresh for each case, so a change made by one failing merge cannot hide in the next.
    Variant good = records_of({"A"});
    try {
      cdbserver::MergeRecordArrays(good, c.bad);
      ADD_FAILURE() << "merged";
    } catch (const com::Error &error) {
      EXPECT_EQ(c.error, error.number());
    }
    EXPECT_EQ(1, good.array().ubound(2));
    EXPECT_EQ("A", com::CStr(good.array().get({1, 1})));
  }
}

}  // namespace
