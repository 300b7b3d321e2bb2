// The instance folder over the template server double: the texts composed from the display
// lists, the object and instance nodes with their icons, and the order of numbered instances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ao_fixture.h"

namespace {

using namespace qorvtree;
using treetest::AOTreeTest;
using treetest::InstanceSpec;
using treetest::make_object;
using treetest::make_objects;
using treetest::ObjectSpec;

// Checks how the tree turns instantiated objects and their instances into nodes: text, tooltip,
// icon, class, loaded flag and position. The fixture sets up one application with an instance
// folder, and the tests either script the server's answer and expand the folder, or hand built
// objects straight to the tree's formatting and node-adding methods. Expected texts rest on the
// default display properties of the folder's node class, which the last test pins down. The
// folder's key carries the id and number that expansion sends to the server.
constexpr char folder_key[] = "A||AObjectInstancesRoot||1";

class InstanceFolder : public AOTreeTest {
 protected:
  void SetUp() override {
    AOTreeTest::SetUp();
    application("", "A", "/apps/a", 0);
    add("A", folder_key, "Instances", tag(NC_AOINSTANCE_FOLDER), true);
  }
  void set_display(const char *property, const std::string &fields) {
    tree_->state()
        .mNodeClasses->Item(NC_AOINSTANCE_FOLDER)
        ->get_Properties()
        ->get_Item(com::Variant(property))
        ->put_Value(fields);
  }
  // Kind 2 leads to a node of class NC_APPOBJ_INSTANCE, and no instance data is available unless a
  // test sets the flag.
  static ObjectSpec pump(const std::string &member = "") {
    return {.id = "{I1}",
            .of = {.id = "{P}", .name = "Pump", .kind = 2, .member = member},
            .base_name = "P101",
            .group_description = "north group",
            .description = "a pump"};
  }
};

TEST_F(InstanceFolder, ATextIsTheListedFieldsBetweenDelimiters) {
  // The 1 is a position in the collection, not an instance number: the object has a single
  // instance and its number is 3.
  com::Ptr<qv::IAOInstance> third =
      make_object(
          {.id = "{I1}", .of = {.name = "Pump"}, .instances = {{.number = 3, .key = "K3", .description = "third"}}})
          ->get_Instances()
          ->get_Item(com::Variant(1));
  struct Case {
    const char *fields;
    std::string member;
    bool with_instance;
    const char *text;
  };
  // A member follows the class name in brackets, and a field that yields nothing takes its
  // delimiter with it: CLASSNAME,BOGUS,IOBJECTNAME gives Pump - P101, and INSTANCEKEY without an
  // instance leaves just Pump. An empty list gives an empty text.
  const Case cases[] = {
      {"CLASSNAME,IOBJECTNAME", "", false, "Pump - P101"},
      {"CLASSNAME,IOBJECTNAME", "A", false, "Pump(A) - P101"},
      {"CLASSNAME,BOGUS,IOBJECTNAME", "", false, "Pump - P101"},
      {"CLASSDESCRIPTION,IOBJECTDESCRIPTION", "", false, "a pump - north group"},
      {"INSTANCENUMBER", "", true, "Instance 3"},
      {"INSTANCEKEY,INSTANCEDESCRIPTION", "", true, "K3 - third"},
      {"", "", true, ""},
      {"CLASSNAME,INSTANCEKEY", "", false, "Pump"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fields);
    EXPECT_EQ(c.text,
              tree_->FormatAONodeText(make_object(pump(c.member)), c.fields, " - ", c.with_instance ? third : nullptr));
  }

  // An object's list that names an instance field still gives the object its node.
  set_display("Object Display", "CLASSNAME,INSTANCEKEY");
  forms::Node *added = tree_->AddAOInstanceObjectNode(folder_key, make_object(pump()));
  ASSERT_NE(nullptr, added);
  EXPECT_EQ("Pump", added->get_Text());
}

TEST_F(InstanceFolder, TheFolderListsItsObjectsAndAnObjectWithInstancesOpensLater) {
  // Kind 0 leads to NC_CFGOBJ_INSTANCE, and without available data the node counts as loaded and
  // gets no placeholder.
  ObjectSpec valve{.id = "{I2}", .of = {.id = "{R}", .name = "Valve", .kind = 0}, .base_name = "V7"};
  ObjectSpec with_data = pump();
  with_data.data_available = true;
  // The key is the id and number the tree takes from the folder key A||AObjectInstancesRoot||1,
  // joined the way the double looks them up.
  server().instance_children["AObjectInstancesRoot|1"] = make_objects({with_data, valve});
  tree_->ExpandAOInstanceFolder(folder_key);
  const std::string pump_key = std::string(folder_key) + "||{I1}", valve_key = std::string(folder_key) + "||{I2}";
  EXPECT_EQ((std::vector<std::string>{pump_key, "  " + pump_key + "/PlaceHolder", valve_key}), listing(folder_key));
  // An instance asks for the objects below it; Nothing adds none.
  add(pump_key, pump_key + "||2", "Instance 2", tag(NC_INSTANCE_MARKER), true);
  tree_->ExpandAOInstanceFolder(pump_key + "||2");
  // Two expansions but one registration for events, so the comparison also fails if the tree
  // registers again. The script has no entry for {I1}|2, so the double answers the second request
  // with null.
  EXPECT_EQ((std::vector<std::string>{"RegisterForEvents()", "ReturnIChildren(/apps/a, AObjectInstancesRoot, 1)",
                                      "ReturnIChildren(/apps/a, {I1}, 2)"}),
            server().calls);
  EXPECT_EQ(std::vector<std::string>{pump_key + "||2/PlaceHolder"}, children(pump_key + "||2"));
  EXPECT_EQ("Pump - P101", node(pump_key)->get_Text());
  EXPECT_EQ("a pump - north group", item(pump_key, tag_tooltip));
  EXPECT_EQ("Pump", item(pump_key, tag_identifier));
  EXPECT_EQ(NC_APPOBJ_INSTANCE, item(pump_key, tag_class));
  EXPECT_EQ("False", item(pump_key, tag_loaded)) << "its instances are listed on expansion";
  EXPECT_EQ(NC_CFGOBJ_INSTANCE, item(valve_key, tag_class));
  EXPECT_EQ("True", item(valve_key, tag_loaded));
  EXPECT_EQ("Valve - V7", node(valve_key)->get_Text());
}

TEST_F(InstanceFolder, AnObjectsIconFallsFromItsInstanceIconsToItsClassIconsToItsNodeClass) {
  struct Case {
    const char *instance_closed, *instance_opened, *class_closed, *class_opened, *closed, *opened;
  };
  // The rows run down the fallback. In the second, empty instance icons give way to group and
  // file; in the third both pairs are empty and the icon of NC_APPOBJ_INSTANCE, appobject, serves
  // open and closed.
  const Case cases[] = {{"macro", "record", "group", "file", "macro", "record"},
                        {"", "", "group", "file", "group", "file"},
                        {"", "", "", "", "appobject", "appobject"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.closed);
    ObjectSpec spec = pump();
    spec.instance_closed_icon = c.instance_closed;
    spec.instance_opened_icon = c.instance_opened;
    spec.of.closed_icon = c.class_closed;
    spec.of.opened_icon = c.class_opened;
    // Each round uses the id {I1} again, so from the second on the key is already in the tree and
    // the icons must replace those of the round before.
    forms::Node *added = tree_->AddAOInstanceObjectNode(folder_key, make_object(spec));
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(c.closed, com::CStr(added->get_Image()));
    EXPECT_EQ(c.opened, com::CStr(added->get_ExpandedImage()));
  }
}

TEST_F(InstanceFolder, InstancesStandInTheOrderOfTheirNumbers) {
  ObjectSpec spec = pump();
  // 5 is listed before 3, and 0 near the end, so neither arrival order nor collection order can
  // pass for number order.
  for (int32_t number : {1, 2, 5, 3, 0, 9})
    spec.instances.push_back({.number = number, .key = "K" + std::to_string(number)});
  spec.instances.push_back({.number = 4, .key = "K4", .disabled = 1});
  com::Ptr<qv::IAOIObject> object = make_object(spec);
  forms::Node *object_node = tree_->AddAOInstanceObjectNode(folder_key, object);
  ASSERT_NE(nullptr, object_node);
  const std::string key = object_node->get_Key();
  // Added by hand because the object has no instance data available and would otherwise have no
  // placeholder for the first instance to replace.
  tree_->AddPlaceHolder(object_node);
  com::Ptr<qv::IAOInstances> instances = object->get_Instances();
  auto add_instance = [&](int32_t number) {
    // get_ItemByIndex goes by the instance's number, so 5 finds K5 though it was added third.
    return tree_->AddAOInstanceNodes(key, instances->get_ItemByIndex(com::Variant(number)), object);
  };
  for (int32_t number : {1, 2, 5}) add_instance(number);
  EXPECT_EQ((std::vector<std::string>{key + "||1", key + "||2", key + "||5"}), children(key))
      << "the placeholder counts 0 and the first instance takes its place";
  for (int32_t number : {3, 0, 9}) add_instance(number);
  EXPECT_EQ((std::vector<std::string>{key + "||0", key + "||1", key + "||2", key + "||3", key + "||5", key + "||9"}),
            children(key));
  EXPECT_EQ("Instance 3 - K3", node(key + "||3")->get_Text());
  EXPECT_EQ("Pump(3)", item(key + "||3", tag_identifier));
  EXPECT_EQ(NC_INSTANCE_MARKER, item(key + "||3", tag_class));
  EXPECT_EQ("False", item(key + "||3", tag_loaded));
  EXPECT_EQ(std::vector<std::string>{key + "||3/PlaceHolder"}, children(key + "||3"));
  EXPECT_EQ("instance", com::CStr(node(key + "||3")->get_Image()));

  // A known key changes in place.
  instances->get_ItemByIndex(com::Variant(2))->put_InstanceKey("K2 again");
  add_instance(2);
  // Numbers 0 and 1 stand before it, so index 2 shows that the node kept its place.
  EXPECT_EQ(key + "||2", children(key)[2]);
  EXPECT_EQ("Instance 2 - K2 again", node(key + "||2")->get_Text());

  // A disabled instance shows the disabled icon open and closed.
  forms::Node *disabled = add_instance(4);
  // The children are now 0, 1, 2, 3, 4, 5 and 9, which puts number 4 at index 4.
  EXPECT_EQ(key + "||4", children(key)[4]);
  EXPECT_EQ("instance_disabled", com::CStr(disabled->get_Image()));
  EXPECT_EQ("instance_disabled", com::CStr(disabled->get_ExpandedImage()));
}

TEST_F(InstanceFolder, TheBuildsSettingsGiveTheDisplayDefaultsAndTheInstanceClassesIconsOfTheirKinds) {
  com::Ptr<qv::INodeClass> folder = tree_->state().mNodeClasses->Item(NC_AOINSTANCE_FOLDER);
  EXPECT_EQ("Instances", folder->get_Caption());
  // The other tests lean on these values: the text Instance 3 - K3, for one, is the two fields of
  // Instance Display joined by the delimiter.
  const std::pair<const char *, const char *> defaults[] = {{"Object Display", "CLASSNAME,IOBJECTNAME"},
                                                            {"Object Tooltip", "CLASSDESCRIPTION,IOBJECTDESCRIPTION"},
                                                            {"Instance Display", "INSTANCENUMBER,INSTANCEKEY"},
                                                            {"Instance Tooltip", "INSTANCEDESCRIPTION"},
                                                            {"Delimiter", " - "},
                                                            {"Separator", " - "}};
  for (const auto &[name, value] : defaults) {
    EXPECT_EQ(value, folder->get_Properties()->get_Item(com::Variant(name))->get_Value()) << name;
  }
  const std::pair<const char *, const char *> icons[] = {
      {NC_APPOBJ_INSTANCE, "appobject"}, {NC_CFGOBJ_INSTANCE, "record"},  {NC_FILEOBJ_INSTANCE, "file"},
      {NC_GROUPOBJ_INSTANCE, "group"},   {NC_MACROOBJ_INSTANCE, "macro"}, {NC_TVAR_INSTANCE, "tvar_entered"}};
  for (const auto &[node_class, icon] : icons) {
    EXPECT_EQ(icon, tree_->state().mNodeClasses->Item(node_class)->ClosedIcon("Pump")) << node_class;
  }
  EXPECT_EQ("tvar_series", tree_->state().mNodeClasses->Item(NC_APPCONSTANT)->ClosedIcon("1"));
}

}  // namespace
