// The tree's nodes through late binding, as a container of the configuration tree calls them.
#include <gtest/gtest.h>

#include <string>

#include "com/array.h"
#include "com/late_binding.h"
#include "error_expect.h"
#include "forms/tree_automation.h"
#include "forms/tree_view.h"
#include "no_display.h"
#include "tree_host.h"

namespace forms {
namespace {

using com::Variant;

class TreeAutomationTest : public testing::NoDisplayTest {
 protected:
  Variant nodes() { return Variant(nodes_object(host_.tree)); }
  testing::TreeHost host_;
};

TEST_F(TreeAutomationTest, NodesAddsAndFindsThroughLateBinding) {
  Variant missing = Variant::missing();
  // With no relative and no relationship the node becomes a root. The next two arguments are its
  // key and its text.
  Variant root = com::call(nodes(), "Add", missing, missing, "r", "Root");
  com::call(nodes(), "Add", "r", int16_t{tvw_child}, "c2", "Second");
  // Relationship omitted: the next sibling of the relative.
  Variant first = com::call(nodes(), "Add", "c2", int16_t{tvw_previous}, "c1", "First");
  // Placed straight after c1, the new node pushes c2 back, so the children of the root now run c1,
  // c1b, c2.
  com::call(nodes(), "Add", "c1", missing, "c1b", "Between");
  EXPECT_EQ(4, com::CLng(com::get(nodes(), "Count")));
  // The default members: Nodes(key) and the node's Text.
  EXPECT_EQ("Second", com::CStr(com::call_default(com::call_default(nodes(), "c2"))));
  EXPECT_EQ("First", com::CStr(com::get(com::get(root, "Child"), "Text")));
  EXPECT_EQ("Between", com::CStr(com::get(com::get(first, "Next"), "Text")));
  EXPECT_EQ("Root\\First", com::CStr(com::get(first, "FullPath")));
  EXPECT_TRUE(com::get(root, "Parent").object() == nullptr);
  // Keys are compared with case, so "C2" does not find "c2" and raises 35601. A key already in use
  // raises 35602.
  EXPECT_COM_ERROR(35601, com::call_default(nodes(), "C2"));
  EXPECT_COM_ERROR(35602, com::call(nodes(), "Add", missing, missing, "r", "Again"));

  std::string texts;
  // The loop visits nodes in the order they were added. In tree order Second would come last,
  // after First and Between.
  com::for_each(nodes(), [&](const Variant &node) { texts += com::CStr(com::get(node, "Text")) + ";"; });
  EXPECT_EQ("Root;Second;First;Between;", texts);
}

TEST_F(TreeAutomationTest, ANodeIsOneObjectWhoseMembersReachTheModel) {
  Node &model = host_.tree.get_Nodes().Add(Variant::missing(), tvw_last, "n", "Node");
  Variant node = com::call_default(nodes(), int32_t{1});
  // Asking twice for the object of one node gives the same object, so callers can compare nodes by
  // identity, and node_of leads back to the model.
  EXPECT_TRUE(com::same_object(node_object(&model), node.object()));
  EXPECT_EQ(&model, node_of(node_object(&model)));

  com::let(node, "Key", "renamed");
  EXPECT_EQ(&model, host_.tree.get_Nodes().find("renamed"));
  com::Array tag = com::Array::of(com::VarType::Variant, {Variant("NC_TABLE"), Variant(false)});
  com::let(node, "Tag", Variant(tag));
  EXPECT_EQ("NC_TABLE", com::CStr(com::get(node, "Tag").array().get({0})));
  int expands = 0;
  host_.tree.Expand = [&](Node &) { ++expands; };
  // The late-bound property goes through the model's own setter, so the Expand event fires just as
  // it does for direct calls.
  com::let(node, "Expanded", true);
  EXPECT_EQ(1, expands);
  com::let(node, "Selected", true);
  EXPECT_EQ(&model, host_.tree.get_SelectedItem());
}

TEST_F(TreeAutomationTest, AnObjectOfARemovedNodeRaises35605) {
  host_.tree.get_Nodes().Add(Variant::missing(), tvw_last, "a", "A");
  host_.tree.get_Nodes().Add(Variant("a"), tvw_child, "a1", "A1");
  // This variant keeps the node's object alive after the node itself is gone. Removing the parent
  // takes a1 too, and the object then raises 35605 both on a property read and when node_of asks
  // for its model.
  Variant child = com::call_default(nodes(), "a1");
  com::call(nodes(), "Remove", "a");
  EXPECT_EQ(0, com::CLng(com::get(nodes(), "Count")));
  EXPECT_COM_ERROR(35605, com::get(child, "Text"));
  EXPECT_COM_ERROR(35605, node_of(com::query<INode>(child.object())));
}

}  // namespace
}  // namespace forms
