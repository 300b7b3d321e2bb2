/*
 * Checks a list of OPC items keyed by ItemPropertyName, the second argument of Add, and not by the
 * item name. The same list is reached as the class itself, late-bound and through the shared
 * interface, so an item or property added on one side is read on another. Lookups that miss raise
 * on both interfaces.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "error_of.h"
#include "instances/AOOPCItems.h"

namespace {

class OPCItems : public com::testing::ComTest {
 protected:
  // Must be declared first, as late_ and shared_ are both initialised from it.
  com::Ptr<templatelib::AOOPCItems> items_ = com::make<templatelib::AOOPCItems>();
  com::Variant late_{items_->dispatch()};
  com::Ptr<qv::IAOOPCItems> shared_ = com::query<qv::IAOOPCItems>(items_);
};

TEST_F(OPCItems, ANewListIsEmpty) {
  EXPECT_EQ(com::CLng(com::get(late_, "Count")), 0);
  EXPECT_EQ(com::CLng(com::get(com::get(late_, "MiscProperties"), "Count")), 0);
  EXPECT_EQ(shared_->get_MiscProperties()->get_Count(), 0);
}

TEST_F(OPCItems, ASecondItemOfOneFieldIsReturnedButNotListed) {
  com::call(late_, "Add", std::string("PUMP1_RUN"), std::string("TAGNAME"), std::string("Tag|name"),
            std::string("{Pump}_RUN"));
  // The field tagname equals TAGNAME without regard to case, so the list keeps the first item and
  // its count stays 1. The caller still gets a filled item back instead of an error, but changes
  // to it do not reach the list.
  com::Variant second = com::call(late_, "Add", std::string("PUMP1_STOP"), std::string("tagname"),
                                  std::string("Tag name"), std::string("{Pump}_STOP"), int32_t{5});
  EXPECT_EQ(com::CLng(com::get(late_, "Count")), 1);
  EXPECT_EQ(com::CStr(com::get(second, "ItemName")), "PUMP1_STOP");
  EXPECT_EQ(com::CStr(com::get(second, "ItemPropertyName")), "tagname");
  EXPECT_EQ(com::CStr(com::get(second, "ItemPropertyDescription")), "Tag name");
  EXPECT_EQ(com::CStr(com::get(second, "ItemDefinition")), "{Pump}_STOP");
  EXPECT_EQ(com::CLng(com::get(second, "ItemType")), qv::QorvTag);
  EXPECT_EQ(com::CStr(com::get(com::call_default(late_, std::string("TAGNAME")), "ItemName")), "PUMP1_RUN");
  // The first item was added without a type and reads as QorvTag, the default.
  EXPECT_EQ(com::CLng(com::get(com::call_default(late_, int32_t{1}), "ItemType")), qv::QorvTag);
}

TEST_F(OPCItems, BothInterfacesReadTheSameItemAndEveryMissedLookupRaises) {
  com::Ptr<qv::IAOOPCItem> item = shared_->Add("PUMP1_RUN", "TAGNAME", "Tag", "", qv::QorvTag);
  EXPECT_EQ(item->get_ItemName(), "PUMP1_RUN");
  EXPECT_EQ(com::CStr(com::get(com::Variant(com::query<qv::I_AOOPCItem>(item)), "ItemName")), "PUMP1_RUN");
  // Written through the typed item and counted through the late-bound lookup, which shows that
  // both reach one property list.
  item->get_MiscProperties()->Add("Scale", "1");
  EXPECT_EQ(com::CLng(com::get(com::get(com::call_default(late_, int32_t{1}), "MiscProperties"), "Count")), 1);

  items_->get_MiscProperties()->Add("RowID", "12");
  // The list has misc properties of its own, apart from those of its items, and finds them without
  // regard to case.
  EXPECT_EQ(shared_->get_MiscProperties()->get_Item(com::Variant("rowid"))->get_Value(), "12");

  // A missing key raises 5 and a position past the end raises 9; here position 2 of a list of one.
  EXPECT_EQ(error_of([&] { com::call_default(late_, std::string("Absent")); }), 5);
  EXPECT_EQ(error_of([&] { shared_->get_Item(com::Variant(int32_t{2})); }), 9);
  EXPECT_EQ(error_of([&] { shared_->Remove(com::Variant("Absent")); }), 5);
  EXPECT_EQ(error_of([&] { shared_->Unused(); }), 445);
  EXPECT_EQ(error_of([&] { com::call(com::call_default(late_, int32_t{1}), "put_ItemName", std::string("x")); }), 438);
  // Removal also goes by the property name, in any case, not by PUMP1_RUN.
  shared_->Remove(com::Variant("tagname"));
  EXPECT_EQ(shared_->get_Count(), 0);
}

}  // namespace
