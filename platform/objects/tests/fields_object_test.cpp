#include <gtest/gtest.h>

#include "com/basic.h"
#include "com/create.h"
#include "com/enumerator.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "interfaces/fields.h"

namespace {

class FieldObjects : public com::testing::ComTest {};

com::Ptr<qv::IFields> two_fields() {
  auto fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
  fields->Add("TAGNAME", "PUMP1", "TAG", "32", "", "", "", "", "", "u", "", "ANALOG,DIGITAL", "ANALOG", "Tag|Name", 96);
  com::Ptr<qv::IField> key =
      fields->Add("ENABLE", "Y", "KEY", "1", "", "yesno.key", "N", "", "", "b", "Y,N", "", "", "Enabled", 60);
  key->put_KeyLabels("ON,OFF");
  return fields;
}

TEST_F(FieldObjects, DescriptionsByPositionByNameAndInOrder) {
  com::Ptr<qv::IFields> fields = two_fields();
  EXPECT_EQ(fields->get_Count(), 2);
  EXPECT_EQ(fields->get_Item(com::Variant(int32_t{2}))->get_Name(), "ENABLE");
  EXPECT_EQ(fields->get_Item(com::Variant("tagname"))->get_TitleWidth(), 96);
  EXPECT_TRUE(fields->get_Item(com::Variant(int32_t{1}))->get_UpperCase());
  EXPECT_FALSE(fields->get_Item(com::Variant(int32_t{2}))->get_UpperCase());
  std::vector<std::string> names;
  com::for_each(com::Variant(fields), [&](const com::Variant &field) { names.push_back(com::CStr(com::get(field, "Name"))); });
  EXPECT_EQ(names, (std::vector<std::string>{"TAGNAME", "ENABLE"}));
  for (const com::Variant &bad : {com::Variant(int32_t{0}), com::Variant(int32_t{3}), com::Variant("NONE")}) {
    try {
      fields->get_Item(bad);
      ADD_FAILURE() << com::CStr(bad);
    } catch (const com::Error &error) {
      EXPECT_EQ(error.number(), bad.type() == com::VarType::String ? 5 : 9);
    }
  }
}

TEST_F(FieldObjects, AFieldAnswersTheKindOfAValueAndTheTokenOfALabel) {
  com::Ptr<qv::IFields> fields = two_fields();
  com::Variant tag = com::get(com::Variant(fields), "Item", int32_t{1});
  EXPECT_EQ(com::CStr(com::call(tag, "ValueKind", com::Variant::missing(), "TANK_LEVEL")), "TAG");
  com::Ptr<qv::IField> key = fields->get_Item(com::Variant("ENABLE"));
  EXPECT_EQ(key->ValueKind(com::Variant::missing(), com::Variant("Y")), "KEY");
  EXPECT_EQ(key->KeyToken("off"), "N");
  EXPECT_EQ(key->KeyToken("Y"), "Y");
  EXPECT_EQ(key->get_KeyValues(), "Y,N");
  EXPECT_EQ(key->get_KeyFile(), "yesno.key");
  key->put_Value("N");
  EXPECT_EQ(fields->get_Item(com::Variant(int32_t{2}))->get_Value(), "N");
}

TEST_F(FieldObjects, TagAttributesSurviveTextObjectText) {
  auto tag = com::create<qv::ITagAttributes>("QorvCDBObjects.cTagAttributes");
  const std::string text =
      "TAGNAME=P1,TAGDOMAIN=USER,TAGTYPE=MOTOR_T,TAGDIMEN=4,TAGDESCR=North%2C east,TAGPERWHEN=,"
      "TAGCHGBITS=ON,TAGDEFAULT=,TAGMSGLEN=";
  tag->put_AttributeText(text);
  EXPECT_EQ(tag->get_AttributeText(), text);
  int32_t number = tag->get_TypeNumber();
  EXPECT_GE(number, 100);
  EXPECT_EQ(tag->TypeNameOf(number), "MOTOR_T");
  tag->put_TypeName("analog");
  EXPECT_EQ(tag->get_TypeNumber(), 2);
  tag->Clear();
  tag->put_TagName("T9");
  EXPECT_EQ(com::CStr(com::get(com::Variant(tag), "AttributeText")),
            "TAGNAME=T9,TAGDOMAIN=,TAGTYPE=,TAGDIMEN=,TAGDESCR=,TAGPERWHEN=,TAGCHGBITS=OFF,TAGDEFAULT=,TAGMSGLEN=");
}

}  // namespace
