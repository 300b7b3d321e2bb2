// A client's whole road through IAOServer: a record template made, instantiated, read, named and
// deleted again, with the records written by the configuration database server in its own
// process and the instance events heard on the application-object hub.
#include <gtest/gtest.h>

#include "client_road_fixture.h"

namespace servertest {
namespace {

TEST_F(ClientRoad, AGroupTemplateIsInstantiatedReadNamedAndDeletedThroughTheClientInterface) {
  group_template();
  EXPECT_EQ(instancetest::database_servers(), 0u);
  const std::string id = create(3);
  ASSERT_NE(id, "");
  EXPECT_EQ(log_, (Log{"begin 0", "ask Searching for Objects in Group  Group ", "ask Creating  Group.1 ",
                       "ask Creating  Group.2 ", "ask Creating  Group.3 ", "end", "end"}));
  EXPECT_EQ(instancetest::database_servers(), 1u);
  EXPECT_EQ(groups(), groups_with({"G1", "G2", "G3"}));
  EXPECT_EQ(instance_events(1), std::vector<std::string>{"2:-"});

  bool instance_data = true, variable_data = false, item_data = false;
  const com::Ptr<qv::IAOIObject> object =
      client_->GetIObject(app_, id, "", "", 0, instance_data, variable_data, item_data);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->get_Instances()->get_Count(), 3);
  int32_t syntax = qv::AOINInstanceArray;
  com::Variant number(2);
  EXPECT_EQ(client_->QualifiedObjectNameFromInstanceID(app_, id, syntax, number), "Group(2)");
  EXPECT_EQ(client_->InstanceIDFromQualifiedObjectName(app_, "Group(2)"), id);
  EXPECT_EQ(first_object(), id);

  bool feedback = false;
  client_->RemoveObjectInstances(app_, 1, nullptr, id, "", feedback);
  EXPECT_EQ(groups(), groups_with({"G1", "G2"}));
  EXPECT_EQ(instance_events(1), std::vector<std::string>{"3:3"});
  client_->DeleteIObject(app_, nullptr, id, "", feedback);
  EXPECT_EQ(groups(), sample_groups_);

  client_ = nullptr;
  EXPECT_TRUE(database_servers_become(0));
}

}  // namespace
}  // namespace servertest
