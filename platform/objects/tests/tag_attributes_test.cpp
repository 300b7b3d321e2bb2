/*
 * Tests tag attributes as comma-separated NAME=value text, the numbers given to tag types, and the
 * difference between two sets of attributes. Text is written in a fixed order with all items
 * present, while reading goes by name and accepts missing or unknown ones. Type numbers are
 * remembered between calls, so the order of calls matters in that test.
 */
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
  // The comma here must be escaped, or the 3 would read as an item of its own.
  attributes.dimension = "2,3";
  attributes.description = "Pump, north = 1";
  attributes.persist_when = "A";
  attributes.change_bits = true;
  attributes.default_value = "0";
  attributes.message_length = "12";
  std::string text = attributes.text();
  EXPECT_NE(text.find("TAGDESCR=Pump%2C north %3D 1,"), std::string::npos) << text;
  TagAttributes read = TagAttributes::from_text(text);
  // Comparing the two texts covers all nine attributes at once, since text() writes each of them.
  EXPECT_EQ(read.text(), text);
  EXPECT_EQ(read.description, "Pump, north = 1");
  EXPECT_TRUE(read.change_bits);
}

TEST(TagAttributesText, ReadingTakesItemsByNameInAnyOrderAndCase) {
  // The unknown item is skipped, and "on" counts as ON.
  TagAttributes read = TagAttributes::from_text("tagtype=ANALOG,Unknown=x,TAGNAME=T2,TagChgBits=on");
  EXPECT_EQ(read.name, "T2");
  EXPECT_EQ(read.type, "ANALOG");
  EXPECT_TRUE(read.change_bits);
  EXPECT_EQ(read.domain, "");
  EXPECT_FALSE(TagAttributes::from_text("TAGCHGBITS=OFF").change_bits);
}

TEST(TagTypeNumbers, KnownTypesKeepTheirKeyListNumbersAndOthersTakeTheNextFreeOne) {
  EXPECT_EQ(tag_type_number("DIGITAL"), 1);
  EXPECT_EQ(tag_type_number("analog"), 2);
  EXPECT_EQ(tag_type_number("MESSAGE"), 5);
  EXPECT_EQ(tag_type_number(""), 0);
  int32_t first = tag_type_number("Motor_T");
  // The exact number is left open, because types numbered earlier in the same process may have
  // taken some.
  EXPECT_GT(first, 5);
  // The spelling in capitals finds the number already given to Motor_T instead of taking another.
  EXPECT_EQ(tag_type_number("MOTOR_T"), first);
  EXPECT_EQ(tag_type_number("VALVE_T"), first + 1);
  // The name comes back in capitals, although it was first given as Motor_T.
  EXPECT_EQ(tag_type_name(first), "MOTOR_T");
  EXPECT_EQ(tag_type_name(4), "FLOAT");
  EXPECT_EQ(tag_type_name(9999), "");
}

// The existing attributes the cases below propose against.
TagAttributes existing() {
  return TagAttributes::from_text(
      "TAGNAME=P1,TAGDOMAIN=SHARED,TAGTYPE=ANALOG,TAGDIMEN=10,TAGDESCR=A,TAGPERWHEN=,TAGCHGBITS=OFF,"
      "TAGDEFAULT=0,TAGMSGLEN=");
}

TEST(TagAttributesDifference, OnlyAttributesThatDifferAppearExistingValueFirst) {
  // The change is a plain function pointer, which works because the lambdas capture nothing.
  struct Case {
    const char *what;
    void (*change)(TagAttributes &);
    const char *difference;
  };
  // Name changes are not reported, and case is ignored for domain and type. Message lengths
  // compare by leading number, so "00 chars" equals none, while 12 gives TAGMSGLEN=<>12 with an
  // empty left side.
  const Case cases[] = {
      {"the same", [](TagAttributes &) {}, ""},
      {"another name", [](TagAttributes &a) { a.name = "P2"; }, ""},
      {"domain in another case", [](TagAttributes &a) { a.domain = "shared"; }, ""},
      {"type in another case", [](TagAttributes &a) { a.type = "analog"; }, ""},
      {"trailing blanks", [](TagAttributes &a) { a.description = "A   "; a.default_value = "0 "; }, ""},
      {"message length 0 for none", [](TagAttributes &a) { a.message_length = "0"; }, ""},
      {"message length by its number", [](TagAttributes &a) { a.message_length = "00 chars"; }, ""},
      {"dimension and description", [](TagAttributes &a) { a.dimension = "20"; a.description = "B"; },
       "TAGDIMEN=10<>20,TAGDESCR=A<>B"},
      {"message length", [](TagAttributes &a) { a.message_length = "12"; }, "TAGMSGLEN=<>12"},
      {"change bits", [](TagAttributes &a) { a.change_bits = true; }, "TAGCHGBITS=OFF<>ON"},
      {"another domain, escaped", [](TagAttributes &a) { a.domain = "USER"; a.description = "x,y=z"; },
       "TAGDOMAIN=SHARED<>USER,TAGDESCR=A<>x%2Cy%3Dz"},
  };
  for (const Case &c : cases) {
    TagAttributes proposed = existing();
    c.change(proposed);
    // The argument supplies the value left of "<>" and the object itself the one on the right.
    EXPECT_EQ(proposed.difference(existing()), c.difference) << c.what;
  }
}

}  // namespace
}  // namespace objects
