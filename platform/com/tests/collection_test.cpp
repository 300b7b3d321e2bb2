/*
 * Exercises Collection through its typed methods, through late-bound calls by name, and through
 * its enumerator. Add takes the item, then an optional key, a position or key to insert before,
 * and one to insert after; Variant::missing() fills the places left out. The order of items is
 * checked by walking the collection into a list of texts.
 */
#include <gtest/gtest.h>

#include "com/array.h"
#include "com/collection.h"
#include "com/late_binding.h"
#include "error_expect.h"

using com::Variant;

namespace {

std::vector<std::string> items_of(const Variant &collection) {
  std::vector<std::string> items;
  com::for_each(collection, [&](const Variant &item) { items.push_back(com::CStr(item)); });
  return items;
}

TEST(Collection, KeysInAnyCaseAndPositionsFromOne) {
  com::Ptr<com::Collection> list = com::make<com::Collection>();
  list->Add("a", "Abc");
  // Keys differing only in case collide, and the count below shows that the refused item wasn't
  // added.
  EXPECT_COM_ERROR(457, list->Add("b", "ABC"));
  EXPECT_EQ(1, list->get_Count());
  list->Add("b");
  EXPECT_EQ("a", com::CStr(list->get_Item("aBC")));
  EXPECT_EQ("b", com::CStr(list->get_Item(2)));
  // A fractional position is rounded, so 2.4 means 2.
  EXPECT_EQ("b", com::CStr(list->get_Item(2.4)));
  // An unknown key is error 5, while a position outside 1 to the count is error 9.
  EXPECT_COM_ERROR(5, list->get_Item("none"));
  EXPECT_COM_ERROR(9, list->get_Item(0));
  EXPECT_COM_ERROR(9, list->get_Item(3));
  EXPECT_COM_ERROR(9, list->Remove(3));
  list->Remove("abc");
  EXPECT_EQ("b", com::CStr(list->get_Item(1)));
}

// The list grows from "m" to "first, m", then "first, m, last", then "first, second, m, last";
// "end" goes after position 4. Giving both before and after is refused, and the failed calls leave
// all five items.
TEST(Collection, AddsBeforeAndAfterAPositionOrKey) {
  com::Ptr<com::Collection> list = com::make<com::Collection>();
  list->Add("m", "mid");
  list->Add("first", Variant::missing(), 1);
  list->Add("last", Variant::missing(), Variant::missing(), "MID");
  list->Add("second", Variant::missing(), "mid");
  list->Add("end", Variant::missing(), Variant::missing(), 4);
  EXPECT_EQ((std::vector<std::string>{"first", "second", "m", "last", "end"}), items_of(Variant(list)));
  EXPECT_COM_ERROR(5, list->Add("x", Variant::missing(), 1, 1));
  EXPECT_COM_ERROR(9, list->Add("x", Variant::missing(), 6));
  EXPECT_COM_ERROR(5, list->Add("x", Variant::missing(), "none"));
  EXPECT_EQ(5, list->get_Count());
}

TEST(Collection, AnswersLateBoundCallsAsBasicsCollection) {
  Variant list = com::make<com::Collection>();
  com::call(list, "Add", "one", "k1");
  com::call(list, "add", "two");
  EXPECT_EQ("one", com::CStr(com::call_default(list, "K1")));
  EXPECT_EQ(2, com::CLng(com::get(list, "Count")));
  com::call(list, "Remove", 1);
  EXPECT_EQ((std::vector<std::string>{"two"}), items_of(list));
  // The item itself can't be left out: error 449, argument not optional.
  EXPECT_COM_ERROR(449, com::call(list, "Add", Variant::missing()));
}

// Next and Skip return S_OK only when they cover the full number asked for. With three items, a
// second Next(2) delivers just "c", sets fetched to 1 and returns S_FALSE.
TEST(Collection, ItsEnumeratorStepsSkipsResetsAndClones) {
  com::Ptr<com::Collection> list = com::make<com::Collection>();
  for (const char *item : {"a", "b", "c"}) list->Add(item);
  com::Ptr<com::IEnumVariant> items = list->get_NewEnum();
  Variant batch;
  int32_t fetched = 0;
  EXPECT_EQ(com::S_OK, items->Next(2, batch, fetched));
  EXPECT_EQ(2, fetched);
  EXPECT_EQ("b", com::CStr(batch.array().get({1})));
  // The clone takes over the current position and then moves by itself: it still yields "c" after
  // the original has been run out and reset.
  com::Ptr<com::IEnumVariant> copy = items->Clone();
  EXPECT_EQ(com::S_FALSE, items->Next(2, batch, fetched));
  EXPECT_EQ(1, fetched);
  EXPECT_EQ("c", com::CStr(batch.array().get({0})));
  EXPECT_EQ(com::S_FALSE, items->Skip(1));
  EXPECT_EQ(com::S_OK, items->Reset());
  EXPECT_EQ(com::S_OK, items->Skip(1));
  EXPECT_EQ(com::S_OK, copy->Next(1, batch, fetched));
  EXPECT_EQ("c", com::CStr(batch.array().get({0})));
  // Adding after NewEnum leaves the walk as it began.
  list->Add("d");
  EXPECT_EQ(com::S_FALSE, copy->Next(1, batch, fetched));
  EXPECT_EQ(0, fetched);
}

}  // namespace
