// Field arrays of the current row and the descriptions of a table's fields.
#include <gtest/gtest.h>

#include "com/array.h"
#include "com/basic.h"
#include "tables_fixture.h"

namespace {

using cdbserver::testing::Tables;
using cdbserver::testing::pumps_row;
using cdbserver::testing::tanks_row;
using com::Variant;

// The tests read the open table's row through RetrieveFields and its descriptions through
// BuildFields. In a field array the columns count from 1; row 1 holds the name, row 2 the value
// and row 3 the tag's attributes.
class Fields : public Tables {
 protected:
  // Flag and pointer are taken by value, so a test can pass literals or nullptr and a change to
  // either ends with this call.
  Variant read(int32_t table, const Variant &numbers = Variant::missing(), bool tags = false,
               com::Ptr<qv::IFields> fields = nullptr) {
    return server_->RetrieveFields(table, numbers, tags, fields);
  }
  // An upper bound of 0 means no fields and gives an empty list.
  std::vector<std::string> names(const Variant &array) {
    std::vector<std::string> result;
    for (int32_t j = 1; j <= array.array().ubound(2); ++j) result.push_back(com::CStr(array.array().get({1, j})));
    return result;
  }
  // Counts the tag information fields too, which RetrieveFields leaves out.
  int32_t field_count(int32_t table) { return com::CLng(com::call(server_->CfgControl, "CdbNumFld", table)); }
  com::Ptr<qv::IField> described(const com::Ptr<qv::IFields> &fields, const std::string &name) {
    return fields->get_Item(Variant(name));
  }
};

TEST_F(Fields, TagInformationColumnsHaveNoColumnAndAListTakesItsFieldsInItsOrder) {
  int32_t table = open(path("ALARM", "SHARED", {{"ALMGRP", {}, pumps_row}, {"ALMDEF"}}));
  Variant all = read(table);
  const int32_t count = field_count(table);
  EXPECT_EQ(count - 2, all.array().ubound(2));  // the type and the description of TAGNAME
  // Without the tags flag row 3 stays Empty; with it, a field that names no tag gets an empty
  // string.
  EXPECT_TRUE(all.array().get({3, 1}).is_empty());

  // Fields 3 and 4 are TAGNAME's type and description, under its name.
  Variant listed = read(table, Variant(std::string("5,1,3")));
  com::Ptr<qv::IFields> fields = server_->BuildFields(table);
  // Of "5,1,3" only 5 and 1 come back, in that order: field 3 is tag information and is dropped
  // without an error.
  EXPECT_EQ((std::vector<std::string>{fields->get_Item(Variant(5))->get_Name(), fields->get_Item(Variant(1))->get_Name()}),
            names(listed));
  EXPECT_EQ("TAGNAME", fields->get_Item(Variant(3))->get_Name());

  // The number in the error is the place in the list, not the field asked for: each of these lists
  // fails at its first entry, hence 1 for all three.
  for (const char *outside : {"0", "99", "-1,2"}) {
    try {
      read(table, Variant(std::string(outside)));
      ADD_FAILURE() << outside;
    } catch (const com::Error &error) {
      EXPECT_EQ(521, error.number());
      EXPECT_EQ("RetrieveFields", error.source());
      EXPECT_EQ("Nth Field = 1", error.description());
    }
  }
}

TEST_F(Fields, TagValuesGetTheirAttributesAndABlankOneIsNotLookedAt) {
  int32_t table = open(path("ALARM", "SHARED", {{"ALMGRP", {}, pumps_row}}));
  com::Ptr<qv::IFields> fields = server_->BuildFields(table);
  // The result is already in the comma-separated form that RetrieveFields takes as its list.
  const std::string acktag = server_->FieldNamesToNumbers(Variant(std::string("ACKTAG")), fields);
  Variant tagged = read(table, Variant(acktag), true, fields);
  EXPECT_EQ("ALARMACK", com::CStr(tagged.array().get({2, 1})));
  // The read leaves the server's TagAttributes at the tag it looked up, so this is compared before
  // another read.
  EXPECT_EQ(server_->TagAttributes->get_AttributeText(), com::CStr(tagged.array().get({3, 1})));
  EXPECT_EQ("ALARMACK", server_->TagAttributes->get_TagName());
  Variant all = read(table, Variant::missing(), true, fields);
  EXPECT_EQ("", com::CStr(all.array().get({3, 1})));  // DOMAIN's value names no tag

  // Another row of the same table, so the field number in acktag still holds.
  table = open(path("ALARM", "SHARED", {{"ALMGRP", {}, tanks_row}}));
  Variant blank = read(table, Variant(acktag), true, nullptr);  // no description is asked
  EXPECT_EQ("", com::CStr(blank.array().get({3, 1})));
  // In Basic, CStr turns an Empty variant into "" as well, so only the type shows that a string
  // was stored.
  EXPECT_TRUE(blank.array().get({3, 1}).type() == com::VarType::String);
}

TEST_F(Fields, DescriptionsCarryTypeFlagsKeyListsAndTitleWidths) {
  int32_t table = open(path("ALARM", "SHARED", {{"ALMGRP", {}, pumps_row}, {"ALMDEF"}}));
  com::Ptr<qv::IFields> definitions = server_->BuildFields(table);
  // Every field is described, tag information included, so a description's position equals the
  // field's number.
  EXPECT_EQ(field_count(table), definitions->get_Count());
  // Flags belong to the field within its table: GROUP has "ru" here but "u" in ALMGRP below.
  EXPECT_EQ("ru", described(definitions, "GROUP")->get_Flags());
  EXPECT_EQ("bv", described(definitions, "DEADBAND")->get_Flags());
  com::Ptr<qv::IField> tag = described(definitions, "TAGNAME");
  EXPECT_EQ("TAG", tag->get_TypeName());
  // A description also carries the value in the current row, so the table must be positioned
  // before BuildFields.
  EXPECT_EQ("MOTOR[1]", tag->get_Value());
  EXPECT_FALSE(tag->get_TagTypes().empty());
  EXPECT_EQ("tagtypes", tag->get_KeyFile());
  // Size 32 gives three units a character, but size 8 below gives 60, not 24, so the width is not
  // simply proportional.
  EXPECT_EQ(96, tag->get_TitleWidth());  // size 32
  EXPECT_EQ("TAGNUM", described(definitions, "LIMIT")->get_TypeName());
  EXPECT_EQ("8", described(definitions, "GROUP")->get_Size());

  table = open(path("ALARM", "SHARED", {{"ALMGRP", {}, pumps_row}}));
  com::Ptr<qv::IFields> groups = server_->BuildFields(table);
  com::Ptr<qv::IField> horn = described(groups, "HORN");
  EXPECT_EQ("KEY", horn->get_TypeName());
  EXPECT_EQ("Y,N", horn->get_KeyValues());
  EXPECT_EQ("ON,OFF", horn->get_KeyLabels());
  EXPECT_EQ("onoff", horn->get_KeyFile());
  com::Ptr<qv::IField> priority = described(groups, "PRIORITY");
  // A plain number field has neither keys nor tag types; these getters then answer an empty text.
  for (const std::string &text : {priority->get_KeyValues(), priority->get_KeyLabels(), priority->get_KeyFile(),
                                  priority->get_TagTypes()}) {
    EXPECT_EQ("", text);
  }
  EXPECT_EQ("NUMBER", priority->get_TypeName());
  EXPECT_EQ("1", priority->get_DefaultValue());
  EXPECT_EQ("999", priority->get_HighLimit());
  EXPECT_EQ(60, described(groups, "GROUP")->get_TitleWidth());  // size 8, a short title
  EXPECT_EQ("u", described(groups, "GROUP")->get_Flags());

  EXPECT_EQ("CHARACTER", server_->FieldTypeName(server_->Constants.QVCFGFLD_TYPE_CHARACTER));
  // An unknown type number gives an empty name, not an error.
  EXPECT_EQ("", server_->FieldTypeName(12345));
}

TEST_F(Fields, NamesBecomeNumbersOfExactlyMatchingDescriptions) {
  int32_t table = open(path("ALARM", "SHARED", {{"ALMGRP", {}, pumps_row}, {"ALMDEF"}}));
  com::Ptr<qv::IFields> fields = server_->BuildFields(table);
  int32_t tagname = 0;
  for (int32_t n = 1; n <= fields->get_Count(); ++n) {
    // Tag information fields share the name TAGNAME, so the check for 0 keeps the first match;
    // otherwise a later one would win.
    if (tagname == 0 && fields->get_Item(Variant(n))->get_Name() == "TAGNAME") tagname = n;
  }
  ASSERT_NE(0, tagname);
  const std::string n = std::to_string(tagname);
  // The unknown XYZ vanishes without leaving an empty entry, while the repeated name is kept
  // twice.
  EXPECT_EQ(n + "," + n, server_->FieldNamesToNumbers(Variant(std::string("TAGNAME,XYZ,TAGNAME")), fields));
  // Names are neither trimmed nor compared without regard to case, and a list without a match
  // gives an empty text.
  EXPECT_EQ("", server_->FieldNamesToNumbers(Variant(std::string(" TAGNAME")), fields));
  EXPECT_EQ("", server_->FieldNamesToNumbers(Variant(std::string("tagname")), fields));
}

}  // namespace
