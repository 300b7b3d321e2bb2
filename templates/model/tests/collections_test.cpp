/*
 * Drives the library's collections of properties, templates and variables, both late bound by
 * member name and through the shared interfaces queried from the same objects. Each test fills a
 * collection, then checks its keys, its order and the error numbers it raises. The two routes must
 * show one state: what is added or changed through one is read back through the other. They can
 * still answer a failed lookup differently, as the variables do.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/array.h"
#include "com/create.h"
#include "com/enumerator.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "error_of.h"
#include "interfaces/templatelib.h"

namespace {

// Gives the names in the order the collection enumerates them, so that one comparison checks both
// content and order.
std::vector<std::string> names_of(const com::Variant &collection) {
  std::vector<std::string> names;
  com::for_each(collection, [&](const com::Variant &item) { names.push_back(com::CStr(com::get(item, "Name"))); });
  return names;
}

class Collections : public com::testing::ComTest {};

TEST_F(Collections, PropertiesAreKeyedByNameInAnyCase) {
  com::Variant list = com::CreateObject("TemplateLib.AOProperties");
  com::call(list, "Add", std::string("TablePath"), std::string("/app/task/valves"));
  com::call(list, "Add", std::string("InstanceText"), std::string(""));
  // Keys ignore case, so "tablepath" collides with "TablePath" and raises 457; the count below
  // shows that nothing was added.
  EXPECT_EQ(error_of([&] { com::call(list, "Add", std::string("tablepath"), std::string("x")); }), 457);
  EXPECT_EQ(com::CLng(com::get(list, "Count")), 2);
  EXPECT_EQ(com::CStr(com::get(com::call_default(list, std::string("TABLEPATH")), "Value")), "/app/task/valves");
  EXPECT_EQ(com::CStr(com::get(com::call_default(list, int32_t{1}), "Name")), "TablePath");
  EXPECT_EQ(names_of(list), (std::vector<std::string>{"TablePath", "InstanceText"}));
  // An unknown name raises 5, a position past the end raises 9. Callers can tell the two apart by
  // number.
  EXPECT_EQ(error_of([&] { com::call_default(list, std::string("Missing")); }), 5);
  EXPECT_EQ(error_of([&] { com::call_default(list, int32_t{3}); }), 9);
  EXPECT_EQ(error_of([&] { com::call(list, "Remove", std::string("Missing")); }), 5);

  // The shared interface hands the same properties out as IAOProperty.
  auto shared = com::query<qv::IAOProperties>(com::object_of(list));
  ASSERT_TRUE(shared);
  com::Ptr<qv::IAOProperty> added = shared->Add("FileHeaderText", "; header");
  EXPECT_EQ(shared->get_Item(com::Variant("fileheadertext"))->get_Value(), "; header");
  // Add returns the stored property itself, not a copy: a change made to it shows up at position 3
  // of the late-bound list.
  added->put_Value("; changed");
  EXPECT_EQ(com::CStr(com::get(com::call_default(list, int32_t{3}), "Value")), "; changed");
  EXPECT_EQ(error_of([&] { shared->get_Item(com::Variant("Missing")); }), 5);
  // Removing position 1 moves the others down, so InstanceText becomes the first.
  shared->Remove(com::Variant(int32_t{1}));
  EXPECT_EQ(shared->get_Count(), 2);
  EXPECT_EQ(names_of(list), (std::vector<std::string>{"InstanceText", "FileHeaderText"}));
}

TEST_F(Collections, APropertyAnswersByDispatchIdAndBothInterfaces) {
  com::Variant property = com::CreateObject("TemplateLib.AOProperty");
  // The dispatch ids are pinned because a client may call by id without asking for the name again;
  // changing one would break it.
  EXPECT_EQ(com::id_of(property, "Value"), 0x68030003);
  EXPECT_EQ(com::id_of(property, "Name"), 0x68030002);
  com::let(property, "Name", std::string("Delimiter"));
  auto shared = com::query<qv::IAOProperty>(com::object_of(property));
  ASSERT_TRUE(shared);
  shared->put_Value(",");
  EXPECT_EQ(shared->get_Name(), "Delimiter");
  EXPECT_EQ(com::CStr(com::get(property, "Value")), ",");
}

}  // namespace

namespace {

com::Variant template_with(const std::string &id, const std::string &member) {
  com::Variant object = com::CreateObject("TemplateLib.AOObject");
  com::let(object, "ID", id);
  com::let(object, "Member", member);
  return object;
}

// The key is the ID followed by the member name. Adding a template whose key is present does not
// raise an error, unlike a property; it takes the old entry out and puts the template at the end.
TEST_F(Collections, TemplatesAreKeyedByIDAndMemberAndMoveToTheEndWhenAddedAgain) {
  com::Variant list = com::CreateObject("TemplateLib.AOObjects");
  com::Variant pump = template_with("{P}", "");
  com::let(pump, "ClassName", std::string("Pump"));
  com::Variant valve = template_with("{V}", "");
  com::let(valve, "ClassName", std::string("Valve"));
  com::call(list, "Add", pump);
  com::call(list, "Add", valve);
  com::Variant again = com::call(list, "Add", pump);
  EXPECT_TRUE(com::same_object(com::object_of(again), com::object_of(pump)));
  std::vector<std::string> order;
  com::for_each(list, [&](const com::Variant &item) { order.push_back(com::CStr(com::get(item, "ClassName"))); });
  EXPECT_EQ(order, (std::vector<std::string>{"Valve", "Pump"}));
  // Pump has no member name, so its key is the bare "{P}", and "{p}" finds it because case is
  // ignored.
  EXPECT_EQ(com::CStr(com::get(com::call_default(list, std::string("{p}")), "ClassName")), "Pump");

  // One template under two member names counts twice.
  com::Variant members = com::CreateObject("TemplateLib.AOObjects");
  com::Variant inlet = template_with("{P}", "Inlet");
  com::call(members, "Add", inlet);
  // The key is fixed at the time of Add. The first entry stays under "{P}Inlet" although the
  // member name changes here; the next Add makes "{P}Outlet", and the one after that meets the
  // same key again, hence a count of 2.
  com::let(inlet, "Member", std::string("Outlet"));
  com::call(members, "Add", inlet);
  com::call(members, "Add", inlet);
  EXPECT_EQ(com::CLng(com::get(members, "Count")), 2);
  // With a member name set, the ID alone is no key.
  EXPECT_EQ(error_of([&] { com::call_default(members, std::string("{P}")); }), 5);

  auto shared = com::query<qv::IAOObjects>(com::object_of(members));
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->get_Item(com::Variant("{P}Outlet"))->get_Member(), "Outlet");
  com::Ptr<qv::IAOObject> added = shared->Add(com::query<qv::IAOObject>(com::object_of(valve)));
  EXPECT_EQ(added->get_ClassName(), "Valve");
  EXPECT_EQ(shared->get_Count(), 3);
  EXPECT_EQ(error_of([&] { shared->get_Item(com::Variant(int32_t{4})); }), 9);
}

// Two rules apply with different outcomes: a name already present, compared with case, gives
// Nothing; an ID already used as a key raises 457. Neither changes the count.
TEST_F(Collections, VariablesAreKeyedByIDAndNamedOnceExactly) {
  com::Variant list = com::CreateObject("TemplateLib.AOTVariables");
  com::Variant pump = com::call(list, "Add", std::string("Pump"), std::string("{1}"), std::string("7"));
  EXPECT_TRUE(com::call(list, "Add", std::string("Pump"), std::string("{2}")).is_nothing());
  EXPECT_EQ(com::CLng(com::get(list, "Count")), 1);
  EXPECT_EQ(error_of([&] { com::call(list, "Add", std::string("Flow"), std::string("{1}")); }), 457);
  EXPECT_EQ(com::CLng(com::get(list, "Count")), 1);
  // "pump" differs from "Pump" in case, so it counts as a new name.
  com::call(list, "Add", std::string("pump"));  // no key: by position and name only
  EXPECT_EQ(com::CLng(com::get(list, "Count")), 2);
  EXPECT_EQ(com::CStr(com::get(com::call_default(list, int32_t{2}), "Name")), "pump");

  // The late-bound default member gives Nothing for an unknown key, while get_Item of the shared
  // interface raises 5 for the same key.
  EXPECT_TRUE(com::call_default(list, std::string("{9}")).is_nothing());
  auto shared = com::query<qv::IAOTVariables>(com::object_of(list));
  ASSERT_TRUE(shared);
  EXPECT_EQ(error_of([&] { shared->get_Item(com::Variant("{9}")); }), 5);
  EXPECT_EQ(shared->get_Item(com::Variant("{1}"))->get_Value(), "7");
  EXPECT_EQ(error_of([&] { shared->Unused(); }), 445);

  // TVarByName compares with case: "PUMP" finds nothing though "pump" and "Pump" are both there.
  EXPECT_TRUE(com::call(list, "TVarByName", std::string("PUMP")).is_nothing());
  EXPECT_EQ(com::CStr(com::get(com::call(list, "TVarByName", std::string("pump")), "Name")), "pump");
  com::Variant object = com::CreateObject("TemplateLib.AOObject");
  com::call(com::get(object, "Variables"), "AddVariable", com::call_default(list, int32_t{2}));
  com::call(com::get(object, "Variables"), "AddVariable", pump);
  // FindVariable ignores case, so both variables match "PUMP"; the answer is "pump", which was
  // added first.
  EXPECT_EQ(com::CStr(com::get(com::call(object, "FindVariable", std::string("PUMP")), "Name")), "pump");
  EXPECT_EQ(names_of(com::get(object, "Variables")), (std::vector<std::string>{"pump", "Pump"}));
  // The list is read from index 1, so the second variable is at 2.
  EXPECT_EQ(com::CStr(com::call(object, "VariablesAsList").array().get({2})), "Pump");

  // A variable whose ID is a key already is not added.
  EXPECT_TRUE(com::call(com::get(object, "Variables"), "AddVariable", pump).is_nothing());
  EXPECT_EQ(com::CLng(com::get(com::get(object, "Variables"), "Count")), 2);

  for (const com::Variant &value : {com::Variant::null(), com::Variant(std::string(1, '\0'))}) {
    // A Null and a single zero character both have to be stored as an empty value. The flag makes
    // the names differ, "Empty1" for the Null and "Empty0" for the other, since a repeated name
    // would be refused and give Nothing.
    com::Variant empty = com::call(list, "Add", std::string("Empty") + std::to_string(value.is_null()), com::Variant::missing(), value);
    EXPECT_EQ(com::CStr(com::get(empty, "Value")), "");
  }
}

}  // namespace
