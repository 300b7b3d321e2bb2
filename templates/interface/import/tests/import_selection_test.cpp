// The import dialog's selection rules, driven as a user does: a click on a node's box, then the
// mouse-up, with the messages the rules give.
#include <algorithm>

#include "import_source.h"

namespace importtest {
namespace {

// Plays clicks on the import dialog's tree and compares the nodes left checked, and the boxes
// shown, with what the selection rules give. The fixture loads a new dialog from the sample source
// for each test. A click goes through the tree's user event and is followed by a mouse-up, after
// which a refused change has been taken back. Results are read from the nodes and from the
// environment's log, which grows through a test, so a message list covers everything since its
// start.
constexpr const char *A3 = "TemplateLibAppObjRoot||{A3}",
                     *A1_R1 = "TemplateLibAppObjRoot||{A1}||{R1}m1", *A3_R1 = "TemplateLibAppObjRoot||{A3}||{R1}",
                     *R1 = "TemplateLibConfigObjRoot||{R1}", *R2 = "TemplateLibConfigObjRoot||{R2}",
                     *R2_V1 = "TemplateLibConfigObjRoot||{R2}||{V1}", *V1 = "TemplateLibTVarsRoot||{V1}",
                     *records = "TemplateLibConfigObjRoot";

class ImportSelection : public ImportTest {
 protected:
  ImportSelection() {
    make_source();
    dialog_ = load(source_database());
  }
  forms::Node &node(const char *key) { return dialog_->Tree.get_Nodes().Item(com::Variant(key)); }
  // user_click_check is given no state to set, so the box is clicked only when it differs from
  // check; the mouse-up follows either way.
  void click(const char *key, bool check) {
    forms::Node &target = node(key);
    if (target.get_Checked() != check) dialog_->Tree.user_click_check(target);
    mouse_up();
  }
  void mouse_up() { dialog_->Tree.user_mouse(forms::MouseAction::up, forms::button_left, 0, 0, 0); }
  Keys checked() {
    Keys found;
    for (const std::string &key : keys(*dialog_)) {
      if (node(key.c_str()).get_Checked()) found.push_back(key);
    }
    return found;
  }
  // The texts of the boxes shown so far.
  Keys messages() const {
    Keys found;
    const std::string log = environment_.log();
    const std::string opening = "msgbox \"";
    // The message lies between the opening and the style=48 tail: msgbox "Hello" style=48
    // title="TemplateLib" gives Hello.
    for (size_t at = log.find(opening); at != std::string::npos; at = log.find(opening, at + 1)) {
      const size_t start = at + opening.size();
      found.push_back(log.substr(start, log.find("\" style=48 title=\"TemplateLib\"", start) - start));
    }
    return found;
  }
  // The node of key and everything below it.
  Keys subtree(const char *key) {
    Keys found;
    add_keys(node(key), found);
    return found;
  }
  std::string text(const char *key) { return node(key).get_Text(); }

