// Loading the import dialog's tree: folders, templates with their variables and child templates,
// unused variables and pages, a cycle of containers, and sources that end the loading early.
#include "forms/application.h"
#include "import_source.h"
#include "settings/settings.h"

namespace importtest {
namespace {

// Loads the dialog from the full sample source, an empty one, one without a page table and one
// with a broken link, and compares the node keys in tree order with lists built here. A key is the
// path to a node: the folder, then the identifiers down to it, with a child's member name directly
// after its identifier. Sources are changed before the load, because the tree is filled from the
// database at that moment. The last two tests ask a loaded dialog directly for child links and for
// the parts of a key.
constexpr const char *tvars = "TemplateLibTVarsRoot", *config = "TemplateLibConfigObjRoot",
                     *files = "TemplateLibFileObjRoot", *apps = "TemplateLibAppObjRoot";

// The separator goes in only once something is there: the parts TemplateLibAppObjRoot and {A1}
// give TemplateLibAppObjRoot||{A1}. A key already joined can serve as the first part.
std::string key(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string &part : parts) joined += (joined.empty() ? "" : "||") + part;
  return joined;
}

// A template's key under parent with the variable keys below it.
Keys with_variables(const std::string &node, std::initializer_list<const char *> variables) {
  // The template comes before its variables, as in the depth-first order of ImportTest::keys.
  Keys found{node};
  for (const char *variable : variables) found.push_back(node + "||" + variable);
  return found;
}

Keys joined(std::initializer_list<Keys> parts) {
  Keys all;
  // Order is kept and nothing is sorted, so a comparison with keys() also checks the order of the
  // nodes.
  for (const Keys &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class ImportTree : public ImportTest {
 protected:
  ImportTree() { make_source(); }
  std::string text_of(templatelib::frmImportObjects &dialog, const std::string &node_key) {
    return dialog.Tree.get_Nodes().Item(com::Variant(node_key)).get_Text();
  }
  static std::string image_of(templatelib::frmImportObjects &dialog, const std::string &node_key) {
    return com::CStr(dialog.Tree.get_Nodes().Item(com::Variant(node_key)).get_Image());
  }
};

TEST_F(ImportTree, TheSourceStandsAtItsFoldersWithVariablesChildTemplatesAndPages) {
  // A node class may name its own image for a node of one name, in any case.
  settings::Changes changes;
  // The value is named a2 in lower case while the template is A2, which tests that case does not
  // matter; A2 is expected to show the group image further down.
  changes.set_value(std::string(templatelib::node_classes_key) + "\\NC_APPOBJECT\\Icons", "a2.closed", "group");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  // A3 gets its image from its own row instead of from the settings.
  change(source_database(), "UPDATE ClassDefinitions SET ClassClosedIcon = 'macro' WHERE ID = '{A3}'");

  auto dialog = load(source_database());
  const std::string a1 = key({apps, "{A1}"}), a4 = key({apps, "{A4}"}), a5 = key({apps, "{A5}"});
  // V5 is left out, while V4, equally unused, is listed. Children do not follow the order in which
  // make_source linked them: A2 stands before R1 and F1 before R2. The cycle of A4 and A5 ends at
  // the first repeat, so A4 appears again under its own A5 but has nothing below it there. G1
  // stands outside the folders, under its bare identifier.
  EXPECT_EQ(joined({{tvars, key({tvars, "{V1}"}), key({tvars, "{V2}"}), key({tvars, "{V3}"}), key({tvars, "{V4}"})},
                    {config},
                    with_variables(key({config, "{R1}"}), {"{V1}", "{V2}"}),
                    with_variables(key({config, "{R2}"}), {"{V1}"}),
                    {files},
                    with_variables(key({files, "{F1}"}), {"{V3}"}),
                    {apps, a1, key({a1, "{A2}"})},
                    with_variables(key({a1, "{A2}", "{F1}"}), {"{V3}"}),
                    with_variables(key({a1, "{A2}", "{R2}"}), {"{V1}"}),
                    with_variables(key({a1, "{R1}m1"}), {"{V1}", "{V2}"}),
                    {key({apps, "{A2}"})},
                    with_variables(key({apps, "{A2}", "{F1}"}), {"{V3}"}),
                    with_variables(key({apps, "{A2}", "{R2}"}), {"{V1}"}),
                    {key({apps, "{A3}"})},
                    with_variables(key({apps, "{A3}", "{R1}"}), {"{V1}", "{V2}"}),
                    {a4, key({a4, "{A5}"}), key({a4, "{A5}", "{A4}"})},
                    {a5, key({a5, "{A4}"}), key({a5, "{A4}", "{A5}"})},
                    {"{G1}"}}),
            keys(*dialog));

  EXPECT_EQ("Template Variables", text_of(*dialog, tvars));
  EXPECT_EQ("Record Templates", text_of(*dialog, config));
  EXPECT_EQ("File Templates", text_of(*dialog, files));
  EXPECT_EQ("Application Objects", text_of(*dialog, apps));
  EXPECT_EQ("folder_closed", image_of(*dialog, apps));
  EXPECT_EQ("folder_opened", com::CStr(dialog->Tree.get_Nodes().Item(com::Variant(apps)).get_ExpandedImage()));

  std::string no_name;
  com::Ptr<qv::I_AOObject> r1 = server_->GetAOObject(source_, "{R1}", no_name);
  bool on = true, bullet = true;
  EXPECT_EQ(r1->DisplayName(on, bullet), text_of(*dialog, key({config, "{R1}"})));
  // With the member set, the same object gives the text of the nested node, so the expected texts
  // come from the library and not from literals.
  r1->put_Member("m1");
  EXPECT_EQ(r1->DisplayName(on, bullet), text_of(*dialog, key({a1, "{R1}m1"})));
  EXPECT_EQ("V1", text_of(*dialog, key({tvars, "{V1}"})));

  EXPECT_EQ("record", image_of(*dialog, key({config, "{R1}"})));
  EXPECT_EQ("file", image_of(*dialog, key({files, "{F1}"})));
  EXPECT_EQ("appobject", image_of(*dialog, a1));
  EXPECT_EQ("group", image_of(*dialog, key({apps, "{A2}"})));
  EXPECT_EQ("macro", image_of(*dialog, key({apps, "{A3}"})));
  EXPECT_EQ("group", image_of(*dialog, "{G1}"));
  // The image follows the kind given in make_source: 0 for V1, 1 for V2 and 2 for V3.
  EXPECT_EQ("tvar_entered", image_of(*dialog, key({tvars, "{V1}"})));
  EXPECT_EQ("tvar_series", image_of(*dialog, key({tvars, "{V2}"})));
  EXPECT_EQ("tvar_textfile", image_of(*dialog, key({files, "{F1}", "{V3}"})));

  // The second dimension counts the pages from 1, and 0 as its upper bound means none. The first
  // holds the identifier at 1 and the page text at 2.
  ASSERT_EQ(1, dialog->mWebPages.ubound(2));
  EXPECT_EQ("{A1}", com::CStr(dialog->mWebPages.get({1, 1})));
  EXPECT_EQ("<html>A1 page</html>", com::CStr(dialog->mWebPages.get({2, 1})));
  EXPECT_EQ(forms::pointer_default, forms::Screen::get_MousePointer());
  EXPECT_FALSE(dialog->Tree.get_Nodes().Item(com::Variant(a1)).get_Checked());
}

TEST_F(ImportTree, AnEmptySourceGivesTheFoldersAndASourceWithoutPagesLoadsWithout) {
  const std::string empty = dir_ / "empty.mdb";
  templatelib::WriteBlankInstanceDatabase(empty);
  EXPECT_EQ(Keys({tvars, config, files, apps}), keys(*load(empty)));

  const std::string no_pages = dir_ / "no_pages.mdb";
  std::filesystem::copy_file(source_database(), no_pages);
  change(no_pages, "DROP TABLE ClassWebPages");
  auto dialog = load(no_pages);
  EXPECT_EQ(0, dialog->mWebPages.ubound(2));
  EXPECT_EQ(keys(*load(source_database())), keys(*dialog));
}

TEST_F(ImportTree, ALinkToATemplateTheSourceLacksEndsTheLoadingQuietly) {
  const std::string broken = dir_ / "broken.mdb";
  std::filesystem::copy_file(source_database(), broken);
  // Only the definition goes; the link from A1 to A2 stays behind and points at nothing.
  change(broken, "DELETE FROM ClassDefinitions WHERE ID = '{A2}'");
  auto dialog = load(broken);
  const Keys found = keys(*dialog);
  // A1 was being filled when its missing child came up; nothing after it was read.
  EXPECT_EQ(Keys({key({apps, "{A1}"}), key({apps, "{A3}"}), key({apps, "{A4}"}), key({apps, "{A5}"}), "{G1}"}),
            Keys(found.end() - 5, found.end()));
  // Neither the unused V4 nor the pages were reached, yet the mouse pointer is back to its
  // default.
  EXPECT_EQ(nullptr, dialog->Tree.get_Nodes().find(key({tvars, "{V4}"})));
  EXPECT_EQ(0, dialog->mWebPages.ubound(2));
  EXPECT_EQ(forms::pointer_default, forms::Screen::get_MousePointer());
}

TEST_F(ImportTree, ChildLinksAreFoundByParentMemberBlankMeaningEmptyOrNull) {
  // The third column is the parent's member and the fifth the child's. A3 already has a link to R1
  // with an empty parent member, so a NULL one beside it lets both kinds of blank be tested.
  change(source_database(), "INSERT INTO ClassRelationships VALUES ('{A3}', '{A3}', NULL, '{F1}', '')");
  change(source_database(), "INSERT INTO ClassRelationships VALUES ('{A3}', '{A3}', 'm1', '{R2}', '')");
  change(source_database(), "INSERT INTO ClassRelationships VALUES ('{A3}', '{A3}', 'm''1', '{A4}', 'q')");
  auto dialog = load(source_database());
  auto links = [&](const std::string &member) {
    const com::Array rows = dialog->ReturnChildRelations("{A3}", "{A3}", member);
    Keys found;
    // Rows count from 1, so an empty result with an upper bound of 0 skips the loop. Each entry is
    // the child's identifier with its member, such as {A4}q.
    for (int32_t k = 1; k <= rows.ubound(2); ++k)
      found.push_back(com::CStr(rows.get({1, k})) + com::CStr(rows.get({2, k})));
    return found;
  };
  EXPECT_EQ(Keys({"{F1}", "{R1}"}), links(""));
  // A member of blanks finds the links with exactly those blanks, or none.
  EXPECT_EQ(Keys({"{F1}"}), links("  "));
  EXPECT_EQ(Keys({"{R2}"}), links("m1"));
  // The doubled quote in the INSERT stores m'1, and the lookup has to find a member that contains
  // a quote.
  EXPECT_EQ(Keys({"{A4}q"}), links("m'1"));
  EXPECT_EQ(Keys(), links("none"));
}

TEST_F(ImportTree, ANodeKeyNamesItsTemplateOrVariableAndItsMember) {
  auto dialog = load(source_database());
  struct Case {
    const char *key, *id, *member;
  };
  for (const Case &c :
       {Case{"TemplateLibAppObjRoot||{A1}m1", "{A1}", "m1"}, Case{"TemplateLibAppObjRoot", "TemplateLibAppObjRoot", ""},
        Case{"x::TemplateLibConfigObjRoot||{R1}", "{R1}", ""}, Case{"{A1}", "{A1}", ""},
        Case{"TemplateLibAppObjRoot||{A1}||{R1}m1", "{R1}", "m1"}, Case{"", "", ""}}) {
    SCOPED_TRACE(c.key);
    // Filled beforehand to show that a key without a member empties it. A key with no brace comes
    // back whole as the identifier.
    std::string member = "left over";
    EXPECT_EQ(c.id, dialog->ReturnAOKey(nullptr, c.key, member));
    EXPECT_EQ(c.member, member);
  }
  std::string member;
  // When a node is passed, its own key is used and the text argument has no effect.
  EXPECT_EQ("{R1}",
            dialog->ReturnAOKey(&dialog->Tree.get_Nodes().Item(com::Variant("TemplateLibAppObjRoot||{A1}||{R1}m1")),
                                "ignored", member));
  EXPECT_EQ("m1", member);
  EXPECT_EQ("NC_CFGOBJECT", templatelib::frmImportObjects::NodeClass(
                                &dialog->Tree.get_Nodes().Item(com::Variant("TemplateLibConfigObjRoot||{R1}"))));
}

}  // namespace
}  // namespace importtest
