// The trees of templates at the server: children in order, links added and replaced, the
// descendants of a container and the use test.
#include "com/late_binding.h"
#include "error_of.h"
#include "model/AOObject.h"
#include "template_store_fixture.h"
#include "templatelib/ao_constants.h"

namespace servertest {
namespace {

// Puts rows into ClassRelationships, by plain SQL or through the server's own AddChildObject and
// SetChildObjects, and checks what the server makes of them. The helpers turn an answer into
// "ID/member" texts, so that one comparison covers both content and order. The lists of IDs are
// two-dimensional and count from 1, the column first and the row second. A row's first column
// names the container whose inner tree it belongs to; replacing or walking a tree goes by that
// column. Each test starts with a server and database of its own, since the fixture object is made
// anew.
class TemplateRelationships : public TemplateStoreTest {
 protected:
  // "ID/member" of each child, in order.
  std::vector<std::string> children(const std::string &container, const std::string &parent, std::string member) {
    std::vector<std::string> found;
    com::Ptr<qv::I_AOObjects> list = server_->ReturnChildren(app_, container, parent, member);
    for (int32_t i = 1; i <= list->get_Count(); ++i) {
      com::Ptr<qv::I_AOObject> child = list->get_Item(com::Variant(i));
      found.push_back(child->get_ID() + "/" + child->get_Member());
    }
    return found;
  }
  com::Ptr<qv::I_AOObject> stored(const std::string &id) {
    std::string no_name;
    return server_->GetAOObject(app_, id, no_name);
  }
  // "ID/member" of each row of a descendant list.
  std::vector<std::string> descendants(const std::string &id, bool containers_only = false) {
    com::Ptr<qv::I_AOObject> ao = stored(id);
    com::Variant ids = com::Variant::missing();
    const com::Variant list = server_->ReturnDescendentIDs(ao, containers_only, ids);
    // The first dimension is the pair of ID and member, so its bound is 2 even for an empty list;
    // the second then ends below 1 and the loop does not run.
    EXPECT_EQ(2, list.array().ubound(1));
    std::vector<std::string> found;
    for (int32_t k = 1; k <= list.array().ubound(2); ++k) {
      found.push_back(com::CStr(list.array().get({1, k})) + "/" + com::CStr(list.array().get({2, k})));
    }
    return found;
  }
  // A list of links for SetChildObjects: parent, parent member, child, child member per row.
  static com::Variant link_list(const std::vector<std::vector<std::string>> &rows) {
    // Index 0 of both dimensions stays unset because the server reads from 1. No rows at all gives
    // a second bound of 0, which is how an empty tree is passed.
    com::Array list(com::VarType::Variant, {{0, 4}, {0, static_cast<int32_t>(rows.size())}});
    for (size_t k = 0; k < rows.size(); ++k) {
      // The indexes swap places between the two forms: the child of the first row, rows[0][2],
      // lands at {3, 1}.
      for (int32_t i = 1; i <= 4; ++i) list.set({i, static_cast<int32_t>(k + 1)}, com::Variant(rows[k][i - 1]));
    }
    return com::Variant(list);
  }
};

TEST_F(TemplateRelationships, ChildrenComeByTemplateNameThenMemberAndOnlyFromTheirContainerAndParent) {
  template_row("{K}", "Box", qv::AOApplicationObject);
  template_row("{A}", "beta");
  template_row("{B}", "Alpha");
  template_row("{C}", "gamma");
  link("{K}", "{K}", "", "{A}", "m2");
  link("{K}", "{K}", "", "{A}", "m1");
  link("{K}", "{K}", "NULL", "{B}", "x");
  // This child has no definition row, so it must be left out of the lists below.
  link("{K}", "{K}", "", "{GONE}", "");
  // The next three rows each miss the first request by one key: another parent, another container,
  // another parent member.
  link("{K}", "{OTHER}", "NULL", "{C}", "");
  link("{K2}", "{K}", "NULL", "{C}", "");
  link("{K}", "{K}", "sub", "{C}", "c");
  // An empty parent member matches both the empty text and Null. Alpha precedes beta because case
  // is ignored, and the two links to {A} then sort by member, not by the order they were added.
  EXPECT_EQ((std::vector<std::string>{"{B}/x", "{A}/m1", "{A}/m2"}), children("{K}", "{K}", ""));
  // A member of blanks is a narrower request than an empty one: it finds the Null link alone.
  EXPECT_EQ((std::vector<std::string>{"{B}/x"}), children("{K}", "{K}", "  "));
  EXPECT_EQ((std::vector<std::string>{"{C}/c"}), children("{K}", "{K}", "sub"));
  const com::Array ids = server_->ReturnChildIDs(app_, "{K}", "{K}", "");
  EXPECT_EQ(2, ids.ubound(1));
  EXPECT_EQ(3, ids.ubound(2));
  EXPECT_EQ("{B}", com::CStr(ids.get({1, 1})));
  EXPECT_EQ("m1", com::CStr(ids.get({2, 2})));
  // A directory that does not exist gives an empty list here, while AOObjectUsed raises an error
  // for one.
  EXPECT_EQ(0, server_->ReturnChildIDs(dir_ / "nowhere", "{K}", "{K}", "").ubound(2));
}

// A link counts as present only when all five columns agree; "m" and "n" differ in the child
// member, so they make two rows.
TEST_F(TemplateRelationships, ALinkAddedTwiceIsOneRow) {
  server_->AddChildObject(app_, "{K}", "{K}", "", "{A}", "m");
  server_->AddChildObject(app_, "{K}", "{K}", "", "{A}", "m");
  server_->AddChildObject(app_, "{K}", "{K}", "", "{A}", "n");
  EXPECT_EQ((Rows{"{K}|{K}||{A}|m", "{K}|{K}||{A}|n"}), links());
}

TEST_F(TemplateRelationships, SetChildObjectsReplacesTheInnerTreeAndNamesTheContainerForItsNode) {
  template_row("{K}", "Box", qv::AOApplicationObject);
  link("{K}", "{K}", "", "{OLD}", "");
  link("{OTHER}", "{OTHER}", "", "{OLD}", "");
  com::Ptr<qv::I_AOObject> box = stored("{K}");
  // The fourth entry repeats the first, so four entries become three rows. The second spells the
  // folder mark in lower case to show that only the exact spelling stands for the container.
  com::Variant list = link_list({{"NC_AO_FOLDER", "", "{A}", "a"}, {"nc_ao_folder", "", "{B}", ""},
                                 {"{A}", "a", "{C}", "c"}, {"NC_AO_FOLDER", "", "{A}", "a"}});
  server_->SetChildObjects(box, list);
  // The link in {OTHER} survives although its child is the same {OLD}, as only rows with {K} as
  // container are replaced.
  EXPECT_EQ((Rows{"{OTHER}|{OTHER}||{OLD}|", "{K}|{K}||{A}|a", "{K}|nc_ao_folder||{B}|", "{K}|{A}|a|{C}|c"}),
            links());
  // The caller's list itself is changed: the mark in the first entry now reads {K}, so a list
  // cannot be reused for another container as it was.
  EXPECT_EQ("{K}", com::CStr(list.array().get({1, 1})));
  EXPECT_EQ("nc_ao_folder", com::CStr(list.array().get({1, 2})));

  com::Variant none = link_list({});
  // An empty list is a valid request and clears the inner tree.
  server_->SetChildObjects(box, none);
  EXPECT_EQ((Rows{"{OTHER}|{OTHER}||{OLD}|"}), links());
}

TEST_F(TemplateRelationships, ALinkThatCannotBeStoredLeavesTheOldInnerTree) {
  template_row("{K}", "Box", qv::AOApplicationObject);
  link("{K}", "{K}", "", "{OLD1}", "");
  link("{K}", "{K}", "", "{OLD2}", "");
  sql("CREATE TRIGGER refuse_second BEFORE INSERT ON ClassRelationships WHEN NEW.ChildID = '{B}' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  com::Ptr<qv::I_AOObject> box = stored("{K}");
  com::Variant list = link_list({{"NC_AO_FOLDER", "", "{A}", ""}, {"NC_AO_FOLDER", "", "{B}", ""}});
  // {A} goes in before {B} is refused, yet afterwards {A} is gone and both old links are back: the
  // removal and the inserts stand or fall together. No error reaches the caller, who has to read
  // the links to notice.
  server_->SetChildObjects(box, list);
  EXPECT_EQ((Rows{"{K}|{K}||{OLD1}|", "{K}|{K}||{OLD2}|"}), links());
  // The connection takes further writes.
  server_->AddChildObject(app_, "{K}", "{K}", "", "{A}", "");
  EXPECT_EQ(3u, links().size());
}

TEST_F(TemplateRelationships, DescendantsComeInPreOrderWithTheirMembersAndContainersBelowOthersToo) {
  template_row("{K}", "Box", qv::AOApplicationObject);
  template_row("{X}", "Xray");
  template_row("{Y}", "Yoke");
  template_row("{G}", "Group", qv::AOGroup);
  template_row("{R}", "Rod");
  link("{K}", "{K}", "", "{Y}", "y1");
  link("{K}", "{K}", "", "{X}", "x1");
  link("{K}", "{X}", "x1", "{G}", "");
  link("{G}", "{G}", "", "{R}", "r");
  // {X} comes before {Y} by name although it was linked later. {G} hangs below {X} inside {K}, and
  // its own inner tree follows it at once, before the walk returns to {Y}.
  EXPECT_EQ((std::vector<std::string>{"{K}/", "{X}/x1", "{G}/", "{R}/r", "{Y}/y1"}), descendants("{K}"));
  // The filter applies to what is listed and not to the walk: {G} is still found although its
  // parent {X} is no container.
  EXPECT_EQ((std::vector<std::string>{"{K}/", "{G}/"}), descendants("{K}", true));
  EXPECT_EQ((std::vector<std::string>{"{G}/", "{R}/r"}), descendants("{G}"));
  // A plain template yields nothing, not even itself, whereas the empty container {E} below yields
  // its own entry.
  EXPECT_EQ((std::vector<std::string>{}), descendants("{R}"));
  template_row("{E}", "Empty", qv::AOApplicationObject);
  EXPECT_EQ((std::vector<std::string>{"{E}/"}), descendants("{E}"));
}

TEST_F(TemplateRelationships, LinksFormingACycleEndAndATemplateUsedInTwoBranchesComesTwice) {
  template_row("{A}", "A", qv::AOApplicationObject);
  template_row("{B}", "B", qv::AOApplicationObject);
  template_row("{L}", "Leaf");
  link("{A}", "{A}", "", "{B}", "");
  link("{B}", "{B}", "", "{A}", "");
  link("{B}", "{B}", "", "{B}", "self");
  // The link from {B} back to {A} and the one from {B} to itself add no entry, which is what ends
  // the walk.
  EXPECT_EQ((std::vector<std::string>{"{A}/", "{B}/"}), descendants("{A}"));
  link("{A}", "{A}", "", "{L}", "one");
  link("{B}", "{B}", "", "{L}", "");
  // The leaf is listed once for each branch, so stopping a cycle must not turn into dropping every
  // template seen before.
  EXPECT_EQ((std::vector<std::string>{"{A}/", "{B}/", "{L}/", "{L}/one"}), descendants("{A}"));
}

TEST_F(TemplateRelationships, ATemplateIsUsedWhenAContainerOtherThanTheRootHasIt) {
  template_row("{P1}", "Pump");
  template_row("{P2}", "PUMP");
  link(templatelib::template_root, templatelib::record_objects_folder, "", "{P1}", "");
  link(templatelib::template_root, templatelib::record_objects_folder, "", "{P2}", "");
  EXPECT_FALSE(server_->AOObjectUsed(app_, "{P1}", ""));
  EXPECT_FALSE(server_->AOObjectUsed(app_, "", "pump"));
  link("{K}", "{K}", "", "{P2}", "");
  // {P2} now sits in a container but {P1} does not, and a question by ID keeps the two apart
  // although their names match.
  EXPECT_FALSE(server_->AOObjectUsed(app_, "{P1}", ""));
  EXPECT_TRUE(server_->AOObjectUsed(app_, "{P2}", "no name is looked at"));
  // By name it is enough that one of the matching templates is used; here that is the second row,
  // {P2}.
  EXPECT_TRUE(server_->AOObjectUsed(app_, "", "pump"));
  EXPECT_EQ(91, error_of([&] { server_->AOObjectUsed(dir_ / "nowhere", "{P1}", ""); }));
}

TEST_F(TemplateRelationships, TheMembersAreLateBoundWithTheirOptionalArgumentsLeftOut) {
  template_row("{K}", "Box", qv::AOApplicationObject);
  template_row("{A}", "A");
  com::Variant server(com::Ptr<com::IDispatch>(server_->dispatch()));
  com::call(server, "AddChildObject", app_, "{K}", "{K}", "", "{A}", "a");
  com::Variant children = com::call(server, "ReturnChildren", app_, "{K}", "{K}");
  EXPECT_EQ(1, com::CLng(com::get(children, "Count")));
  // {A} is used because its container is {K} and not the library root.
  EXPECT_TRUE(com::CBool(com::call(server, "AOObjectUsed", app_, "{A}")));
  std::string no_name;
  com::Variant box(server_->GetAOObject(app_, "{K}", no_name));
  com::Variant list = com::call(server, "ReturnDescendentIDs", box);
  // Two rows: the container {K} itself and its child {A}.
  EXPECT_EQ(2, list.array().ubound(2));
}

}  // namespace
}  // namespace servertest
