// The node model: adding a node or updating the one of its key, placeholders, emptying and
// removing nodes with the two collections that follow them, and the readers of the tag.
#include "com/array.h"
#include "com/basic.h"
#include "com/late_binding.h"
#include "error_expect.h"
#include "tree_nodes.h"

namespace {

using namespace qorvtree;
using treetest::NodeTreeTest;

TEST_F(NodeTreeTest, ANodeWhoseKeyExistsChangesInPlace) {
  forms::Node *first = add("", "/APPS/PLANT", "plant", tag(NC_APPLICATION), false, com::Variant("application"));
  add("", "/APPS/OTHER", "other", tag(NC_APPLICATION));
  forms::Node *again = add("", "/APPS/PLANT", "Plant", tag(NC_TASK, true), false, com::Variant("task"));
  EXPECT_EQ(first, again);
  EXPECT_EQ(2, nodes().Count());
  EXPECT_EQ("Plant", again->get_Text());
  EXPECT_EQ(NC_TASK, tree_->NodeClass(again));
  EXPECT_TRUE(tree_->IsNodeLoaded(*again));
  EXPECT_EQ("task", com::CStr(again->get_Image()));
  EXPECT_EQ(nodes().first_root(), again);
}

TEST_F(NodeTreeTest, TheFirstChildTakesItsPlaceholdersPlaceAndLaterOnesComeLast) {
  forms::Node *task = add("", "/APPS/PLANT/ALARM", "ALARM", tag(NC_TASK), true);
  add("", "/APPS/PLANT/LOG", "LOG", tag(NC_TASK), true);
  forms::Node *placeholder = node("/APPS/PLANT/ALARM/PlaceHolder");
  ASSERT_NE(nullptr, placeholder);
  EXPECT_EQ("", placeholder->get_Text());
  const int32_t place = placeholder->Index();

  forms::Node *table = add("/APPS/PLANT/ALARM", "/APPS/PLANT/ALARM/ALMGRP", "Groups", tag(NC_TABLE), false,
                           com::Variant("table"));
  EXPECT_EQ(placeholder, table);
  EXPECT_EQ(place, table->Index());
  EXPECT_EQ("/APPS/PLANT/ALARM/ALMGRP", table->get_Key());
  EXPECT_EQ("Groups", table->get_Text());
  EXPECT_EQ("table", com::CStr(table->get_Image()));
  EXPECT_EQ(NC_TABLE, tree_->NodeClass(table));
  EXPECT_EQ(nullptr, node("/APPS/PLANT/ALARM/PlaceHolder"));

  forms::Node *second = add("/APPS/PLANT/ALARM", "/APPS/PLANT/ALARM/ALMDEF", "Definitions", tag(NC_TABLE));
  EXPECT_EQ(2, task->Children());
  EXPECT_EQ(table, task->Child());
  EXPECT_EQ(second, table->Next());

  // A node that has children gets no placeholder.
  add("", "/APPS/PLANT/ALARM", "ALARM", tag(NC_TASK), true);
  EXPECT_EQ(nullptr, node("/APPS/PLANT/ALARM/PlaceHolder"));
  EXPECT_EQ(2, task->Children());
}

TEST_F(NodeTreeTest, AMissingRelativeGivesNothingQuietlyAndAnotherFailureAtARootShowsItsMessage) {
  EXPECT_EQ(nullptr, add("/MISSING", "/MISSING/X", "x", tag(NC_TABLE)));
  EXPECT_EQ(0, nodes().Count());
  EXPECT_EQ("", environment_.log());

  // An image the list cannot take: the tree view's own error is passed over.
  forms::Node *shown = add("", "/APPS/A", "a", tag(NC_APPLICATION), false, com::Variant("no such image"));
  ASSERT_NE(nullptr, shown);
  EXPECT_EQ("", environment_.log());

  // Any other error is shown, and the root node is given as Nothing.
  com::Variant not_an_image(tree_->dispatch());
  EXPECT_EQ(nullptr, add("", "/APPS/B", "b", tag(NC_APPLICATION), false, not_an_image));
  EXPECT_NE(std::string::npos,
            environment_.log().find("Unknown Error:Object doesn't support this property or method\\r\\nSource:"))
      << environment_.log();
  EXPECT_EQ(reaction_unknown, tree_->state().mLastErrorReaction.Action);
}

TEST_F(NodeTreeTest, RemovingAnApplicationEmptiesTheCollectionsOfEveryApplicationAndRootBelowIt) {
  forms::Node *plant = application("", "/APPS/PLANT", "/apps/plant", 1);
  application("/APPS/PLANT", "/APPS/PLANT::/APPS/NESTED", "/apps/nested", 1);
  forms::Node *root = add("/APPS/PLANT", "/APPS/PLANT||TemplateLibRoot", "Templates", tag(NC_AO_ROOT, true));
  tree_->RegisterAORoot(*root);
  tree_->RegisterAORoot(*root);
  application("", "/APPS/KEPT", "/apps/kept", 1);
  ASSERT_EQ(3, tree_->state().mLoadedApplications->get_Count());
  ASSERT_EQ(1, tree_->state().mAORoots->get_Count());

  tree_->RemoveNode(plant);
  EXPECT_EQ(2, nodes().Count());  // the kept application and its placeholder
  EXPECT_EQ(1, tree_->state().mLoadedApplications->get_Count());
  EXPECT_EQ(0, tree_->state().mAORoots->get_Count());
  EXPECT_EQ("/APPS/KEPT", com::CStr(tree_->AllQvappIDs().array().get({1})));
}

TEST_F(NodeTreeTest, ClearingChildrenKeepsTheLoadedMarkUnlessAPlaceholderComesBack) {
  forms::Node *table = add("", "/APPS/PLANT/ALARM/ALMGRP", "Groups", tag(NC_TABLE, true));
  for (const char *row : {"!$ROW=1", "!$ROW=2"}) {
    add(table->get_Key(), table->get_Key() + row, row, tag(NC_RECORD, true));
  }
  add(table->get_Key() + "!$ROW=1", table->get_Key() + "!$ROW=1/ALMDEF", "Definitions", tag(NC_TABLE), true);
  table->put_Expanded(true);

  tree_->ClearChildNodes(table, false);
  EXPECT_EQ(0, table->Children());
  EXPECT_EQ(1, nodes().Count());
  EXPECT_TRUE(tree_->IsNodeLoaded(*table));

  add(table->get_Key(), table->get_Key() + "!$ROW=3", "3", tag(NC_RECORD, true));
  table->put_Expanded(true);
  tree_->ClearChildNodes(table, true);
  EXPECT_FALSE(table->get_Expanded());
  EXPECT_FALSE(tree_->IsNodeLoaded(*table));
  ASSERT_EQ(1, table->Children());
  EXPECT_EQ(table->get_Key() + "/PlaceHolder", table->Child()->get_Key());
  EXPECT_EQ(2, table->Child()->Index());
}

TEST_F(NodeTreeTest, TheTagsItemsAndTheirReaders) {
  forms::Node *untagged = add("", "/APPS/UNTAGGED", "untagged", com::Variant());
  EXPECT_EQ("", tree_->NodeClass(untagged));
  EXPECT_COM_ERROR(13, tree_->IsNodeLoaded(*untagged));
  EXPECT_COM_ERROR(13, tree_->MarkNodeLoaded(*untagged));

  forms::Node *app = add("", "/APPS/PLANT", "plant", tag(NC_APPLICATION, false, "/APPS/PLANT", "/apps/plant"));
  const com::Array &built = app->get_Tag().array();
  EXPECT_EQ(0, built.lbound());
  EXPECT_EQ(8, built.ubound());
  EXPECT_TRUE(built.get({tag_view_domain}).is_empty());
  tree_->SetNodeViewDomain(*app, 2);
  tree_->SetNodeTagItem(*app, "/apps/moved", tag_path);
  tree_->MarkNodeLoaded(*app);
  EXPECT_EQ(2, com::CLng(app->get_Tag().array().get({tag_view_domain})));
  EXPECT_EQ("/apps/moved", tree_->TagItem(*app, tag_path));
  EXPECT_TRUE(tree_->IsNodeLoaded(*app));
  com::Ptr<forms::INode> object = forms::node_object(app);
  EXPECT_EQ(NC_APPLICATION, com::CStr(com::call(com::Variant(tree_->dispatch()), "NodeClass", com::Variant(object))));

  // The continuation node of a batch, as the record loaders key it.
  const std::string table = "/APPS/PLANT/ALARM/ALMGRP";
  const std::string more = table + selection_separator + "$ROW=9" + continuation_separator + continuation_suffix;
  forms::Node *continuation = add("", more, continuation_text, tag(NC_CONTINUATION));
  EXPECT_TRUE(continuation->get_Key().ends_with("@More=More"));
  EXPECT_EQ("(More)", continuation->get_Text());
}

TEST_F(NodeTreeTest, ATablesDisplayFieldsComeFromItsNodeClassElseTheFirstField) {
  EXPECT_EQ("1", tree_->ReturnTableDisplayFields("ALMGRP"));
  tree_->state().mNodeClasses->Item(NC_TABLE)->get_Properties()->Add("Table Display Fields ALMGRP", "2,3");
  EXPECT_EQ("2,3", tree_->ReturnTableDisplayFields("ALMGRP"));
  EXPECT_EQ("1", tree_->ReturnTableDisplayFields("ALMDEF"));
}

TEST_F(NodeTreeTest, CollapseTreeCollapsesEveryNode) {
  forms::Node *app = add("", "/APPS/PLANT", "plant", tag(NC_APPLICATION));
  forms::Node *task = add("/APPS/PLANT", "/APPS/PLANT/ALARM", "ALARM", tag(NC_TASK), true);
  app->put_Expanded(true);
  task->put_Expanded(true);
  tree_->CollapseTree();
  EXPECT_FALSE(app->get_Expanded());
  EXPECT_FALSE(task->get_Expanded());
}

}  // namespace
