/*
 * Checks the tree view's model and its events without a display, on a host form built anew for
 * each test. Nodes are added relative to others by key or position, then read back through their
 * sibling, parent and child links, their Index and the selection. The user's side is played by the
 * user_ methods and HitTest, while handlers record what fires. The order of adding gives a node
 * its position, and the links give its place among siblings, so the two can differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error_expect.h"
#include "forms/image_list.h"
#include "forms/tree_view.h"
#include "no_display.h"
#include "tree_host.h"

namespace forms {
namespace {

using com::Variant;

class TreeViewTest : public testing::NoDisplayTest {
 protected:
  // The texts of the siblings from first, in order.
  static std::string siblings(Node *first) {
    std::string texts;
    // A comma goes before each text but the first, as in "A,B,C". A null first node gives an empty
    // string, which is how an empty level reads.
    for (Node *node = first; node != nullptr; node = node->Next()) texts += (texts.empty() ? "" : ",") + node->get_Text();
    return texts;
  }
  Nodes &nodes() { return host_.tree.get_Nodes(); }
  testing::TreeHost host_;
};

TEST_F(TreeViewTest, EachRelationshipPlacesTheNodeBesideItsRelative) {
  // Each case holds the texts expected among the roots and among b's children once X has been
  // added relative to b.
  struct Case {
    int16_t relationship;
    std::string roots, children_of_b;
  };
  const Case cases[] = {
      {tvw_first, "X,A,B,C", "b1"},    {tvw_last, "A,B,C,X", "b1"},     {tvw_next, "A,B,X,C", "b1"},
      {tvw_previous, "A,X,B,C", "b1"}, {tvw_child, "A,B,C", "b1,X"},
  };
  for (const Case &c : cases) {
    // Starting from an empty tree lets the same keys be used in each case and makes X the fifth
    // node added, so its Index is 5 wherever it is placed.
    nodes().Clear();
    nodes().Add(Variant::missing(), tvw_last, "a", "A");
    nodes().Add(Variant::missing(), tvw_last, "b", "B");
    nodes().Add(Variant::missing(), tvw_last, "c", "C");
    nodes().Add(Variant("b"), tvw_child, "b1", "b1");
    Node &x = nodes().Add(Variant("b"), c.relationship, "x", "X");
    EXPECT_EQ(c.roots, siblings(nodes().first_root())) << c.relationship;
    EXPECT_EQ(c.children_of_b, siblings(nodes().Item(Variant("b")).Child())) << c.relationship;
    // Only tvw_child puts X under b. The other relationships make it a sibling of b, which is a
    // root, so its Parent is null.
    EXPECT_EQ(c.relationship == tvw_child ? &nodes().Item(Variant("b")) : nullptr, x.Parent());
    EXPECT_EQ(5, x.Index());
  }
}

TEST_F(TreeViewTest, KeysAreExactAndUnique) {
  nodes().Add(Variant::missing(), tvw_last, "Tag", "first");
  // The refused Add must leave nothing behind, so the count stays at 1.
  EXPECT_COM_ERROR(35602, nodes().Add(Variant::missing(), tvw_last, "Tag", "again"));
  EXPECT_EQ(1, nodes().Count());
  // Case counts: another key.
  nodes().Add(Variant::missing(), tvw_last, "TAG", "second");
  EXPECT_EQ("second", nodes().Item(Variant("TAG")).get_Text());
  EXPECT_COM_ERROR(35601, nodes().Item(Variant("tag")));
  // A number is taken as a position counted from 1, and a string as a key. With two nodes,
  // position 3 is past the end.
  EXPECT_COM_ERROR(35601, nodes().Item(Variant(3)));
  EXPECT_COM_ERROR(35601, nodes().Add(Variant("missing"), tvw_child, "k", "child"));
  // Renaming keeps the same rule as adding: the second node cannot take the key that the first one
  // holds.
  EXPECT_COM_ERROR(35602, nodes().Item(Variant(2)).put_Key("Tag"));
}

TEST_F(TreeViewTest, AChangedKeyMovesTheLookup) {
  nodes().Add(Variant::missing(), tvw_last, "old", "node");
  nodes().Item(Variant("old")).put_Key("new");
  EXPECT_EQ("node", nodes().Item(Variant("new")).get_Text());
  EXPECT_COM_ERROR(35601, nodes().Item(Variant("old")));
  // The old key is free again.
  nodes().Add(Variant::missing(), tvw_last, "old", "other");
  EXPECT_EQ(2, nodes().Count());
}

TEST_F(TreeViewTest, RemoveTakesTheChildrenAndRenumbers) {
  nodes().Add(Variant::missing(), tvw_last, "a", "A");
  nodes().Add(Variant("a"), tvw_child, "a1", "a1");
  nodes().Add(Variant("a1"), tvw_child, "a11", "a11");
  nodes().Add(Variant::missing(), tvw_last, "b", "B");
  // The selection sits two levels below a, inside the branch about to be removed. It must become
  // null, or the tree would go on pointing at a node that no longer exists.
  host_.tree.put_SelectedItem(&nodes().Item(Variant("a11")));
  // Removing a1 takes a11 with it, so two of the four nodes stay and b moves from position 4 to 2.
  nodes().Remove(Variant("a1"));
  EXPECT_EQ(2, nodes().Count());
  EXPECT_COM_ERROR(35601, nodes().Item(Variant("a11")));
  EXPECT_EQ(0, nodes().Item(Variant("a")).Children());
  EXPECT_EQ(nullptr, nodes().Item(Variant("a")).Child());
  EXPECT_EQ(2, nodes().Item(Variant("b")).Index());
  EXPECT_EQ(nullptr, host_.tree.get_SelectedItem());
  // The number 1 is a position here and names a, the first node left.
  nodes().Remove(Variant(1));
  EXPECT_EQ("B", siblings(nodes().first_root()));
}

TEST_F(TreeViewTest, PositionsFollowEveryRemovalWhenNextAskedAndAddsTakeThePlaceAfterTheLast) {
  for (const char *key : {"a", "b", "c", "d", "e"}) nodes().Add(Variant::missing(), tvw_last, key, key);
  nodes().Add(Variant("b"), tvw_child, "b1", "b1");
  nodes().Add(Variant("d"), tvw_child, "d1", "d1");
  // No position is asked for between these changes, so several removals have to be settled
  // together later. Seven nodes lose b with b1, then d1, gain f and lose a, which leaves c, d, e,
  // f.
  nodes().Remove(Variant("b"));
  nodes().Remove(Variant("d1"));
  nodes().Add(Variant::missing(), tvw_last, "f", "f");
  nodes().Remove(Variant("a"));
  EXPECT_EQ(4, nodes().Count());
  // By position in the order of adding, each node's Index its position.
  const std::vector<std::string> expected = {"c", "d", "e", "f"};
  for (int32_t index = 1; index <= nodes().Count(); ++index) {
    Node &node = nodes().Item(Variant(index));
    EXPECT_EQ(expected[static_cast<size_t>(index - 1)], node.get_Key());
    EXPECT_EQ(index, node.Index());
  }
  EXPECT_COM_ERROR(35601, nodes().Item(Variant(5)));
  // A node added among its siblings still takes the next position.
  nodes().Add(Variant("d"), tvw_previous, "g", "g");
  // Inserted before d among the roots, g is still the last one added. Its Index is therefore 5 and
  // f keeps 4, although the sibling order is c, g, d, e, f.
  EXPECT_EQ(5, nodes().Item(Variant("g")).Index());
  EXPECT_EQ(4, nodes().Item(Variant("f")).Index());
  EXPECT_EQ("c,g,d,e,f", siblings(nodes().first_root()));
}

TEST_F(TreeViewTest, ExpandingFiresExpandOnceAndCollapsingCollapse) {
  std::vector<std::string> fired;
  host_.tree.Expand = [&](Node &node) { fired.push_back("Expand " + node.get_Key()); };
  host_.tree.Collapse = [&](Node &node) { fired.push_back("Collapse " + node.get_Key()); };
  Node &node = nodes().Add(Variant::missing(), tvw_last, "n", "N");
  node.put_Expanded(true);
  // Setting the state the node already has is no change and fires no second Expand.
  node.put_Expanded(true);
  node.put_Expanded(false);
  EXPECT_EQ((std::vector<std::string>{"Expand n", "Collapse n"}), fired);
}

TEST_F(TreeViewTest, TheUsersCheckFiresNodeCheckWithTheNewStateAndCodeFiresNothing) {
  host_.tree.Checkboxes = true;
  std::vector<bool> seen;
  host_.tree.NodeCheck = [&](Node &node) { seen.push_back(node.get_Checked()); };
  Node &node = nodes().Add(Variant::missing(), tvw_last, "n", "N");
  // A check set by code stays silent. The box is now on, so the user's two clicks turn it off and
  // on again, and the handler, called after each change, sees false and then true.
  node.put_Checked(true);
  EXPECT_TRUE(seen.empty());
  host_.tree.user_click_check(node);
  host_.tree.user_click_check(node);
  EXPECT_EQ((std::vector<bool>{false, true}), seen);
}

TEST_F(TreeViewTest, AnImageKeyTheListLacksRaises35601) {
  host_.images.get_ListImages().Add(0, "folder", Picture{"BM"});
  // Nodes name their pictures by keys of this list, so it is attached before the first node that
  // uses one.
  host_.tree.put_ImageList(&host_.images);
  Node &node = nodes().Add(Variant::missing(), tvw_last, "n", "N", Variant("folder"));
  // Image keys count case as well. The refused change leaves the old picture key "folder" in
  // place.
  EXPECT_COM_ERROR(35601, node.put_Image(Variant("Folder")));
  // An unknown image makes the whole Add fail, and no half-made node remains in the count.
  EXPECT_COM_ERROR(35601, nodes().Add(Variant::missing(), tvw_last, "m", "M", Variant("missing")));
  EXPECT_EQ(1, nodes().Count());
  EXPECT_EQ("folder", node.get_Image().str());
}

TEST_F(TreeViewTest, LabelEditsAndHitTestFollowTheShownRows) {
  Node &a = nodes().Add(Variant::missing(), tvw_last, "a", "A");
  nodes().Add(Variant("a"), tvw_child, "a1", "a1");
  Node &b = nodes().Add(Variant::missing(), tvw_last, "b", "B");
  // An x of one indentation is where the label of a root begins, so only y decides which row is
  // hit.
  const int32_t on_root_label = host_.tree.Indentation;
  // While a is collapsed its child takes no row and b is on the second one. After the expansion b
  // moves down to the third, from twice the row height on, and three row heights is already below
  // the last row.
  EXPECT_EQ(&b, host_.tree.HitTest(on_root_label, host_.tree.row_height() + 1));
  a.put_Expanded(true);
  EXPECT_EQ(&b, host_.tree.HitTest(on_root_label, 2 * host_.tree.row_height() + 1));
  EXPECT_EQ(nullptr, host_.tree.HitTest(on_root_label, 3 * host_.tree.row_height()));

  host_.tree.put_SelectedItem(&b);
  // A cancel other than zero refuses the typed text. The empty string is turned down and "Renamed"
  // goes through.
  host_.tree.AfterLabelEdit = [](int16_t &cancel, std::string &text) { cancel = text.empty() ? 1 : 0; };
  for (const std::string typed : {"", "Renamed"}) {
    host_.tree.StartLabelEdit();
    host_.tree.user_end_label_edit(typed);
  }
  EXPECT_EQ("Renamed", b.get_Text());
  // A cancel set before the edit keeps it from starting at all, so no edit is left open.
  host_.tree.BeforeLabelEdit = [](int16_t &cancel) { cancel = 1; };
  host_.tree.StartLabelEdit();
  EXPECT_FALSE(host_.tree.label_editing());
}

TEST_F(TreeViewTest, ADoubleClickMessageSetToZeroIsSwallowed) {
  Node &node = nodes().Add(Variant::missing(), tvw_last, "n", "N");
  nodes().Add(Variant("n"), tvw_child, "n1", "n1");
  int clicks = 0;
  host_.tree.DblClick = [&] { ++clicks; };
  // The hook gets the message number by reference. Zero stops the tree from acting on it, so
  // neither the event nor the expansion follows.
  host_.tree.message_hook = [](int32_t &message) {
    if (message == wm_lbuttondblclk) message = 0;
  };
  const int32_t on_label = host_.tree.Indentation + 30, on_first_row = 10;
  host_.tree.user_double_click(on_label, on_first_row);
  EXPECT_EQ(0, clicks);
  EXPECT_FALSE(node.get_Expanded());
  // Without the hook the same double-click fires DblClick, expands the node and selects it.
  host_.tree.message_hook = nullptr;
  host_.tree.user_double_click(on_label, on_first_row);
  EXPECT_EQ(1, clicks);
  EXPECT_TRUE(node.get_Expanded());
  EXPECT_EQ(&node, host_.tree.get_SelectedItem());
}

TEST_F(TreeViewTest, HitTestFindsANodeOnlyRightOfItsIndentation) {
  Node &a = nodes().Add(Variant::missing(), tvw_last, "a", "A");
  Node &a1 = nodes().Add(Variant("a"), tvw_child, "a1", "a1");
  a.put_Expanded(true);
  const int32_t indent = host_.tree.Indentation, second_row = host_.tree.row_height() + 1;
  EXPECT_EQ(nullptr, host_.tree.HitTest(indent - 1, 0));  // the expand button of a
  EXPECT_EQ(&a, host_.tree.HitTest(indent, 0));
  // The label of a child begins at two indentations, so a point 10 past the first one still misses
  // it.
  EXPECT_EQ(nullptr, host_.tree.HitTest(indent + 10, second_row));
  // The second look of a press on an expand button, as the configuration tree makes it.
  EXPECT_EQ(&a1, host_.tree.HitTest(indent + (indent + 10) + 35, second_row));
}

TEST_F(TreeViewTest, LabelEditsFollowTheModeAndEndOnlyOnce) {
  Node &node = nodes().Add(Variant::missing(), tvw_last, "n", "N");
  host_.tree.put_SelectedItem(&node);
  std::vector<std::string> fired;
  host_.tree.BeforeLabelEdit = [&](int16_t &) { fired.push_back("Before"); };
  host_.tree.AfterLabelEdit = [&](int16_t &, std::string &text) {
    fired.push_back("After " + text);
    text += "!";
  };
  host_.tree.LabelEdit = tvw_manual;
  // Manual mode turns down the user's own attempt and does not fire BeforeLabelEdit.
  EXPECT_FALSE(host_.tree.user_begin_label_edit());
  host_.tree.LabelEdit = tvw_automatic;
  EXPECT_TRUE(host_.tree.user_begin_label_edit());
  // A cancelled edit keeps the old text and skips AfterLabelEdit, which is why no "After" stands
  // between the two "Before" entries.
  host_.tree.user_cancel_label_edit();
  EXPECT_EQ("N", node.get_Text());
  host_.tree.StartLabelEdit();
  host_.tree.user_end_label_edit("Pump");
  // The edit is already over, so this second end changes nothing and fires nothing. The text stays
  // "Pump!", which is what was typed plus the mark added by the handler.
  host_.tree.user_end_label_edit("again");
  EXPECT_EQ("Pump!", node.get_Text());
  EXPECT_EQ((std::vector<std::string>{"Before", "Before", "After Pump"}), fired);
}

TEST_F(TreeViewTest, ADragWithoutADisplayCompletesWithNoEffectAndDropsNeedAHandler) {
  std::vector<std::string> fired;
  int16_t format = RegisterClipboardFormat("NC_RECORD");
  host_.tree.OLEStartDrag = [&](DataObject &data, int32_t &allowed) {
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end. One zero and four letters make 5.
    data.SetData(format, std::string("\0path", 5));
    allowed = drop_copy;
    fired.push_back("Start");
  };
  host_.tree.OLECompleteDrag = [&](int32_t &effect) { fired.push_back("Complete " + std::to_string(effect)); };
  // With no display there is nowhere to drop, so the call goes straight from the start event to
  // completion with effect 0.
  host_.tree.OLEDrag();
  EXPECT_EQ((std::vector<std::string>{"Start", "Complete 0"}), fired);

  DataObject dropped;
  dropped.SetText("x");
  // With no OLEDragDrop handler set, a drop has no effect even though copying is allowed. Once
  // there is a handler, the effect it sets is the result.
  EXPECT_EQ(drop_none, host_.tree.user_drop(dropped, drop_copy, button_left, 0, 0, 0));
  host_.tree.OLEDragDrop = [&](DataObject &data, int32_t &effect, int16_t, int16_t, int32_t, int32_t) {
    fired.push_back("Drop " + data.GetText());
    effect = drop_copy;
  };
  EXPECT_EQ(drop_copy, host_.tree.user_drop(dropped, drop_copy | drop_move, button_left, 0, 0, 0));
  EXPECT_EQ("Drop x", fired.back());
}

}  // namespace
}  // namespace forms
