// Taking nodes out of use and giving them back, by key or by the record path they show in every
// loaded copy of their application, and the tidying of the table node class's obsolete
// properties.
#include "com/array.h"
#include "com/basic.h"
#include "com/late_binding.h"
#include "com/create.h"
#include "interfaces/node_class.h"
#include "tree_nodes.h"

namespace {

using namespace qorvtree;
using treetest::NodeTreeTest;

class NodeDisabling : public NodeTreeTest {
 protected:
  // A loaded table of record path "/apps/plant/ALARM/SHARED/ALMGRP" below application, with a
  // record, expanded.
  forms::Node *table(forms::Node &application, const std::string &below) {
    const std::string key = application.get_Key() + below;
    forms::Node *made = add(application.get_Key(), key, "ALMGRP", tag(NC_TABLE, true), false, com::Variant("table"));
    add(key, key + "!$ROW=1", "1", tag(NC_RECORD, true));
    made->put_Expanded(true);
    return made;
  }
  com::Ptr<qv::INodeProperties> saved_table_properties() {
    com::Ptr<qv::INodeClass> saved = com::create<qv::INodeClass>("QorvContextMenus.QorvNodeClass");
    saved->Load(qv::machine_hive, node_classes_key, NC_TABLE);
    return saved->get_Properties();
  }
  static bool has(const com::Ptr<qv::INodeProperties> &properties, const std::string &name) {
    for (int32_t i = 1; i <= properties->get_Count(); ++i) {
      if (properties->get_Item(com::Variant(i))->get_Name() == name) return true;
    }
    return false;
  }
};

TEST_F(NodeDisabling, ADisabledNodeByKeyIsCollapsedEmptiedAndShowsTheIconItIsGiven) {
  forms::Node *plant = application("", "/APPS/PLANT", "/apps/plant", qv::qtSharedOnly);
  forms::Node *groups = table(*plant, "/ALARM/ALMGRP");
  forms::Node *other = table(*application("", "/APPS/OTHER", "/apps/plant", qv::qtSharedOnly), "/ALARM/ALMGRP");

  // The key wins over the record path, which would name both copies.
  tree_->DisableNode(groups->get_Key(), "/apps/plant/ALARM/SHARED/ALMGRP", "disabled");
  EXPECT_FALSE(groups->get_Expanded());
  EXPECT_EQ(0, groups->Children());
  EXPECT_EQ("disabled", com::CStr(groups->get_Image()));
  EXPECT_TRUE(tree_->IsNodeLoaded(*groups));
  EXPECT_TRUE(other->get_Expanded());
  EXPECT_EQ(1, other->Children());

  // An icon the image list does not hold leaves the image, the rest is done.
  tree_->DisableNode(other->get_Key(), "", "no such icon");
  EXPECT_EQ("table", com::CStr(other->get_Image()));
  EXPECT_EQ(0, other->Children());
  EXPECT_FALSE(other->get_Expanded());
}

TEST_F(NodeDisabling, AnEnabledNodeByRecordPathComesBackUnloadedInEveryCopyWithItsClassesIcon) {
  bool groups = false;
  tree_->put_UseTaskGroups(groups);
  forms::Node *plant = application("", "/APPS/PLANT", "/apps/plant", qv::QTSharedAndUser);
  add("", "HALDREXNS://W", "W", tag(NC_ADsNode));
  forms::Node *copy = application("HALDREXNS://W", "HALDREXNS://W::PLANT", "/APPS/Plant", qv::qtSharedOnly);
  forms::Node *kept = application("", "/APPS/OTHER", "/apps/other", qv::qtSharedOnly);
  // The first copy shows the domain level, the second not.
  forms::Node *both[] = {table(*plant, "/ALARM/SHARED/ALMGRP"), table(*copy, "/ALARM/ALMGRP")};
  forms::Node *elsewhere = table(*kept, "/ALARM/ALMGRP");
  for (forms::Node *each : both) tree_->DisableNode(each->get_Key(), "", "disabled");

  tree_->EnableNode("", "/apps/plant/ALARM/SHARED/ALMGRP", "");
  for (forms::Node *each : both) {
    EXPECT_FALSE(tree_->IsNodeLoaded(*each)) << each->get_Key();
    EXPECT_EQ("table", com::CStr(each->get_Image())) << each->get_Key();
    ASSERT_EQ(1, each->Children()) << each->get_Key();
    EXPECT_EQ(each->get_Key() + "/PlaceHolder", each->Child()->get_Key());
    EXPECT_FALSE(each->get_Expanded());
  }
  EXPECT_TRUE(elsewhere->get_Expanded());
  EXPECT_TRUE(tree_->IsNodeLoaded(*elsewhere));

  // Neither a key nor a path that names a node: nothing changes, nothing is raised.
  const int32_t count = nodes().Count();
  tree_->EnableNode("", "", "");
  tree_->DisableNode(" ", "/apps/gone/ALARM/SHARED/ALMGRP", "disabled");
  tree_->DisableNode("/APPS/NONE", "", "disabled");
  EXPECT_EQ(count, nodes().Count());
  EXPECT_EQ("", environment_.log());
}

TEST_F(NodeDisabling, TheTableClassLosesItsFieldMappingsAndIsSavedOnlyWhenAnyWent) {
  com::Ptr<qv::INodeProperties> properties = tree_->state().mNodeClasses->Item(NC_TABLE)->get_Properties();
  properties->Add("field mappings x", "kept");
  tree_->RemoveTableFieldMappings();
  EXPECT_TRUE(has(properties, "field mappings x"));
  EXPECT_FALSE(has(saved_table_properties(), "field mappings x"));  // nothing went, nothing saved

  properties->Add("Field Mappings ALMGRP", "NAME");
  properties->Add("Field Mappings", "DESC");
  tree_->RemoveTableFieldMappings();
  EXPECT_FALSE(has(properties, "Field Mappings ALMGRP"));
  EXPECT_FALSE(has(properties, "Field Mappings"));
  com::Ptr<qv::INodeProperties> saved = saved_table_properties();
  EXPECT_TRUE(has(saved, "field mappings x"));
  EXPECT_FALSE(has(saved, "Field Mappings ALMGRP"));
}

}  // namespace
