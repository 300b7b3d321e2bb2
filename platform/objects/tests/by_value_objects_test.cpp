// Record paths, tag attributes, field descriptions, records and table data cross processes as
// copies: what a server process kept and handed back still reads the same once that process has
// ended.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "remote_fixture.h"

using com::Variant;
using namespace comtest;

namespace {

// Gives the tests below a shared suite on top of the COM test fixture.
class ByValueObjects : public com::testing::ComTest {};

// Hands value to a server process, changes the original through change, and answers the
// server's copy as received after the server has ended.
template <typename Change>
Variant kept_by_ended_server(const Variant &value, Change change) {
  // The process id is taken while the server is still running, since the hub is released before
  // the wait for its end.
  Variant hub = com::CreateObject(hub_test);
  pid_t pid = pid_of(hub);
  com::let(hub, "Kept", value);
  // Changing the original after it was handed over shows whether the server held a copy or a link
  // back to this object.
  change();
  Variant kept = com::get(hub, "Kept");
  // Drops this function's reference to the hub before checking that the process ends. What kept
  // answers afterwards therefore cannot come from that process.
  hub = Variant();
  EXPECT_TRUE(ends(pid));
  return kept;
}

TEST_F(ByValueObjects, ARecordPathKeepsItsWholeStateAfterTheServerEnds) {
  Variant path = com::CreateObject("QorvCDBObjects.cRecordPath");
  // The path covers the harder parts of the format: backslashes in the application, a row item, an
  // escaped comma in a value, and a filter that itself contains "!".
  com::call(path, "SetPathText", "C:\\APPS\\PLANT1/ALARMS/SHARED/AL_GROUP!$ROW=17,GRP=A%2CB/AL_DEF@F < \"V!\"");
  std::string sent;
  // The text comes back through the by-reference argument. It is taken before the transfer and
  // serves as the expected value.
  com::call(path, "PathText", true, false, 0, false, Variant::ref(sent));

  Variant kept = kept_by_ended_server(path, [&] { com::call(path, "SetPathText", "/other/T/USER/X"); });

  std::string text;
  com::call(kept, "PathText", true, false, 0, false, Variant::ref(text));
  EXPECT_EQ(text, sent);
  EXPECT_EQ(com::CStr(com::get(kept, "Task")), "ALARMS");
  // Level 1 is the first table. Its value is still written with %2C, so the comma was not turned
  // into an item separator on the way.
  EXPECT_EQ(com::CStr(com::call(kept, "LevelText", 1)), "AL_GROUP!$ROW=17,GRP=A%2CB");
  // The copy is this process's own: the original went on changing apart from it.
  com::call(path, "PathText", true, false, 0, false, Variant::ref(text));
  EXPECT_EQ(text, "/other/T/USER/X");
}

// PUMPSTRUCT is not one of the type names known from the start, so this checks that a type name
// met at run time survives the transfer. The escaped comma in the description does the same for
// item text.
TEST_F(ByValueObjects, TagAttributesKeepTheirTextAndStructureTypeAfterTheServerEnds) {
  Variant attributes = com::CreateObject("QorvCDBObjects.cTagAttributes");
  com::let(attributes, "AttributeText", "TAGNAME=P1,TAGTYPE=PUMPSTRUCT,TAGDESCR=Pump%2C north,TAGCHGBITS=ON");
  std::string sent = com::CStr(com::get(attributes, "AttributeText"));

  Variant kept = kept_by_ended_server(attributes, [&] { com::call(attributes, "Clear"); });

  EXPECT_EQ(com::CStr(com::get(kept, "AttributeText")), sent);
  EXPECT_EQ(com::CStr(com::get(kept, "TypeName")), "PUMPSTRUCT");
  // The original really was cleared, so the equal text above comes from the copy.
  EXPECT_EQ(com::CStr(com::get(attributes, "TagName")), "");
}

// Table data holds other objects, and this follows them down to the tag attributes of one field in
// one record.
TEST_F(ByValueObjects, TableDataKeepsItsPathFieldsRecordsAndTagAttributesAfterTheServerEnds) {
  Variant data = com::CreateObject("QorvCDBObjects.cTableData");
  Variant path = com::CreateObject("QorvCDBObjects.cRecordPath");
  com::call(path, "SetPathText", "C:\\APPS\\PLANT1/ALARMS/SHARED/ALMDEF");
  com::set(data, "RecordPath", path);
  std::string sent;
  com::call(path, "PathText", true, false, 0, false, Variant::ref(sent));
  Variant fields = com::CreateObject("QorvCDBObjects.cFields");
  Variant field = com::call(fields, "Add", "TAGNAME", "P1", "TAG", "32", "", "", "", "", "", "u", "", "ANALOG", "ANALOG",
                            "Tag|Name", 96);
  com::let(field, "KeyLabels", "A,B");
  com::set(data, "Fields", fields);
  // Both dimensions start at 0, but the values go in from index 1: field name, value and tag
  // attribute text, in column 1.
  com::Array row(com::VarType::Variant, {{0, 3}, {0, 1}});
  row.set({1, 1}, Variant("TAGNAME"));
  row.set({2, 1}, Variant("P1"));
  row.set({3, 1}, Variant("TAGNAME=P1,TAGTYPE=PUMPSTRUCT,TAGDIMEN=4"));
  com::call(data, "AddRecord", "{R1}", Variant(std::move(row)));

  // The field is added to the original collection after the transfer, so the count of 1 below
  // shows that the copy has its own fields.
  Variant kept = kept_by_ended_server(data, [&] { com::call(fields, "Add", "EXTRA", "", "", "", "", "", "", "", "", "", "", "", "", "", 0); });

  std::string text;
  com::call(com::get(kept, "RecordPath"), "PathText", true, false, 0, false, Variant::ref(text));
  EXPECT_EQ(text, sent);
  Variant kept_fields = com::get(kept, "Fields");
  EXPECT_EQ(com::CLng(com::get(kept_fields, "Count")), 1);
  Variant kept_field = com::get(kept_fields, "Item", "TAGNAME");
  // Compares the members as text, so the title width given as the number 96 is expected as "96".
  for (const auto &[member, value] : std::vector<std::pair<const char *, std::string>>{
           {"Value", "P1"}, {"TypeName", "TAG"}, {"Size", "32"}, {"Flags", "u"}, {"TagTypes", "ANALOG"},
           {"Title", "Tag|Name"}, {"TitleWidth", "96"}, {"KeyLabels", "A,B"}}) {
    EXPECT_EQ(com::CStr(com::get(kept_field, member)), value) << member;
  }
  Variant record = com::get(kept, "Item", "{R1}");
  Variant item = com::get(com::get(record, "Fields"), "Item", 1);
  EXPECT_EQ(com::CStr(com::get(item, "Value")), "P1");
  // The attributes were given as one text in the row and are read back here as an object with
  // separate members.
  Variant attributes = com::get(item, "TagAttributes");
  EXPECT_EQ(com::CStr(com::get(attributes, "TypeName")), "PUMPSTRUCT");
  EXPECT_EQ(com::CStr(com::get(attributes, "Dimension")), "4");
}

// The record goes out and comes back in one call, so the caller's variable ends up holding a
// different object with the same contents.
TEST_F(ByValueObjects, ARecordOfAByReferenceArgumentComesBackAsTheServersOwnCopy) {
  Variant record = com::CreateObject("QorvCDBObjects.cRecord");
  com::let(record, "RowID", "7");
  com::call(com::get(record, "Fields"), "Add", "DESC", "north");
  Variant server = com::CreateObject(remote_test);
  // A second variable for the same object: the call may replace what argument holds, while record
  // still names the original for the comparison.
  Variant argument = record;
  com::call(server, "Pass", Variant::ref(argument));
  // Stops the test here if no object came back, because the next line asks for one.
  ASSERT_TRUE(argument.is_object());
  EXPECT_FALSE(com::same_object(argument.object(), record.object()));
  EXPECT_EQ(com::CStr(com::get(argument, "RowID")), "7");
  EXPECT_EQ(com::CStr(com::get(com::get(com::get(argument, "Fields"), "Item", "DESC"), "Value")), "north");
}

}  // namespace
