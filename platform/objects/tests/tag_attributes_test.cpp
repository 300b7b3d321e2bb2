#include "objects/tag_attributes.h"

#include <gtest/gtest.h>

namespace objects {
namespace {

TEST(TagAttributesText, ANameAloneGivesAllNineItems) {
  TagAttributes attributes;
  attributes.name = "T1";
  EXPECT_EQ(attributes.text(),
            "TAGNAME=T1,TAGDOMAIN=,TAGTYPE=,TAGDIMEN=,TAGDESCR=,TAGPERWHEN=,TAGCHGBITS=OFF,TAGDEFAULT=,TAGMSGLEN=");
}

TEST(TagAttributesText, TextObjectTextKeepsEveryAttribute) {
  TagAttributes attributes;
  attributes.name = "PUMP";
  attributes.domain = "SHARED";
  attributes.type = "MOTOR_T";
  attributes.dimension = "2,3";
  attributes.description = "Pump, north = 1";
  attributes.persist_when = "A";
  attributes.change_bits = true;
  attributes.default_value = "0";
  attributes.message_length = "12";
  std::string text = attributes.text();
  EXPECT_NE(text.find("TAGDESCR=Pump%2C north %3D 1,"), std::string::npos) << text;
  TagAttributes read = TagAttributes::from_text(text);
  EXPECT_EQ(read.text(), text);
  EXPECT_EQ(read.description, "Pump, north = 1");
  EXPECT_TRUE(read.change_bits);
}

TEST(TagAttributesText, ReadingTakesItemsByNameInAnyOrderAndCase) {
  TagAttributes read = TagAttributes::from_text("tagtype=ANALOG,Unknown=x,TAGNAME=T2,TagChgBits=on");
  EXPECT_EQ(read.name, "T2");
  EXPECT_EQ(read.type, "ANALOG");
  EXPECT_TRUE(read.change_bits);
  EXPECT_EQ(read.domain, "");
  EXPECT_FALSE(TagAttributes::from_text("TAGCHGBITS=OFF").change_bits);
}

TEST(TagTypeNumbers, KnownTypesKeepTheirNumbersAndOthersCountFrom100) {
  EXPECT_EQ(tag_type_number("DIGITAL"), 1);
  EXPECT_EQ(tag_type_number("analog"), 2);
  EXPECT_EQ(tag_type_number("MESSAGE"), 5);
  EXPECT_EQ(tag_type_number(""), 0);
  int32_t first = tag_type_number("Motor_T");
  EXPECT_GE(first, 100);
  EXPECT_EQ(tag_type_number("MOTOR_T"), first);
  EXPECT_EQ(tag_type_number("VALVE_T"), first + 1);
  EXPECT_EQ(tag_type_name(first), "MOTOR_T");
  EXPECT_EQ(tag_type_name(4), "FLOAT");
  EXPECT_EQ(tag_type_name(99), "");
}

}  // namespace
}  // namespace objects
