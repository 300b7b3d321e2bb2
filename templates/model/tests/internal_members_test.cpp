/*
 * Builds the model classes directly with com::make, so the tests can call members on the concrete
 * classes and then read the results back through the properties and interfaces.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "com/testing/com_environment.h"
#include "model/AOObject.h"
#include "model/AOTVariable.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs pairs_of(const com::Ptr<qv::I_AOProperties> &properties) {
  Pairs found;
  // The collection counts from 1, so the loop includes the count itself and an empty collection
  // gives no pairs.
  for (int32_t position = 1; position <= properties->get_Count(); ++position) {
    com::Ptr<qv::I_AOProperty> property = properties->get_Item(com::Variant(position));
    found.emplace_back(property->get_Name(), property->get_Value());
  }
  return found;
}

class InternalMembers : public com::testing::ComTest {};

TEST_F(InternalMembers, SyncingNamesKeepsPlacesAndValuesOfKeptOnes) {
  com::Ptr<templatelib::AOTVariable> variable = com::make<templatelib::AOTVariable>();
  EXPECT_TRUE(variable->NameBeforeImport().is_empty());
  variable->get_Properties()->Add("B", "x");
  variable->get_Properties()->Add("C", "y");
  // C is dropped because the new list lacks it. B keeps its value x and its place, and A follows
  // with an empty value although the list names it first.
  variable->SyncPropertyNames({"A", "B"});
  EXPECT_EQ(pairs_of(variable->get_Properties()), (Pairs{{"B", "x"}, {"A", ""}}));
}

TEST_F(InternalMembers, OnlyTheLibrarySetsThePropertyPage) {
  com::Ptr<templatelib::AOObject> object = com::make<templatelib::AOObject>();
  object->SetHTMLPropertyPage("/apps/plant/AppObj/Pump.htm");
  EXPECT_EQ(object->get_HTMLPropertyPage(), "/apps/plant/AppObj/Pump.htm");
  EXPECT_EQ(com::query<qv::IAOObject>(object)->get_HTMLPropertyPage(), "/apps/plant/AppObj/Pump.htm");
}

}  // namespace
