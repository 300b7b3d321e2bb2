// The application-object branch over the template server double: its root and folders, the
// templates and variables its expansions list, their hints, and the rebuilds of the change
// events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ao_fixture.h"
#include "com/hresult.h"

namespace {

using namespace qorvtree;
using treetest::AOTreeTest;
using treetest::make_template;
using treetest::make_templates;
using treetest::make_variable;
using treetest::make_variables;

// Drives the tree's application-object branch through its own methods and checks the nodes that
// result: their keys, order, texts, icons and tag items. The template server is a double: a test
// first sets the answers or the failure it shall give, then loads or expands, then compares the
// tree and the calls the double recorded. Loading comes before expanding, since the folders are
// made by it. Node keys carry the place of a node, so the same template can stand below the
// top-level root and below application A at once.
constexpr const char *folder_keys[] = {ao_tvars_root, ao_config_root, ao_file_root, ao_appobj_root};
// Runs parallel to folder_keys: the same index must mean the same folder. Template Variables has
// to stay first, because the masked cases leave it out by starting at index 1.
constexpr const char *folder_captions[] = {"Template Variables", "Record Templates", "File Templates",
                                           "Application Objects"};

class AOBranch : public AOTreeTest {
 protected:
  // Lets several cases share one tree. Removing a root node must also take it out of mAORoots: the
  // cases without a root expect a count of 0 although earlier cases registered theirs.
  void clear() {
    while (forms::Node *first = nodes().first_root()) tree_->RemoveNode(first);
  }
  // The application node A of /apps/a, at the top.
  void add_application() { application("", "A", "/apps/a", 0); }
};

// Builds the expected listing line by line, two spaces for each level, in the order the loader
// adds the nodes. For "variables masked" that is A, then its placeholder and A||TemplateLibRoot
// one level in, then the three remaining folders two levels in, each with its own placeholder
// below it.
TEST_F(AOBranch, LoadingMakesTheRootAndItsFoldersAsAskedEachFolderWithItsPlaceholder) {
  struct Case {
    const char *what;
    bool use_root, mask;
    std::string parent, application;
  };
  const Case cases[] = {
      {"top level", true, false, "", ""},
      {"below A", true, false, "A", ""},
      {"variables masked", true, true, "A", ""},
      {"without root below A", false, false, "A", ""},
      {"without root at the top", false, true, "", ""},
      {"with an application", true, false, "A", "/apps/q"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the next case would meet the root key of the one before, and a second load of
    // the same root is refused.
    clear();
    if (!c.parent.empty()) add_application();
    load(c.use_root, c.mask, c.parent, c.application);
    // Keys at the top are bare, as in TemplateLibRoot; below A they start with the parent's key
    // and the separator, as in A||TemplateLibRoot.
    const std::string prefix = c.parent.empty() ? "" : c.parent + ao_separator;
    const std::string root = prefix + ao_root;
    std::vector<std::string> expected;
    std::string indent;
    if (!c.parent.empty()) {
      expected.push_back(c.parent);
      indent += "  ";
      // The root is added beside the parent's placeholder; a first folder takes its place.
      if (c.use_root) expected.push_back(indent + c.parent + "/PlaceHolder");
    }
    if (c.use_root) {
      expected.push_back(indent + root);
      indent += "  ";
    }
    // A masked load begins at 1 and so passes over folder_keys[0], the variables folder.
    for (size_t i = c.mask ? 1 : 0; i < std::size(folder_keys); ++i) {
      const std::string key = prefix + folder_keys[i];
      expected.push_back(indent + key);
      expected.push_back(indent + "  " + key + "/PlaceHolder");
      EXPECT_EQ(folder_captions[i], node(key)->get_Text());
      EXPECT_EQ("False", item(key, tag_loaded));
      // The path item holds the application handed to the load and stays empty without one, even
      // below A; the path of A itself is found in the root's identifier.
      EXPECT_EQ(c.application, item(key, tag_path));
    }
    EXPECT_EQ(expected, listing());
    // The checks after this block read the root node, which these cases do not have.
    if (!c.use_root) {
      EXPECT_EQ(0, tree_->state().mAORoots->get_Count());
      continue;
    }
    EXPECT_EQ("Templates", node(root)->get_Text());
    EXPECT_EQ(NC_AO_ROOT, item(root, tag_class));
    EXPECT_EQ("True", item(root, tag_loaded));
    EXPECT_EQ(c.parent.empty() ? "" : "/apps/a", item(root, tag_identifier));
    EXPECT_EQ(c.application, item(root, tag_path));
    EXPECT_EQ("folder_closed", com::CStr(node(root)->get_Image()));
    EXPECT_EQ("folder_opened", com::CStr(node(root)->get_ExpandedImage()));
    ASSERT_EQ(1, tree_->state().mAORoots->get_Count()) << "registered once";
    EXPECT_EQ(root, com::CStr(tree_->state().mAORoots->get_Item(com::Variant(1))));
  }
  // Counted over all six cases: clearing the tree does not drop the server, so it is made and
  // registered for events once.
  EXPECT_EQ(1, server().made) << "one server for the control";
  EXPECT_EQ(std::vector<std::string>{"RegisterForEvents()"}, server().calls);
  EXPECT_TRUE(com::same_object(server().events, tree_->state().mAOEvent.object()));
}

// This refusal differs from the failures of the next test: it names LoadAOTree alone as its
// source, keeps its precise text and shows no box.
TEST_F(AOBranch, ASecondLoadOfTheSameRootIsRefusedAndChangesNothing) {
  add_application();
  load(true, false, "A");
  const std::vector<std::string> before = listing();
  try {
    load(true, false, "A");
    FAIL() << "loaded twice";
  } catch (const com::Error &error) {
    EXPECT_EQ(com::E_FAIL, error.number());
    EXPECT_EQ("LoadAOTree", error.source());
    EXPECT_EQ("Application Objects already loaded", error.description());
  }
  // The refusal has to come before any node is added or removed, or the listing would differ.
  EXPECT_EQ(before, listing());
  EXPECT_EQ("", environment_.log()) << "told to the caller only";
  EXPECT_EQ(1, tree_->state().mAORoots->get_Count());
}

// The cause of the failure goes to the user in the box, while the caller gets one general error
// whatever went wrong. A failed load must leave no nodes behind, not even a root that was made
// before the missing parent was noticed.
TEST_F(AOBranch, AFailureIsToldInABoxAndRaisedAsTheBranchsOwnError) {
  struct Case {
    const char *what;
    bool use_root;
    std::string application;
    bool fails_events;
  };
  const Case cases[] = {{"server without events", true, "", true},
                        {"missing parent below a root", true, "", false},
                        {"missing parent with an application", false, "/apps/q", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The log is a file that outlives a case; removing it makes sure the box found below was shown
    // by this one.
    std::remove(environment_.prompt_log().c_str());
    if (c.fails_events) {
      server().events_failure = com::Error(70, "AOEventServer", "The hub is not there");
    } else {
      // The failure set by the first case would otherwise still hold and hide the missing parent
      // that the later cases are about.
      server().events_failure.reset();
    }
    try {
      load(c.use_root, false, "Missing", c.application);
      FAIL() << "loaded";
    } catch (const com::Error &error) {
      EXPECT_EQ(com::E_FAIL, error.number());
      EXPECT_EQ("QorvRecordTree:LoadAOTree", error.source());
      EXPECT_EQ("Error loading Application Objects", error.description());
    }
    const std::string log = environment_.log();
    // Text 1009 filled with a line break first and the cause second. The log writes the break as
    // the visible characters \r\n, and the two spaces after it come from the text itself.
    EXPECT_NE(std::string::npos, log.find("msgbox \"Error loading Application Objects \\r\\n  ")) << log;
    EXPECT_NE(std::string::npos, log.find(" \" style=16")) << log;
    if (c.fails_events) {
      EXPECT_NE(std::string::npos, log.find("The hub is not there")) << log;
      EXPECT_FALSE(tree_->state().mAOServer) << "a server whose events failed is not kept";
    }
    EXPECT_EQ(0, nodes().Count());
  }
  // The first case made a server and dropped it, the second made another, and the third used that
  // one again.
  EXPECT_EQ(2, server().made);

  // Folders below a parent that is not there, without an application to set: nothing, no error.
  std::remove(environment_.prompt_log().c_str());
  load(false, false, "Missing", "");
  EXPECT_EQ(0, nodes().Count());
  EXPECT_EQ("", environment_.log());
}

// Expands the same folder twice, below the top-level root and below A, and then goes one level
// deeper. A node's key joins the template's id and its member, so {G} with member A becomes {G}A,
// and a question to the server has to take the two apart again.
TEST_F(AOBranch, AFolderListsItsTemplatesWithTheirVariablesAndContainersOpenIntoTheirNestedTemplates) {
  add_application();
  load(true, false);
  load(true, false, "A");
  // An answer is filed under container, template and member, joined by bars, here with an empty
  // member. The application is not part of that key, so both expansions get these two templates.
  server().children[std::string(ao_root) + "|" + ao_appobj_root + "|"] = make_templates(
      {{.id = "{P}", .name = "Pump", .kind = 2, .variables = {{.id = "{V1}", .name = "Area", .kind = 0}}},
       {.id = "{G}", .name = "Group", .kind = 3, .member = "A", .closed_icon = "macro", .opened_icon = "record"}});
  tree_->ExpandAOFolder(ao_appobj_root);
  tree_->ExpandAOFolder("A||TemplateLibAppObjRoot");
  // The first recorded call is the registration for events, which the comparison skips. The first
  // argument then tells the two questions apart: empty for the top-level folder, /apps/a for the
  // one below A.
  EXPECT_EQ((std::vector<std::string>{"ReturnChildren(, TemplateLibRoot, TemplateLibAppObjRoot, )",
                                      "ReturnChildren(/apps/a, TemplateLibRoot, TemplateLibAppObjRoot, )"}),
            std::vector<std::string>(server().calls.begin() + 1, server().calls.end()));
  EXPECT_EQ((std::vector<std::string>{"{P}", "  {P}||{V1}", "{G}A", "  {G}A/PlaceHolder"}), listing(ao_appobj_root))
      << "the first template takes the placeholder's place; one with variables gets them and no placeholder";
  EXPECT_EQ((std::vector<std::string>{"A||TemplateLibAppObjRoot||{P}", "A||TemplateLibAppObjRoot||{G}A"}),
            children("A||TemplateLibAppObjRoot"));
  EXPECT_EQ("Pump", node("{P}")->get_Text());
  EXPECT_EQ(NC_APPOBJECT, item("{P}", tag_class));
  EXPECT_EQ("Pump", item("{P}", tag_identifier));
  EXPECT_EQ("False", item("{P}", tag_loaded));
  EXPECT_EQ("appobject", com::CStr(node("{P}")->get_Image())) << "no icon of its own: its class's";
  EXPECT_EQ("macro", com::CStr(node("{G}A")->get_Image()));
  EXPECT_EQ("record", com::CStr(node("{G}A")->get_ExpandedImage()));
  EXPECT_EQ("Group(A) ", node("{G}A")->get_Text());

  // Nested: a container asks in itself, a record template in its nearest container.
  server().calls.clear();
  // A container is its own container in the question, hence {P} twice in this key.
  server().children["{P}|{P}|"] = make_templates({{.id = "{R}", .name = "Valve", .kind = 0, .member = "M"}});
  tree_->ExpandAOFolder("{P}");
  ASSERT_NE(nullptr, node("{P}||{R}M"));
  EXPECT_EQ("{P}", tree_->ReturnAOContainerID("{P}||{R}M"));
  // {R} is a record template and no container, so the question names {P} as the container and
  // hands over {R} and its member M separately.
  tree_->ExpandAOFolder("{P}||{R}M");
  EXPECT_EQ((std::vector<std::string>{"ReturnChildren(, {P}, {P}, )", "ReturnChildren(, {P}, {R}, M)"}),
            server().calls);
  // A folder of templates counts as lying in the root, whereas the variables folder has no
  // container and answers with an empty string.
  EXPECT_EQ("TemplateLibRoot", tree_->ReturnAOContainerID(ao_config_root));
  EXPECT_EQ("", tree_->ReturnAOContainerID(ao_tvars_root));
}

// The config folder has no answer prepared, and the file folder's question fails. Neither may
// throw out of the expansion, and both folders keep their placeholder.
TEST_F(AOBranch, AnExpansionWithNothingOrAFailureAddsNothing) {
  load(true, false);
  tree_->ExpandAOFolder(ao_config_root);
  server().children_failure = com::Error(5, "AOObjectServer", "no database");
  tree_->ExpandAOFolder(ao_file_root);
  EXPECT_EQ(std::vector<std::string>{"TemplateLibConfigObjRoot/PlaceHolder"}, children(ao_config_root));
  EXPECT_EQ(std::vector<std::string>{"TemplateLibFileObjRoot/PlaceHolder"}, children(ao_file_root));
  // The registration and the two questions; the failing one is recorded too.
  EXPECT_EQ(3u, server().calls.size());
}

// The hint depends on kind, scope and the constant flag together. Kind 2 shows the description.
// Kind 5 shows the value: scope 1 as a system constant in either form, scope 2 as a plain value
// for a constant node and as an application constant for a variable node.
TEST_F(AOBranch, AVariableShowsItsValueOrDescriptionAsItsHint) {
  add_application();
  load(true, false);
  add("A", "A||Constants", "Application Constants", tag(NC_APPCONSTANTS_FOLDER));
  struct Case {
    int32_t kind, scope;
    bool constant;
    const char *parent, *key, *hint, *icon;
  };
  const Case cases[] = {
      {5, 1, false, ao_tvars_root, "{V}", "System Constant =' 7 '", "tvar_constant"},
      {5, 1, true, "A||Constants", "A||Constants||{V}", "System Constant =' 7 '", "tvar_constant"},
      {5, 2, true, "A||Constants", "A||Constants||{V}", "Value = ' 7 '", "tvar_constant"},
      {5, 2, false, ao_config_root, "TemplateLibConfigObjRoot||{V}", "Application Constant =' 7 '", "tvar_constant"},
      {2, 0, false, ao_tvars_root, "{V}", "the level", "tvar_textfile"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.hint);
    // The tree is not cleared between cases, and some share a key. The third case finds
    // A||Constants||{V} already there from the second, so its hint must change from "System
    // Constant =' 7 '" to "Value = ' 7 '" on the existing node.
    forms::Node *added = tree_->AddTVarNode(
        c.parent,
        make_variable(
            {.id = "{V}", .name = "Level", .value = "7", .kind = c.kind, .scope = c.scope, .description = "the level"}),
        c.constant);
    ASSERT_EQ(node(c.key), added);
    EXPECT_EQ("Level", added->get_Text());
    EXPECT_EQ(c.hint, item(c.key, tag_tooltip));
    // The node class follows the constant argument and not the variable's kind, which is 5 for
    // both classes in this table.
    EXPECT_EQ(c.constant ? NC_APPCONSTANT : NC_TEMPLATE_VAR, item(c.key, tag_class));
    EXPECT_EQ("Level", item(c.key, tag_identifier));
    EXPECT_EQ("True", item(c.key, tag_loaded));
    EXPECT_EQ(c.icon, com::CStr(added->get_Image()));
    EXPECT_EQ(c.icon, com::CStr(added->get_ExpandedImage()));
  }
}

// The variables and the constants of an application are filled by two different methods, each
// asking the server once with the path of A, although they were given only a folder's key.
TEST_F(AOBranch, VariablesAndConstantsOfAnApplicationAreListedInTheServersOrder) {
  add_application();
  load(true, false, "A");
  add("A", "A||Constants", "Application Constants", tag(NC_APPCONSTANTS_FOLDER));
  server().variables = make_variables({{.id = "{V1}", .name = "Area"}, {.id = "{V2}", .name = "Tag"}});
  server().constants = make_variables({{.id = "{C1}", .name = "Plant", .value = "North", .kind = 5, .scope = 2}});
  tree_->AddAOTVars("A||TemplateLibTVarsRoot");
  tree_->ExpandTVarFolder("A||Constants");
  EXPECT_EQ((std::vector<std::string>{"A||TemplateLibTVarsRoot||{V1}", "A||TemplateLibTVarsRoot||{V2}"}),
            children("A||TemplateLibTVarsRoot"));
  EXPECT_EQ((std::vector<std::string>{"A||Constants||{C1}"}), children("A||Constants"));
  EXPECT_EQ("Value = ' North '", item("A||Constants||{C1}", tag_tooltip));
  EXPECT_EQ((std::vector<std::string>{"RegisterForEvents()", "ReturnTVariables(/apps/a)",
                                      "ReturnApplicationConstants(/apps/a)"}),
            server().calls);
}

// A changed template is rebuilt at each place it is shown, which moves it behind its siblings,
// while a changed variable is renewed where it stands. Both updates have to reach the nested copy
// below {G} as well.
TEST_F(AOBranch, ARebuiltTemplateKeepsItsStateWhereverItIsShownAndStandsLast) {
  load(true, false);
  // {P} comes first and has siblings after it, so that its move to the end can be seen.
  server().children[std::string(ao_root) + "|" + ao_appobj_root + "|"] =
      make_templates({{.id = "{P}", .name = "Pump", .kind = 2, .variables = {{.id = "{V1}", .name = "Area"}}},
                      {.id = "{G}", .name = "Group", .kind = 3},
                      {.id = "{Q}", .name = "Quench", .kind = 2, .variables = {{.id = "{V2}", .name = "Tag"}}}});
  tree_->ExpandAOFolder(ao_appobj_root);
  // This nested {P} arrives without variables and starts with a placeholder; the update has to
  // replace that with {V1} and {V3}.
  server().children["{G}|{G}|"] = make_templates({{.id = "{P}", .name = "Pump", .kind = 2}});
  tree_->ExpandAOFolder("{G}");
  // Only the top copy is opened, which shows that the state is kept for each place and not for
  // each template.
  node("{P}")->put_Expanded(true);
  com::Ptr<qv::IAOObject> changed =
      make_template({.id = "{P}",
                     .name = "Pump2",
                     .kind = 2,
                     .variables = {{.id = "{V1}", .name = "Area"}, {.id = "{V3}", .name = "Zone"}}});
  com::Ptr<forms::INode> from_the_root;
  tree_->UpdateAllAONodes(changed, from_the_root);
  // The order {P}, {G}, {Q} has become {G}, {Q}, {P}. The nested copy has no siblings, so it stays
  // where it was.
  EXPECT_EQ((std::vector<std::string>{"{G}", "  {G}||{P}", "    {G}||{P}||{V1}", "    {G}||{P}||{V3}", "{Q}",
                                      "  {Q}||{V2}", "{P}", "  {P}||{V1}", "  {P}||{V3}"}),
            listing(ao_appobj_root));
  EXPECT_EQ("Pump2", node("{P}")->get_Text());
  EXPECT_EQ("Pump2", node("{G}||{P}")->get_Text()) << "the nested one too";
  EXPECT_TRUE(node("{P}")->get_Expanded());
  EXPECT_FALSE(node("{G}||{P}")->get_Expanded());

  // Variables change in place, where they stand.
  com::Ptr<qv::IAOTVariable> renamed = make_variable({.id = "{V1}", .name = "Region", .kind = 0, .description = "d"});
  com::Ptr<forms::INode> folder = forms::node_object(node(ao_appobj_root));
  // Starts at the folder node and must still reach {V1} two templates deep.
  tree_->UpdateAllTVNodes(renamed, folder);
  EXPECT_EQ((std::vector<std::string>{"{P}||{V1}", "{P}||{V3}"}), children("{P}"));
  EXPECT_EQ("Region", node("{P}||{V1}")->get_Text());
  EXPECT_EQ("Region", node("{G}||{P}||{V1}")->get_Text());
  EXPECT_EQ("d", item("{P}||{V1}", tag_tooltip));
  // Adding a variable whose key exists renews its text and makes no second node.
  tree_->AddTVarNode("{P}", make_variable({.id = "{V1}", .name = "Again"}), false);
  EXPECT_EQ((std::vector<std::string>{"{P}||{V1}", "{P}||{V3}"}), children("{P}"));
  EXPECT_EQ("Again", node("{P}||{V1}")->get_Text());
}

// Asks by key for different kinds of node: a folder below an application, the application itself,
// and a namespace node outside any application.
TEST_F(AOBranch, TheLoadersPropertiesAnswerForANodeOrItsKey) {
  add_application();
  load(true, false, "A");
  add("", "WS", "WS", tag(NC_ADsNode));
  std::string fallback = "fallback";
  com::Ptr<forms::INode> found;
  // The folder answers with the path of A, the application it lies below.
  EXPECT_EQ("/apps/a", com::CStr(tree_->ReturnPropertyValue("QVAPP", found, fallback, "A||TemplateLibAppObjRoot")));
  EXPECT_EQ(node("A||TemplateLibAppObjRoot"), forms::node_of(found)) << "the node found is the caller's";
  com::Ptr<forms::INode> none;
  EXPECT_EQ(tree_->get_Qorv(), com::CStr(tree_->ReturnPropertyValue("qorvDir", none, fallback, "WS")));
  // Each question starts without a node, because a call hands back the node it found here and the
  // key is what should decide.
  none = nullptr;
  EXPECT_EQ("A", com::CStr(tree_->ReturnPropertyValue("CustomMenuKey", none, fallback, "A")));
  none = nullptr;
  // The key A, a slash and the path /apps/a, which brings a slash of its own; hence the two in a
  // row.
  EXPECT_EQ("A//apps/a", com::CStr(tree_->ReturnPropertyValue("ACTUALADSPATH", none, fallback, "A")));
  none = nullptr;
  // An unknown key gives an empty value: neither an error nor the fallback text.
  EXPECT_TRUE(tree_->ReturnPropertyValue("QVAPP", none, fallback, "No such key").is_empty());
  try {
    none = nullptr;
    tree_->ReturnPropertyValue("TASK", none, fallback, "A");
    FAIL() << "answered";
  } catch (const com::Error &error) {
    EXPECT_EQ(com::err::no_action, error.number());
    EXPECT_NE(std::string::npos, error.description().find("ReturnPropertyValue")) << error.description();
  }
}

}  // namespace