  std::unique_ptr<templatelib::frmImportObjects> dialog_;
};

Keys sorted(Keys keys) {
  std::ranges::sort(keys);
  return keys;
}

Keys sorted_union(std::initializer_list<Keys> parts) {
  Keys all;
  for (const Keys &part : parts) all.insert(all.end(), part.begin(), part.end());
  std::ranges::sort(all);
  // unique drops only neighbouring duplicates, hence the sort before it. Parts may overlap: R2_V1,
  // for one, also lies within subtree(records).
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

TEST_F(ImportSelection, CheckingAnApplicationObjectChecksWhatItUsesEverywhere) {
  click(A1, true);
  // A1 holds R1 and A2, and A2 holds R2 and F1, which bring in V1, V2 and V3. A3's copy of R1 is
  // marked too, but A3 itself is not.
  const Keys expected = sorted_union({subtree(A1), subtree(R1), subtree(R2), subtree("TemplateLibFileObjRoot||{F1}"),
                                      subtree("TemplateLibAppObjRoot||{A2}"), subtree(A3_R1),
                                      Keys{V1, "TemplateLibTVarsRoot||{V2}", "TemplateLibTVarsRoot||{V3}"}});
  EXPECT_EQ(expected, sorted(checked()));
  EXPECT_EQ(Keys(), messages());
  EXPECT_FALSE(node(A3).get_Checked());
}

TEST_F(ImportSelection, WhatACheckedObjectUsesCannotBeUnchecked) {
  click(A1, true);
  const Keys all_checked = checked();

  click(A1_R1, false);
  EXPECT_TRUE(node(A1_R1).get_Checked());
  click(R1, false);
  EXPECT_TRUE(node(R1).get_Checked());
  EXPECT_EQ(all_checked, checked());
  // Each refusal names the node that holds the clicked one: A1 for the nested R1, and that nested
  // node for R1 in its folder.
  EXPECT_EQ(Keys({"This object is required by " + text(A1), "This object is required by " + text(A1_R1)}), messages());

  // Once A1 is gone, R1 goes with its variable nodes; A3's R1 follows only at the next check.
  click(A1, false);
  for (const std::string &key : subtree(A1)) EXPECT_FALSE(node(key.c_str()).get_Checked()) << key;
  click(R1, false);
  for (const std::string &key : subtree(R1)) EXPECT_FALSE(node(key.c_str()).get_Checked()) << key;
  EXPECT_EQ(2u, messages().size());
}

TEST_F(ImportSelection, AVariableAtItsFolderIsHeldByTheLastCheckedTemplateUsingIt) {
  click(R1, true);
  click(R2, true);
  click(V1, false);
  EXPECT_TRUE(node(V1).get_Checked());
  EXPECT_EQ(Keys({"This object is required by " + text(R2)}), messages());
}

TEST_F(ImportSelection, NestedNodesChangeOnlyThroughTheirFolder) {
  click(A3_R1, true);
  EXPECT_FALSE(node(A3_R1).get_Checked());
  // Set again, the mark goes at every mouse-up until the next check.
  node(A3_R1).put_Checked(true);
  mouse_up();
  EXPECT_FALSE(node(A3_R1).get_Checked());

  // V1 under R2 is checked with R1's variables while R2 is not.
  click(R1, true);
  // click leaves a box alone that is already unchecked, so without this mark the refusal below
  // would not be tried.
  ASSERT_TRUE(node(R2_V1).get_Checked());
  ASSERT_FALSE(node(R2).get_Checked());
  click(R2_V1, false);
  EXPECT_TRUE(node(R2_V1).get_Checked());
  // One message of each kind: the mark set by put_Checked and removed at the mouse-up adds none.
  EXPECT_EQ(
      Keys({"Add objects by checking them in their folder", "Removing objects by unchecking them in their folder"}),
      messages());
}

TEST_F(ImportSelection, AFolderChecksEverythingBelowItAndUnchecksWhatNoCheckedObjectHolds) {
  click(records, true);
  EXPECT_EQ(sorted_union({subtree(records), subtree(A3_R1), subtree("TemplateLibAppObjRoot||{A1}||{A2}||{R2}"),
                          subtree(A1_R1), subtree("TemplateLibAppObjRoot||{A2}||{R2}"),
                          Keys{V1, "TemplateLibTVarsRoot||{V2}", R2_V1}}),
            sorted(checked()));

  click(A3, true);
  click(records, false);
  // A3 still holds R1, so R1 stays while R2 goes, along with R2's V1 node although R1 uses V1 too.
  // The folder loses its mark even with R1 checked below it, and no box is shown.
  EXPECT_TRUE(node(R1).get_Checked());
  EXPECT_FALSE(node(R2).get_Checked());
  EXPECT_FALSE(node(R2_V1).get_Checked());
  EXPECT_FALSE(node(records).get_Checked());
  EXPECT_EQ(Keys(), messages());
}

}  // namespace
}  // namespace importtest
