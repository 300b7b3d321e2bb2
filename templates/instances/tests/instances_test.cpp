/*
 * Drives one list of instances along two routes: late-bound calls on list_ and the typed pointer
 * shared_, which was queried from the same object. Tests fill the list mostly through add and read
 * it back through keys or single lookups, so a change made by one route has to show through the
 * other. An instance can be found by key, by position or by its own number, and the tests keep
 * these three apart. The routes also differ on a miss: the late-bound lookups give Nothing, while
 * the typed ones raise an error.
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

class InstanceList : public com::testing::ComTest {
 protected:
  // Returns the instance the list made, so a test can read the key it was really given, which may
  // differ from the key asked for.
  com::Variant add(const std::string &key, int32_t number, const std::string &description = "") {
    return com::call(list_, "Add", key, number, std::string("Pump"), description, int32_t{0});
  }
  std::vector<std::string> keys() {
    std::vector<std::string> found;
    com::for_each(list_, [&](const com::Variant &item) { found.push_back(com::CStr(com::get(item, "InstanceKey"))); });
    return found;
  }
  int32_t number_of(const com::Variant &instance) { return com::CLng(com::get(instance, "InstanceNumber")); }

  // Must stay above shared_: members are initialised in declaration order, and shared_ queries the
  // object held here.
  com::Variant list_ = com::CreateObject("TemplateLib.Instances");
  com::Ptr<qv::IAOInstances> shared_ = com::query<qv::IAOInstances>(com::object_of(list_));
};

TEST_F(InstanceList, InstancesStandInNumberOrderAndAreFoundByNumber) {
  add("P5", 5);
  add("P3", 3);
  add("P4", 4);
  EXPECT_EQ(keys(), (std::vector<std::string>{"P3", "P4", "P5"}));
  EXPECT_EQ(com::CLng(com::call(list_, "LastInstanceNumber")), 5);
  // The default member takes an integer as a position and ItemByIndex takes it as an instance
  // number. Position 1 is therefore P3, while ItemByIndex 5 is P5, although only three instances
  // are listed.
  EXPECT_EQ(number_of(com::call_default(list_, int32_t{1})), 3);
  EXPECT_EQ(number_of(com::get(list_, "ItemByIndex", int32_t{5})), 5);
  // Dispatch id 0 is COM's default member, which is what lets call_default reach Item without
  // naming it.
  EXPECT_EQ(com::id_of(list_, "Item"), 0);
  EXPECT_EQ(number_of(com::call_default(list_, std::string("p4"))), 4);
  EXPECT_EQ(shared_->get_ItemByIndex(com::Variant(int32_t{3}))->get_InstanceKey(), "P3");
}

TEST_F(InstanceList, AKeyAlreadyThereIsMadeUniqueWithTheCount) {
  add("Tank1", 1);
  add("Tank2", 2);
  add("Tank3", 3);
  // Keys are compared without regard to case, so tank1 clashes with Tank1. Three instances are
  // listed at that moment, which gives the suffix _3, and the caller's own spelling is kept:
  // tank1_3.
  com::Variant second = add("tank1", 4);
  EXPECT_EQ(com::CStr(com::get(second, "InstanceKey")), "tank1_3");
  EXPECT_EQ(number_of(com::call_default(list_, std::string("TANK1_3"))), 4);
  // The expected value is one NUL character, not an empty string; comparing with "" would fail.
  EXPECT_EQ(com::CStr(com::get(second, "NewInstanceDescription")), std::string(1, '\0'));
}

TEST_F(InstanceList, AUniqueKeyThatIsTakenCountsOn) {
  add("Tank", 1);
  add("X", 2);
  add("Tank_3", 3);
  // The count is 3 but Tank_3 is taken, so the suffix moves on to Tank_4.
  EXPECT_EQ(com::CStr(com::get(add("Tank", 4), "InstanceKey")), "Tank_4");
  EXPECT_EQ(keys(), (std::vector<std::string>{"Tank", "X", "Tank_3", "Tank_4"}));
}

TEST_F(InstanceList, ANumberAlreadyThereIsRefusedAndChangesNothing) {
  add("P1", 1);
  add("P2", 2);
  // The key is new and only the number clashes. The lookups that follow show that the refused key
  // was not left behind and that number 2 still leads to P2.
  EXPECT_EQ(error_of([&] { add("Other", 2); }), 457);
  EXPECT_EQ(error_of([&] { shared_->Add("Other", 1, "Pump", "", 0); }), 457);
  EXPECT_EQ(com::CLng(com::get(list_, "Count")), 2);
  EXPECT_TRUE(com::call_default(list_, std::string("Other")).is_nothing());
  EXPECT_EQ(com::CStr(com::get(com::get(list_, "ItemByIndex", int32_t{2}), "InstanceKey")), "P2");
  EXPECT_EQ(keys(), (std::vector<std::string>{"P1", "P2"}));
}

TEST_F(InstanceList, AnEmptyListFindsNothingWithoutError) {
  EXPECT_EQ(com::CLng(com::get(list_, "Count")), 0);
  EXPECT_EQ(com::CLng(com::call(list_, "LastInstanceNumber")), 0);
  EXPECT_TRUE(com::call_default(list_, std::string("x")).is_nothing());
  EXPECT_TRUE(com::call_default(list_, int32_t{1}).is_nothing());
  EXPECT_TRUE(com::get(list_, "ItemByIndex", int32_t{1}).is_nothing());
  // A missing key raises 5 and a position out of range raises 9, but ItemByIndex raises 5 even
  // though its argument is an integer.
  EXPECT_EQ(error_of([&] { shared_->get_Item(com::Variant("x")); }), 5);
  EXPECT_EQ(error_of([&] { shared_->get_Item(com::Variant(int32_t{1})); }), 9);
  EXPECT_EQ(error_of([&] { shared_->get_ItemByIndex(com::Variant(int32_t{1})); }), 5);
  EXPECT_EQ(error_of([&] { shared_->Unused(); }), 445);
}

TEST_F(InstanceList, RemovingTakesTheInstanceOutOfBothIndexes) {
  add("P3", 3);
  add("P4", 4);
  add("P5", 5);
  com::call(list_, "Remove", std::string("p4"));
  EXPECT_TRUE(com::get(list_, "ItemByIndex", int32_t{4}).is_nothing());
  EXPECT_EQ(keys(), (std::vector<std::string>{"P3", "P5"}));

  // Late-bound removal of an absent key or position passes silently; the typed Remove raises 5 for
  // the same key.
  com::call(list_, "Remove", std::string("Absent"));
  com::call(list_, "Remove", int32_t{7});
  EXPECT_EQ(error_of([&] { shared_->Remove(com::Variant("Absent")); }), 5);
  EXPECT_EQ(com::CLng(com::get(list_, "Count")), 2);

  // The 1 is a position. It removes P3, so the entry for number 3 disappears while 5 stays the
  // last number.
  shared_->Remove(com::Variant(int32_t{1}));
  EXPECT_TRUE(com::get(list_, "ItemByIndex", int32_t{3}).is_nothing());
  EXPECT_EQ(com::CLng(com::call(list_, "LastInstanceNumber")), 5);
}

TEST_F(InstanceList, AnInstanceWhoseNumberChangedIsStillRemovedFromBothIndexes) {
  com::Variant first = add("P1", 1);
  add("P2", 2);
  // Both instances now say number 2, yet P1 was filed under 1. Removing P1 by its current number
  // would take P2's entry and leave a stale one under 1.
  com::let(first, "InstanceNumber", int32_t{2});
  com::call(list_, "Remove", std::string("P1"));
  EXPECT_EQ(com::CStr(com::get(com::get(list_, "ItemByIndex", int32_t{2}), "InstanceKey")), "P2");
  EXPECT_TRUE(com::get(list_, "ItemByIndex", int32_t{1}).is_nothing());
}

TEST_F(InstanceList, TheDisplayNameAddsTheDescriptionOnlyWhenAskedAndPresent) {
  com::Variant described = add("P1", 1, "North pump");
  com::Variant bare = add("P2", 2);
  EXPECT_EQ(com::CStr(com::call(described, "DisplayName", true)), "P1 (North pump)");
  EXPECT_EQ(com::CStr(com::call(described, "DisplayName", false)), "P1");
  // Leaving the argument out counts as false.
  EXPECT_EQ(com::CStr(com::call(described, "DisplayName")), "P1");
  EXPECT_EQ(com::CStr(com::call(bare, "DisplayName", true)), "P2");
  bool use_description = true;
  EXPECT_EQ(com::query<qv::IAOInstance>(com::object_of(described))->DisplayName(use_description), "P1 (North pump)");
}

TEST_F(InstanceList, AnInstanceCarriesItsValuesAndItemsThroughBothInterfaces) {
  com::Variant instance = add("P1", 1);
  EXPECT_TRUE(com::get(instance, "TemplateVariableInstances").is_nothing());
  com::Variant values = com::CreateObject("TemplateLib.AOTVarInstances");
  com::set(instance, "TemplateVariableInstances", values);
  auto shared = com::query<qv::IAOInstance>(com::object_of(instance));
  ASSERT_TRUE(shared);
  EXPECT_TRUE(com::same_object(shared->get_TemplateVariableInstances(), com::object_of(values)));
  shared->putref_TemplateVariableInstances(nullptr);
  EXPECT_TRUE(com::get(instance, "TemplateVariableInstances").is_nothing());
  // A list of variable instances is not accepted as OPC items: the assignment raises 13, type
  // mismatch.
  EXPECT_EQ(error_of([&] { com::set(instance, "OPCItems", values); }), 13);
}

}  // namespace
