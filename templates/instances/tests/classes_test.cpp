/*
 * Pins down which classes of the template library a client can create by ProgID and which members
 * it can reach on them late-bound. The tests go through com::CreateObject and the com access
 * helpers, and error_of turns a raised error into its number, so a refusal shows as 429 for a
 * class and 438 for a member.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "error_of.h"

namespace {

class InstanceClasses : public com::testing::ComTest {};

TEST_F(InstanceClasses, TheCreatableClassesComeByProgIDAndTheOthersDoNot) {
  for (const char *progid : {"TemplateLib.AOTVarInstance", "TemplateLib.AOTVarInstances", "TemplateLib.AOIObjectData",
                             "TemplateLib.IObject", "TemplateLib.Instances", "TemplateLib.IObjects"}) {
    SCOPED_TRACE(progid);
    EXPECT_TRUE(com::CreateObject(progid).is_object());
    // The class must also be registered from this library, so one found under the same ProgID
    // elsewhere fails here.
    EXPECT_TRUE(com::find_class(progid).path.ends_with("/libTemplateLib.so"));
  }
  for (const char *progid : {"TemplateLib.Instance", "TemplateLib.AOOPCItem", "TemplateLib.AOOPCItems"}) {
    SCOPED_TRACE(progid);
    EXPECT_EQ(error_of([&] { com::CreateObject(progid); }), 429);
  }
}

TEST_F(InstanceClasses, ReadOnlyPropertiesAndTheLibrarysSettersAreOutOfReach) {
  com::Variant data = com::CreateObject("TemplateLib.AOIObjectData");
  EXPECT_EQ(com::id_of(data, "CFGObjRowid"), 0x6803000F);
  EXPECT_EQ(error_of([&] { com::let(data, "CFGObjRowid", std::string("7")); }), 438);
  // The refused assignment left no trace: the property is still empty, not "7".
  EXPECT_EQ(com::CStr(com::get(data, "CFGObjRowid")), "");

  com::Variant object = com::CreateObject("TemplateLib.IObject");
  com::Variant instances = com::CreateObject("TemplateLib.Instances");
  EXPECT_EQ(error_of([&] { com::set(object, "Instances", instances); }), 438);
  EXPECT_EQ(error_of([&] { com::call(object, "SetInstances", instances); }), 438);
  EXPECT_EQ(error_of([&] { com::call(com::CreateObject("TemplateLib.IObjects"), "AddIObject", object); }), 438);
}

}  // namespace
