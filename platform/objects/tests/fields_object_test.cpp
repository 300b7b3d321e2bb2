/*
 * Checks a collection of field descriptions and a tag-attribute object through COM, partly through
 * interface pointers and partly late-bound by member name. The collection tests start from the two
 * descriptions built by two_fields and look them up by position, by name and by enumeration. The
 * attribute tests write properties or an attribute text into one object and read them back from it
 * or from a second one, so the text has to carry the whole state.
 */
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
  // Add hands back the new field, which lets the key labels be set on it afterwards.
  com::Ptr<qv::IField> key =
      fields->Add("ENABLE", "Y", "KEY", "1", "", "yesno.key", "N", "", "", "b", "Y,N", "", "", "Enabled", 60);
  key->put_KeyLabels("ON,OFF");
  return fields;
}

TEST_F(FieldObjects, DescriptionsByPositionByNameAndInOrder) {
  com::Ptr<qv::IFields> fields = two_fields();
  EXPECT_EQ(fields->get_Count(), 2);
  EXPECT_EQ(fields->get_Item(com::Variant(int32_t{2}))->get_Name(), "ENABLE");
  // Lookup by name ignores case: "tagname" finds TAGNAME, whose title width is the 96 passed last
  // to Add.
  EXPECT_EQ(fields->get_Item(com::Variant("tagname"))->get_TitleWidth(), 96);
  EXPECT_TRUE(fields->get_Item(com::Variant(int32_t{1}))->get_UpperCase());
  EXPECT_FALSE(fields->get_Item(com::Variant(int32_t{2}))->get_UpperCase());
  std::vector<std::string> names;
  com::for_each(com::Variant(fields), [&](const com::Variant &field) { names.push_back(com::CStr(com::get(field, "Name"))); });
  EXPECT_EQ(names, (std::vector<std::string>{"TAGNAME", "ENABLE"}));
  // Positions run from 1 to Count, so 0 and 3 are the nearest misses on either side of two fields.
  for (const com::Variant &bad : {com::Variant(int32_t{0}), com::Variant(int32_t{3})}) {
    try {
      fields->get_Item(bad);
      // Reached when get_Item raises nothing; without it a missing error would pass unnoticed.
      ADD_FAILURE() << com::CStr(bad);
    } catch (const com::Error &error) {
      EXPECT_EQ(error.number(), 9);
    }
  }
  // An unknown name is no error, unlike a bad position: it gives a null pointer, which a
  // late-bound caller sees as Nothing.
  EXPECT_FALSE(fields->get_Item(com::Variant("NONE")));
  EXPECT_TRUE(com::get(com::Variant(fields), "Item", "NONE").is_nothing());
}

TEST_F(FieldObjects, AFieldAnswersTheKindOfAValueAndTheTokenOfALabel) {
  com::Ptr<qv::IFields> fields = two_fields();
  com::Variant tag = com::get(com::Variant(fields), "Item", int32_t{1});
  EXPECT_EQ(com::CStr(com::call(tag, "ValueKind", com::Variant::missing(), "TANK_LEVEL")), "TAG");
  com::Ptr<qv::IField> key = fields->get_Item(com::Variant("ENABLE"));
  EXPECT_EQ(key->ValueKind(com::Variant::missing(), com::Variant("Y")), "KEY");
  // A label gives the key value at the same place in its list: "ON,OFF" pairs with "Y,N", so "off"
  // is second and gives "N". A key value passed in comes back as it is.
  EXPECT_EQ(key->KeyToken("off"), "N");
  EXPECT_EQ(key->KeyToken("Y"), "Y");
  EXPECT_EQ(key->get_KeyValues(), "Y,N");
  EXPECT_EQ(key->get_KeyFile(), "yesno.key");
  // Written through one pointer and read through a new lookup, which shows that both reach the
  // same field.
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
  // MOTOR_T gets a number above 5, and the same object can turn that number back into the name.
  EXPECT_GT(number, 5);
  EXPECT_EQ(tag->TypeNameOf(number), "MOTOR_T");
  tag->put_TypeName("analog");
  EXPECT_EQ(tag->get_TypeNumber(), 2);
  // After Clear each item is still written, with nothing after its equals sign, except TAGCHGBITS,
  // which reads OFF.
  tag->Clear();
  tag->put_TagName("T9");
  EXPECT_EQ(com::CStr(com::get(com::Variant(tag), "AttributeText")),
            "TAGNAME=T9,TAGDOMAIN=,TAGTYPE=,TAGDIMEN=,TAGDESCR=,TAGPERWHEN=,TAGCHGBITS=OFF,TAGDEFAULT=,TAGMSGLEN=");
}

TEST_F(FieldObjects, EveryTagAttributeSetByNameSurvivesTheAttributeText) {
  struct Attribute {
    const char *member;
    const char *value;
    const char *item;  // as the attribute text writes it
  };
  // Several values hold a comma or an equals sign, the characters that separate items and names in
  // the text. They must be written as %2C and %3D: "a, b = c" becomes "a%2C b %3D c", with its
  // blanks kept.
  const Attribute attributes[] = {
      {"TagName", "P=1", "TAGNAME=P%3D1"},          {"Domain", "USER", "TAGDOMAIN=USER"},
      {"TypeName", "Pump_T", "TAGTYPE=PUMP_T"},     {"Dimension", "2,3", "TAGDIMEN=2%2C3"},
      {"Description", "a, b = c", "TAGDESCR=a%2C b %3D c"}, {"Persistence", "A", "TAGPERWHEN=A"},
      {"DefaultValue", "x=y", "TAGDEFAULT=x%3Dy"},  {"MessageLength", "12", "TAGMSGLEN=12"},
  };
  com::Variant tag = com::CreateObject("QorvCDBObjects.cTagAttributes");
  for (const Attribute &a : attributes) com::let(tag, a.member, a.value);
  com::let(tag, "ChangeBits", true);
  const std::string text = com::CStr(com::get(tag, "AttributeText"));
  EXPECT_NE(text.find("TAGCHGBITS=ON"), std::string::npos) << text;

  com::Variant copy = com::CreateObject("QorvCDBObjects.cTagAttributes");
  com::let(copy, "AttributeText", text);
  for (const Attribute &a : attributes) {
    EXPECT_NE(text.find(a.item), std::string::npos) << a.item << " in " << text;
    // TypeName is the one value that comes back changed, in upper case.
    EXPECT_EQ(com::CStr(com::get(copy, a.member)), a.member == std::string("TypeName") ? "PUMP_T" : a.value) << a.member;
  }
  EXPECT_TRUE(com::CBool(com::get(copy, "ChangeBits")));
  // A type outside the key list keeps its name through its number.
  EXPECT_EQ(com::CStr(com::call(copy, "TypeNameOf", com::get(copy, "TypeNumber"))), "PUMP_T");
  EXPECT_EQ(com::CStr(com::call(copy, "DifferenceText", text)), "");
  com::let(copy, "Dimension", "4");
  // A differing item shows the value from the given text, then the object's own, in their escaped
  // form.
  EXPECT_EQ(com::CStr(com::call(copy, "DifferenceText", text)), "TAGDIMEN=2%2C3<>4");
}

}  // namespace
