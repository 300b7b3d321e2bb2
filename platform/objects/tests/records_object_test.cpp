#include <gtest/gtest.h>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "interfaces/records.h"

namespace {

class RecordObjects : public com::testing::ComTest {};

TEST_F(RecordObjects, ARecordKeepsItsItemsInOrderWithTheirTagAttributes) {
  auto record = com::create<qv::IRecord>("QorvCDBObjects.cRecord");
  record->put_RowID("12");
  auto attributes = com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
  attributes->put_TagName("PUMP1");
  record->get_Fields()->Add("TAGNAME", "PUMP1", com::Variant(int32_t{0}), com::Variant(attributes));
  com::call(com::get(com::Variant(record), "Fields"), "Add", "DESC", "north");
  EXPECT_EQ(record->get_RowID(), "12");
  EXPECT_EQ(record->get_Fields()->get_Count(), 2);
  EXPECT_EQ(record->get_Fields()->get_Item(com::Variant(int32_t{1}))->get_TagAttributes()->get_TagName(), "PUMP1");
  EXPECT_FALSE(record->get_Fields()->get_Item(com::Variant("desc"))->get_TagAttributes());
  EXPECT_EQ(record->get_Fields()->get_Item(com::Variant(int32_t{2}))->get_Value(), "north");
}

TEST_F(RecordObjects, TableDataNamesItsRecordsItemsByTheFieldDescriptions) {
  auto data = com::create<qv::ITableData>("QorvCDBObjects.cTableData");
  auto fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
  for (const char *name : {"TAGNAME", "DESC"}) fields->Add(name, "", "CHARACTER", "8", "", "", "", "", "", "", "", "", "", name, 60);
  data->putref_Fields(fields);
  auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText("/apps/p/AL/SHARED/T");
  data->putref_RecordPath(path);

  data->AddRecord("{A}", com::Variant(com::Array::of(com::VarType::Variant, {com::Variant(), "P1", "one"})));
  data->AddRecord("{B}", com::Variant(com::Array::of(com::VarType::Variant, {com::Variant(), "P2", "two"})));
  EXPECT_EQ(data->get_Count(), 2);
  EXPECT_EQ(data->get_Item(com::Variant("{B}"))->get_Fields()->get_Item(com::Variant("DESC"))->get_Value(), "two");
  EXPECT_EQ(data->get_Item(com::Variant(int32_t{1}))->get_RowID(), "{A}");
  EXPECT_TRUE(com::same_object(data->get_RecordPath(), path));
  EXPECT_EQ(data->get_Fields()->get_Count(), 2);
  std::vector<std::string> rows;
  com::for_each(com::Variant(data), [&](const com::Variant &record) { rows.push_back(com::CStr(com::get(record, "RowID"))); });
  EXPECT_EQ(rows, (std::vector<std::string>{"{A}", "{B}"}));
}

}  // namespace
