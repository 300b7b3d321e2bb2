/*
 * Works on the implementation classes directly, made with com::make, to check members that the
 * typed and late-bound interfaces build on. One test puts an object into a list and compares the
 * listed copy with the original; the other fills the data of a generated file and reads it back
 * through both interfaces.
 */
#include <gtest/gtest.h>

#include <string>

#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "error_of.h"
#include "instances/AOIObjectData.h"
#include "instances/IObject.h"
#include "instances/IObjects.h"

namespace {

class LibraryMembers : public com::testing::ComTest {};

TEST_F(LibraryMembers, ACopiedObjectSharesItsInstancesButNotItsGroupDescription) {
  com::Ptr<templatelib::IObject> original = com::make<templatelib::IObject>();
  original->put_InstanceID("{ID-1}");
  original->put_InstanceBaseName("Pump");
  original->put_Qvapp("/apps/Plant");
  original->put_ParentInstanceID("{PARENT}");
  original->put_ParentInstanceNumber(3);
  original->put_InstanceDataAvailable(true);
  original->put_InstanceTVarDataAvailable(true);
  original->put_GroupDescription("Pumps");

  com::Ptr<templatelib::IObjects> list = com::make<templatelib::IObjects>();
  // Adding a null object is ignored: no error, and no entry.
  list->AddIObject(nullptr);
  EXPECT_EQ(list->get_Count(), 0);
  list->AddIObject(original);
  com::Ptr<qv::I_IObject> copy = list->get_Item(com::Variant("{id-1}"));
  // The list holds a new object, so later changes to the simple values of one do not have to reach
  // the other.
  EXPECT_FALSE(com::same_object(copy, original));
  EXPECT_EQ(copy->get_InstanceBaseName(), "Pump");
  EXPECT_EQ(copy->get_Qvapp(), "/apps/Plant");
  EXPECT_EQ(copy->get_ParentInstanceID(), "{PARENT}");
  EXPECT_EQ(copy->get_ParentInstanceNumber(), 3);
  EXPECT_TRUE(copy->get_InstanceDataAvailable());
  EXPECT_EQ(copy->get_GroupDescription(), "");
  // InstanceDataAvailable is true on the copy, so it cannot be what hides this flag; the flag
  // itself was not carried over.
  EXPECT_FALSE(copy->get_InstanceTVarDataAvailable());

  // The instances are shared rather than cloned: one added through the copy is counted on the
  // original.
  copy->get_Instances()->Add("P1", 1, "Pump", "", 0);
  EXPECT_EQ(original->get_Instances()->get_Count(), 1);

  // The original's InstanceID is already a key in the list, so adding it again raises 457 and
  // leaves one entry.
  EXPECT_EQ(error_of([&] { list->AddIObject(original); }), 457);
  EXPECT_EQ(list->get_Count(), 1);
}

TEST_F(LibraryMembers, GeneratedFileDataLeavesTheRecordFieldsEmpty) {
  com::Ptr<templatelib::AOIObjectData> data = com::make<templatelib::AOIObjectData>();
  data->put_InstanceID("{ID-1}");
  data->put_InstanceNumber(2);
  data->put_AOObjectType(qv::AOQorvFile);
  data->put_FilePath("/apps/Plant/USER/pump2.prg");
  data->put_RecordPath("/apps/Plant/task/files");
  data->put_OwnedByAO(qv::AOFileOwnedByOther);
  data->put_Qvapp("c:\\apps\\plant");
  com::Variant late(data->dispatch());
  // Only file values were set, and the record fields must read as empty strings rather than raise.
  EXPECT_EQ(com::CStr(com::get(late, "CFGObjRowid")), "");
  EXPECT_EQ(com::CStr(com::get(late, "CFGObjTablePath")), "");
  EXPECT_EQ(com::CStr(com::get(late, "Table")), "");
  EXPECT_EQ(com::CStr(com::get(late, "Qvapp")), "C:\\APPS\\PLANT");
  EXPECT_EQ(com::CLng(com::get(late, "OwnedByAO")), qv::AOFileOwnedByOther);

  auto shared = com::query<qv::IAOIObjectData>(data);
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->get_FilePath(), "/apps/Plant/USER/pump2.prg");
  EXPECT_EQ(shared->get_InstanceNumber(), 2);
  data->put_Qvapp("/apps/Plant");
  EXPECT_EQ(shared->get_Qvapp(), "/apps/Plant");
  // The setter cannot be called late-bound under its C++ name; the call raises 438, member not
  // supported.
  EXPECT_EQ(error_of([&] { com::call(late, "put_Qvapp", std::string("x")); }), 438);
}

}  // namespace
