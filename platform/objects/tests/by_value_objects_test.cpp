// Record paths and tag attributes cross processes as copies: what a server process kept and
// handed back still reads the same once that process has ended.
#include <gtest/gtest.h>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "remote_fixture.h"

using com::Variant;
using namespace comtest;

namespace {

class ByValueObjects : public com::testing::ComTest {};

// Hands value to a server process, changes the original through change, and answers the
// server's copy as received after the server has ended.
template <typename Change>
Variant kept_by_ended_server(const Variant &value, Change change) {
  Variant hub = com::CreateObject(hub_test);
  pid_t pid = pid_of(hub);
  com::let(hub, "Kept", value);
  change();
  Variant kept = com::get(hub, "Kept");
  hub = Variant();
  EXPECT_TRUE(ends(pid));
  return kept;
}

TEST_F(ByValueObjects, ARecordPathKeepsItsWholeStateAfterTheServerEnds) {
  Variant path = com::CreateObject("QorvCDBObjects.cRecordPath");
  com::call(path, "SetPathText", "C:\\APPS\\PLANT1/ALARMS/SHARED/AL_GROUP!$ROW=17,GRP=A%2CB/AL_DEF@F < \"V!\"");
  std::string sent;
  com::call(path, "PathText", true, false, 0, false, Variant::ref(sent));

  Variant kept = kept_by_ended_server(path, [&] { com::call(path, "SetPathText", "/other/T/USER/X"); });

  std::string text;
  com::call(kept, "PathText", true, false, 0, false, Variant::ref(text));
  EXPECT_EQ(text, sent);
  EXPECT_EQ(com::CStr(com::get(kept, "Task")), "ALARMS");
  EXPECT_EQ(com::CStr(com::call(kept, "LevelText", 1)), "AL_GROUP!$ROW=17,GRP=A%2CB");
  // The copy is this process's own: the original went on changing apart from it.
  com::call(path, "PathText", true, false, 0, false, Variant::ref(text));
  EXPECT_EQ(text, "/other/T/USER/X");
}

TEST_F(ByValueObjects, TagAttributesKeepTheirTextAndStructureTypeAfterTheServerEnds) {
  Variant attributes = com::CreateObject("QorvCDBObjects.cTagAttributes");
  com::let(attributes, "AttributeText", "TAGNAME=P1,TAGTYPE=PUMPSTRUCT,TAGDESCR=Pump%2C north,TAGCHGBITS=ON");
  std::string sent = com::CStr(com::get(attributes, "AttributeText"));

  Variant kept = kept_by_ended_server(attributes, [&] { com::call(attributes, "Clear"); });

  EXPECT_EQ(com::CStr(com::get(kept, "AttributeText")), sent);
  EXPECT_EQ(com::CStr(com::get(kept, "TypeName")), "PUMPSTRUCT");
  EXPECT_EQ(com::CStr(com::get(attributes, "TagName")), "");
}

}  // namespace
