// The field descriptions of a table as the tree reads them from the configuration database
// server in its own process, on a copy of the sample application.
#include <filesystem>
#include <string>

#include "com/create.h"
#include "interfaces/qorv_tree.h"
#include "temp_dir.h"
#include "tree_fixture.h"

namespace {

using treetest::TreeTest;

// Reads the field descriptions of application tables through the tree's ReturnFields, answered by
// a real server on a copied application. SetUp gives the tree its server and then the
// installation; the tests pass a table path and check the fields, the table name handed back and
// the message log.
class TreeFields : public TreeTest {
 protected:
  void SetUp() override {
    std::filesystem::copy(QV_SAMPLES_DIR "/app", copy_ / "app", std::filesystem::copy_options::recursive);
    site_.attach(*tree_);
    com::Ptr<qv::IQorvTree> server = com::create<qv::IQorvTree>("QorvCDBServer.cQorv6");
    // The server has to be in place before put_Qorv, which at run time passes the directory on to
    // it.
    tree_->putref_QorvObj(server);
    std::string installation = QV_SAMPLES_DIR "/install";
    tree_->put_Qorv(installation);
  }
  TempDir copy_;
};

TEST_F(TreeFields, ATablesFieldsComeFromTheServerWithTheNameOfTheTableAtTheEndOfThePath) {
  std::string table;
  com::Ptr<qv::IFields> fields = tree_->ReturnFields(copy_ / "app/ALARM/SHARED/ALMGRP", table);
  ASSERT_TRUE(fields);
  EXPECT_EQ("ALMGRP", table);
  EXPECT_GT(fields->get_Count(), 1);
  EXPECT_EQ("", environment_.log());

  std::string child;
  // "!$ROW=1" picks a row of ALMGRP and the next step its child table, so the name handed back is
  // ALMDEF.
  fields = tree_->ReturnFields(copy_ / "app/ALARM/SHARED/ALMGRP!$ROW=1/ALMDEF", child);
  ASSERT_TRUE(fields);
  EXPECT_EQ("ALMDEF", child);
  EXPECT_EQ("TAGNUM", fields->get_Item(com::Variant("LIMIT"))->get_TypeName());
}

TEST_F(TreeFields, ATableTheApplicationLacksShowsTheServersMessageAndGivesNothing) {
  std::string table = "before";
  EXPECT_FALSE(tree_->ReturnFields(copy_ / "app/ALARM/SHARED/NOSUCH", table));
  EXPECT_NE(std::string::npos, environment_.log().find("msgbox \"The task's tables or text entries cannot be opened\" style=0"))
      << environment_.log();
  // Besides the message, the tree remembers that the failed action was given up.
  EXPECT_EQ(qorvtree::reaction_abandon, tree_->state().mLastErrorReaction.Action);
}

}  // namespace
