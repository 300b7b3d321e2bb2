// The parent choice across real processes: the configuration database server in a process of
// its own reads the alarm groups of a copy of the sample, one more added to the two of SHARED,
// and the choice is registered in the tree and remembered, so that a refresh asks nothing.
#include "com/prompt.h"
#include "database_servers.h"
#include "generation_process_fixture.h"
#include "interfaces/app_obj_write.h"
#include "sample_rows.h"
#include "selectparent_ui/frmSelectParent.h"
#include "table_filler.h"

namespace instancetest {
namespace {

// The constructor adds the third group to the table file and the parent path to the template
// before a test body connects the server, so the server reads all three groups.
class ParentRecordsFromTheServer : public GenerationProcessTest {
 protected:
  ParentRecordsFromTheServer() {
    cdbserver::testing::TableFiller filler(qorv_, app_, "alarm.ac");
    filler.insert(filler.header("ALMGRP"), {{"GROUP", "VALVES"}, {"DESCR", "Valves"}});
    tank_template_->get_Properties()->Add("ParentTablePath", "ALARM/SHARED/ALMGRP");
  }
};

TEST_F(ParentRecordsFromTheServer, TheSecondOfThreeGroupsIsRememberedAndARefreshAsksNothing) {
  server_->ConnectCDBServer();
  // Kept so that the later comparison shows the choice reusing this connection instead of
  // replacing it.
  const com::Ptr<qv::IAppObjWrite> connected = server_->CDBServer;
  ASSERT_TRUE(connected);
  EXPECT_EQ(database_servers(), 1u);

  // The list index counts from 0, so 1 picks the second group, TANKS; the 1 after the form's name
  // accepts the dialog, where 0 cancels it.
  answer({"form frmSelectParent 1 lstRecordValues=1"});
  EXPECT_TRUE(server_->ReturnParentRecords(tank_));
  EXPECT_EQ(server_->CDBServer, connected);
  EXPECT_EQ(database_servers(), 1u);

  // The single shared dialog still holds its caption and list after it was answered, so what the
  // user saw can be checked here.
  const templatelib::frmSelectParent &dialog = templatelib::frmSelectParent::instance();
  EXPECT_EQ(dialog.lbl.get_Caption(), "Please select a parent record for  ALARM  table  ALMGRP  : ");
  ASSERT_EQ(dialog.lstRecordValues.ListCount(), 3);
  EXPECT_EQ(dialog.lstRecordValues.List(0), "PUMPS ");
  EXPECT_EQ(dialog.lstRecordValues.List(1), "TANKS ");
  EXPECT_EQ(dialog.lstRecordValues.List(2), "VALVES ");

  const com::Ptr<templatelib::AOIObject> root = tank_->get_Parent();
  // Tables and TableRowIDs run in parallel from index 1: the same index gives a table and the row
  // chosen in it.
  EXPECT_EQ(com::CStr(root->get_Tables().array().get({1})), "ALARM/SHARED/ALMGRP");
  EXPECT_EQ(com::CStr(root->get_TableRowIDs().array().get({1})), cdbserver::testing::tanks_row);
  EXPECT_EQ(responses(), Rows{std::string(tank_instance) + "|ALARM/SHARED/ALMGRP|1||GROUP='TANKS'|" +
                              cdbserver::testing::tanks_row});

  // The new tree gets the stored choice from LoadUserResponses; with no answers queued, the empty
  // question list shows that the dialog stayed closed.
  com::Ptr<templatelib::AOIObject> refreshed = tank_tree();
  server_->LoadUserResponses(refreshed);
  answer({});
  EXPECT_TRUE(server_->ReturnParentRecords(refreshed));
  EXPECT_EQ(questions(), std::vector<std::string>{});
}

TEST_F(ParentRecordsFromTheServer, AFoundParentIsChosenAfterTheQuestionAndNoChoiceStopsTheObject) {
  // The record's own table lies one level below the parent table, so a row of ALMGRP must be found
  // before ALMDEF can be registered on the tank.
  tank_template_->get_Properties()->Add("TablePath", "ALARM/SHARED/ALMGRP/ALMDEF");
  tank_template_->get_Properties()->Add("RecordFieldValues", "");
  const std::string question =
      box("Object  Tank  could not locate a suitable parent.  Would you like to find one?",
          com::prompt::yes_no | com::prompt::icon_critical, "TemplateLib");
  // 6 is the Yes of the yes/no box, and only after it does the selection dialog come up.
  answer({"msgbox 6", "form frmSelectParent 1 lstRecordValues=1"});
  EXPECT_TRUE(server_->FindParentRecord(tank_));
  EXPECT_EQ(questions().front(), question);
  EXPECT_EQ(responses(), Rows{std::string(tank_instance) + "|ALARM/SHARED/ALMGRP|1||GROUP='TANKS'|" +
                              cdbserver::testing::tanks_row});
  EXPECT_TRUE(tank_->TableExists("ALARM/SHARED/ALMGRP/ALMDEF"));

  // This tree is built without loading the stored responses, so the question comes again;
  // cancelling the dialog then leads to the abort message, which is the last question.
  answer({"msgbox 6", "form frmSelectParent 0", "msgbox 1"});
  EXPECT_FALSE(server_->FindParentRecord(tank_tree()));
  EXPECT_EQ(questions().back(), box("Application Object  Tank  Aborted ",
                                    com::prompt::ok_only | com::prompt::icon_critical, "TemplateLib"));
}

}  // namespace
}  // namespace instancetest
