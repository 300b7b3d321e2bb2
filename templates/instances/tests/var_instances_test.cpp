/*
 * Checks a keyed list of variable values along two routes to the same object: late-bound calls by
 * name on a Variant, and the typed interface queried from it. The fixture makes a new list for
 * each test, so entries never carry over. Entries are keyed by the third argument of Add without
 * regard to case. A string holding one NUL character stands for "no value", which keeps it
 * distinct from an empty string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/create.h"
#include "com/enumerator.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "error_of.h"
#include "interfaces/templatelib_instances.h"

namespace {

// Built from a count and a character because the literal "\0" would convert to an empty string,
// and the two must stay different.
const std::string marker(1, '\0');

class VariableValues : public com::testing::ComTest {
 protected:
  // Must be declared before shared_, whose initializer queries this object; members are
  // initialized in order of declaration.
  com::Variant list_ = com::CreateObject("TemplateLib.AOTVarInstances");
  com::Ptr<qv::IAOTVarInstances> shared_ = com::query<qv::IAOTVarInstances>(com::object_of(list_));
};

TEST_F(VariableValues, AddingAnIDAgainKeepsOneEntryAndItsWaitingValue) {
  com::Variant entry = com::call(list_, "Add", std::string("Tag"), std::string("P1"), std::string("{A1}"));
  EXPECT_EQ(com::CStr(com::get(entry, "NewValue")), marker);
  com::let(entry, "NewValue", std::string("P9"));

  // "{a1}" matches the entry added as "{A1}". Name, value and the spelling of the ID are
  // overwritten, while the NewValue set in between survives.
  com::Variant again = com::call(list_, "Add", std::string("TagName"), std::string("P2"), std::string("{a1}"));
  EXPECT_TRUE(com::same_object(com::object_of(again), com::object_of(entry)));
  EXPECT_EQ(com::CLng(com::get(list_, "Count")), 1);
  EXPECT_EQ(com::CStr(com::get(entry, "Name")), "TagName");
  EXPECT_EQ(com::CStr(com::get(entry, "Value")), "P2");
  EXPECT_EQ(com::CStr(com::get(entry, "BaseID")), "{a1}");
  EXPECT_EQ(com::CStr(com::get(entry, "NewValue")), "P9");
}

TEST_F(VariableValues, ReturnValueTellsNoEntryFromAnEmptyValue) {
  com::call(list_, "Add", std::string("Blank"), std::string(""), std::string("{B1}"));
  com::Variant absent = com::call(list_, "ReturnValue", std::string("{ZZ}"));
  EXPECT_EQ(com::CStr(absent), marker);
  // The length tells the one-character answer for a missing ID from the empty value of the entry
  // "{B1}".
  EXPECT_EQ(com::CStr(absent).size(), 1u);
  EXPECT_EQ(com::CStr(com::call(list_, "ReturnValue", std::string("{b1}"))), "");
  EXPECT_EQ(shared_->ReturnValue("{ZZ}"), marker);
}

TEST_F(VariableValues, ADirectlyCreatedValueWaitsForNothingAndAnswersByDispatchId) {
  com::Variant value = com::CreateObject("TemplateLib.AOTVarInstance");
  EXPECT_EQ(com::CStr(com::get(value, "NewValue")), "");
  com::Variant text("42");
  // A property put passes its new value as the one argument. The span points at text, so that has
  // to be a named variable that outlives the call.
  com::invoke(value, 0x68030007, com::invoke_let, std::span<com::Variant>(&text, 1));
  EXPECT_EQ(com::CStr(com::get(value, "Value")), "42");
  EXPECT_EQ(com::CStr(com::invoke(value, 0x68030007, com::invoke_get, std::span<com::Variant>())), "42");

  auto shared = com::query<qv::IAOTVarInstance>(com::object_of(value));
  ASSERT_TRUE(shared);
  shared->put_NewValue(marker);
  EXPECT_EQ(com::CStr(com::get(value, "NewValue")), marker);
}

TEST_F(VariableValues, LookupsOfNothingAnswerNothingByDefaultAndRaiseThroughTheSharedInterface) {
  com::call(list_, "Add", std::string("Tag"), std::string("P1"), std::string("{A1}"));
  // The default member answers Nothing for an unknown ID and for index 2 in a list of one. The
  // typed get_Item raises instead: 5 for the ID, 9 for the index. Indexes start at 1.
  EXPECT_TRUE(com::call_default(list_, std::string("{ZZ}")).is_nothing());
  EXPECT_TRUE(com::call_default(list_, int32_t{2}).is_nothing());
  EXPECT_EQ(com::CStr(com::get(com::call_default(list_, int32_t{1}), "Name")), "Tag");
  EXPECT_EQ(error_of([&] { shared_->get_Item(com::Variant("{ZZ}")); }), 5);
  EXPECT_EQ(error_of([&] { shared_->get_Item(com::Variant(int32_t{2})); }), 9);
  EXPECT_EQ(shared_->get_Item(com::Variant("{a1}"))->get_Value(), "P1");

  // Remove has no quiet form: an unknown ID raises 5 on both routes.
  EXPECT_EQ(error_of([&] { com::call(list_, "Remove", std::string("{ZZ}")); }), 5);
  EXPECT_EQ(error_of([&] { shared_->Remove(com::Variant("{ZZ}")); }), 5);
  EXPECT_EQ(error_of([&] { shared_->Unused(); }), 445);
  shared_->Remove(com::Variant("{A1}"));
  EXPECT_EQ(shared_->get_Count(), 0);
}

TEST_F(VariableValues, TheNoValueMarkerIsAKeyLikeAnyOther) {
  com::call(list_, "Add", std::string("Odd"), marker, marker);
  com::Variant entry = com::call_default(list_, marker);
  ASSERT_FALSE(entry.is_nothing());
  EXPECT_EQ(com::CStr(com::get(entry, "Value")), marker);
  EXPECT_EQ(com::CStr(com::get(entry, "BaseID")), marker);
}

TEST_F(VariableValues, EnumerationFollowsTheOrderOfAddition) {
  // The IDs are added out of alphabetical order, so a list sorted by key would give A, B, C and
  // fail here.
  for (const char *id : {"{C}", "{A}", "{B}"}) com::call(list_, "Add", std::string(id), std::string(), std::string(id));
  std::vector<std::string> ids;
  com::for_each(list_, [&](const com::Variant &entry) { ids.push_back(com::CStr(com::get(entry, "BaseID"))); });
  EXPECT_EQ(ids, (std::vector<std::string>{"{C}", "{A}", "{B}"}));
}

}  // namespace
