/*
 * Tests records, their fields and the table data that holds them, through early-bound interfaces
 * and by name. A record's items come from direct Add calls, or from an array passed to AddRecord.
 * That array holds either bare values, named by the table's field descriptions, or a
 * two-dimensional row carrying names, values and tag attribute texts. Arrays use slots from 1 and
 * leave slot 0 empty. Lookups take a position from 1 or a name in any case, and a missing name
 * gives no object.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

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
  // The late-bound call leaves out the last two arguments and reaches the same collection, so the
  // count becomes 2.
  com::call(com::get(com::Variant(record), "Fields"), "Add", "DESC", "north");
  EXPECT_EQ(record->get_RowID(), "12");
  EXPECT_EQ(record->get_Fields()->get_Count(), 2);
  EXPECT_EQ(record->get_Fields()->get_Item(com::Variant(int32_t{1}))->get_TagAttributes()->get_TagName(), "PUMP1");
  // An item added without tag attributes gives a null pointer, which converts to false.
  EXPECT_FALSE(record->get_Fields()->get_Item(com::Variant("desc"))->get_TagAttributes());
  EXPECT_EQ(record->get_Fields()->get_Item(com::Variant(int32_t{2}))->get_Value(), "north");
}

TEST_F(RecordObjects, TableDataNamesItsRecordsItemsByTheFieldDescriptions) {
  auto data = com::create<qv::ITableData>("QorvCDBObjects.cTableData");
  auto fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
  // The order of the descriptions matters: TAGNAME names slot 1 of a record's values and DESC slot
  // 2.
  for (const char *name : {"TAGNAME", "DESC"}) fields->Add(name, "", "CHARACTER", "8", "", "", "", "", "", "", "", "", "", name, 60);
  data->putref_Fields(fields);
  auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText("/apps/p/AL/SHARED/T");
  data->putref_RecordPath(path);

  // The empty first element fills slot 0, so "P1" falls to TAGNAME and "one" to DESC.
  data->AddRecord("{A}", com::Variant(com::Array::of(com::VarType::Variant, {com::Variant(), "P1", "one"})));
  data->AddRecord("{B}", com::Variant(com::Array::of(com::VarType::Variant, {com::Variant(), "P2", "two"})));
  EXPECT_EQ(data->get_Count(), 2);
  EXPECT_EQ(data->get_Item(com::Variant("{B}"))->get_Fields()->get_Item(com::Variant("DESC"))->get_Value(), "two");
  EXPECT_EQ(data->get_Item(com::Variant(int32_t{1}))->get_RowID(), "{A}");
  EXPECT_TRUE(com::same_object(data->get_RecordPath(), path));
  EXPECT_EQ(data->get_Fields()->get_Count(), 2);
  std::vector<std::string> rows;
  // Enumeration must give the records in the order they were added.
  com::for_each(com::Variant(data), [&](const com::Variant &record) { rows.push_back(com::CStr(com::get(record, "RowID"))); });
  EXPECT_EQ(rows, (std::vector<std::string>{"{A}", "{B}"}));
}

// A row as the server reads it: (0 To 3, 0 To n), column k a field's name, value and the
// attribute text of the tag it names.
com::Variant field_row(const std::vector<std::array<std::string, 3>> &columns) {
  // The bounds are inclusive, so three columns need 0 to 3, with row 0 and column 0 left empty.
  com::Array row(com::VarType::Variant, {{0, 3}, {0, static_cast<int32_t>(columns.size())}});
  for (size_t k = 0; k < columns.size(); ++k) {
    // Shifts both indexes by one: the name of the first column, part 0 of k 0, goes to {1, 1}.
    for (int32_t part = 0; part < 3; ++part) row.set({part + 1, static_cast<int32_t>(k + 1)}, com::Variant(columns[k][part]));
  }
  return com::Variant(std::move(row));
}

TEST_F(RecordObjects, ARecordAddedFromAFieldRowKeepsTheTagAttributesOfItsThirdPart) {
  // No field descriptions are set here, so the item names have to come from the row itself.
  auto data = com::create<qv::ITableData>("QorvCDBObjects.cTableData");
  // The comma in the description is written %2C, since a plain one would end the item.
  const std::string attributes = "TAGNAME=PUMP1,TAGDOMAIN=SHARED,TAGTYPE=ANALOG,TAGDESCR=North%2C east";
  com::Ptr<qv::IRecord> record = data->AddRecord(
      "{A1}", field_row({{"TAGNAME", "PUMP1", attributes}, {"DESC", "north", ""}, {"TAGNAME", "PUMP1 ", " "}}));
  com::Ptr<qv::IRecordFields> items = record->get_Fields();
  // Stops here on a wrong count, as the lines below fetch items by position and call through them.
  ASSERT_EQ(items->get_Count(), 3);
  com::Ptr<qv::ITagAttributes> tag = items->get_Item(com::Variant(int32_t{1}))->get_TagAttributes();
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->get_Description(), "North, east");
  EXPECT_EQ(tag->get_TypeName(), "ANALOG");
  EXPECT_FALSE(items->get_Item(com::Variant(int32_t{2}))->get_TagAttributes());
  // Its attribute text is a single blank, which counts as none, just like the empty text of the
  // second column.
  EXPECT_FALSE(items->get_Item(com::Variant(int32_t{3}))->get_TagAttributes());
  // By name the first item answers; a name no item has answers Nothing, as a row identifier no
  // record has does.
  EXPECT_TRUE(com::same_object(items->get_Item(com::Variant("tagname")), items->get_Item(com::Variant(int32_t{1}))));
  EXPECT_FALSE(items->get_Item(com::Variant("NONE")));
  // Row identifiers are matched without regard to case: {a1} finds the record added as {A1}.
  EXPECT_TRUE(com::same_object(data->get_Item(com::Variant("{a1}")), record));
  EXPECT_TRUE(com::get(com::Variant(data), "Item", "{B2}").is_nothing());
  // A row without a third part carries no tag attributes.
  com::Array two(com::VarType::Variant, {{0, 2}, {0, 1}});
  // Row 1 holds the name and row 2 the value. The upper bound of 2 leaves no row for attribute
  // texts.
  two.set({1, 1}, com::Variant("DESC"));
  two.set({2, 1}, com::Variant("x"));
  EXPECT_FALSE(data->AddRecord("2", com::Variant(std::move(two)))->get_Fields()->get_Item(com::Variant("DESC"))->get_TagAttributes());
}

}  // namespace
