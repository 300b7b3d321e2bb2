// The parent rows of a record template's records, chosen by the user among the rows that a
// stand-in of the configuration database server hands out, registered in the tree and
// remembered for the instance.
#include <map>

#include "app_obj_write_stub.h"
#include "com/array.h"
#include "com/object.h"
#include "com/prompt.h"
#include "instance_services_fixture.h"

namespace instancetest {

namespace {

// Hands out the rows given for each table (by the record path's last level), F1 and F2 the
// needed fields, and remembers the paths and arguments it was called with; a table it has no
// rows for raises 536. The parent choice calls nothing else of the write interface.
class ParentRows final : public AppObjWriteStub<ParentRows> {
 public:
  // Answers through its reference parameters in the layout the caller reads: fields in the first
  // dimension, rows in the second, both counted from 1, with row identifiers at the same row
  // index. The starting identifier and the row count are recorded but do not limit what is
  // returned.
  void ReturnRecords(com::Ptr<qv::IRecordPath> &path, std::string &needed_fields, com::Variant &field_array_out,
                     com::Variant &row_id_array_out, std::string &starting_record_id,
                     int32_t &number_records) override {
    std::string text, table;
    // The path text and the table name come back through the last argument; part 0 is the last
    // level, so ALARMS/SHARED/AL_GROUP looks up AL_GROUP.
    path->PathText(true, false, 0, false, text);
    path->Part(0, table);
    asked.push_back(text);
    arguments.push_back(starting_record_id + "|" + std::to_string(number_records));
    auto found = tables.find(table);
    // The call was already recorded above, so a failing request also shows in asked. The
    // description given here is the text a test expects in the message box.
    if (found == tables.end()) throw com::Error(536, "ICDBData:ReturnRecords", "ICDBData:ReturnRecords||Return Value = -3");
    const std::vector<std::vector<std::string>> &rows = found->second;
    needed_fields = "F1,F2";
    // Element 0 of each dimension stays unset. Three rows give bounds 0 to 2 and 0 to 3; a table
    // present with no rows still gives arrays, with upper bound 0, instead of an error.
    com::Array values(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(rows.size())}});
    com::Array ids(com::VarType::Variant, {{0, static_cast<int32_t>(rows.size())}});
    for (int32_t r = 1; r <= static_cast<int32_t>(rows.size()); ++r) {
      values.set({1, r}, com::Variant(rows[r - 1][0]));
      values.set({2, r}, com::Variant(rows[r - 1][1]));
      ids.set({r}, com::Variant(rows[r - 1][2]));
    }
    field_array_out = com::Variant(std::move(values));
    row_id_array_out = com::Variant(std::move(ids));
  }

  // Rows of F1, F2 and the row identifier, by table.
  std::map<std::string, std::vector<std::vector<std::string>>> tables;
  std::vector<std::string> asked, arguments;
};

class ParentRecords : public InstanceServicesTest {
 protected:
  ParentRecords() {
    server_->CDBServer = rows_;
    tank_template_->get_Properties()->Add("ParentTablePath", "ALARMS/SHARED/AL_GROUP");
    // List index 1 is the row with identifier 12, whose two values become the remembered criteria
    // F1='a',F2='b'.
    rows_->tables["AL_GROUP"] = {{"A1", "North", "11"}, {"a", "b", "12"}, {"A3", "East", "13"}};
  }
  com::Ptr<ParentRows> rows_ = com::make<ParentRows>();
};

TEST_F(ParentRecords, TheChosenRowIsRegisteredOnTheParentAndRemembered) {
  answer({"form frmSelectParent 1 lstRecordValues=1"});
  EXPECT_TRUE(server_->ReturnParentRecords(tank_));
  // The server is asked with the application's path in front, while the tree and the responses
  // keep the table path without it.
  EXPECT_EQ(rows_->asked, std::vector<std::string>{app_ + "/ALARMS/SHARED/AL_GROUP"});
  // One call asks for the rows, with no starting row and a limit far above the rows given.
  EXPECT_EQ(rows_->arguments, std::vector<std::string>{"|99999999"});
  const com::Ptr<templatelib::AOIObject> root = tank_->get_Parent();
  EXPECT_EQ(com::CStr(root->get_Tables().array().get({1})), "ALARMS/SHARED/AL_GROUP");
  EXPECT_EQ(com::CStr(root->get_TableRowIDs().array().get({1})), "12");
  EXPECT_EQ(responses(), Rows{std::string(tank_instance) + "|ALARMS/SHARED/AL_GROUP|1||F1='a',F2='b'|12"});

  // A new tree of the instance, given its answers, asks nothing.
  com::Ptr<templatelib::AOIObject> refreshed = tank_tree();
  server_->LoadUserResponses(refreshed);
  answer({});
  EXPECT_TRUE(server_->ReturnParentRecords(refreshed));
  EXPECT_EQ(questions(), std::vector<std::string>{});
  // The count still includes the request of the first pass, so 1 means the refresh did not call
  // the server at all.
  EXPECT_EQ(rows_->asked.size(), 1u);
}

// Levels must be settled from the top, because the path requested for a lower table contains the
// rows chosen above it.
TEST_F(ParentRecords, EachLevelNoAncestorWritesIsAskedTopFirst) {
  tank_template_->get_Properties()->get_Item(com::Variant("ParentTablePath"))->put_Value("ALARMS/SHARED/AL_GROUP/AL_SUB/AL_DEF");
  rows_->tables["AL_SUB"] = {{"S1", "x", "21"}};
  rows_->tables["AL_DEF"] = {{"D1", "y", "31"}, {"D2", "z", "32"}};
  // Below Station, whose instance owns the answers.
  com::Ptr<templatelib::AOIObject> station = tank_->get_Parent()->AddChild(make_template("Station", qv::AOApplicationObject),
                                                                           server_->GeneratedValues, com::Variant("{STATION}"));
  com::Ptr<templatelib::AOIObject> tank = station->AddChild(tank_template_, server_->GeneratedValues, com::Variant("{T}"));
  // The answers are used in order, one per level: rows 11 and 21 at index 0, then row 32 at index
  // 1.
  answer({"form frmSelectParent 1 lstRecordValues=0", "form frmSelectParent 1 lstRecordValues=0",
          "form frmSelectParent 1 lstRecordValues=1"});
  EXPECT_TRUE(server_->ReturnParentRecords(tank));
  EXPECT_EQ(rows_->asked, (std::vector<std::string>{app_ + "/ALARMS/SHARED/AL_GROUP", app_ + "/ALARMS/SHARED/AL_GROUP!$ROW=11/AL_SUB",
                                                    app_ + "/ALARMS/SHARED/AL_GROUP!$ROW=11/AL_SUB!$ROW=21/AL_DEF"}));
  // Each remembered choice names the table above it in the fourth field, which is empty for the
  // top level.
  EXPECT_EQ(responses(), (Rows{"{STATION}|ALARMS/SHARED/AL_GROUP|1||F1='A1',F2='North'|11",
                               "{STATION}|ALARMS/SHARED/AL_GROUP/AL_SUB|1|ALARMS/SHARED/AL_GROUP|F1='S1',F2='x'|21",
                               "{STATION}|ALARMS/SHARED/AL_GROUP/AL_SUB/AL_DEF|1|ALARMS/SHARED/AL_GROUP/AL_SUB|F1='D2',F2='z'|32"}));
  EXPECT_EQ(questions().size(), 3u);
}

TEST_F(ParentRecords, ALevelAnAncestorHoldsIsNotAsked) {
  tank_->get_Parent()->AddTable("", "ALARMS/SHARED/AL_GROUP", "");
  EXPECT_TRUE(server_->ReturnParentRecords(tank_));
  EXPECT_EQ(rows_->asked, std::vector<std::string>{});
  // With the path cut to two levels there is no table left to choose from, so the call succeeds
  // without a question.
  tank_template_->get_Properties()->get_Item(com::Variant("ParentTablePath"))->put_Value("ALARMS/SHARED");
  EXPECT_TRUE(server_->ReturnParentRecords(tank_));
  EXPECT_EQ(questions(), std::vector<std::string>{});
}

TEST_F(ParentRecords, ACancelStopsAtItsLevel) {
  tank_template_->get_Properties()->get_Item(com::Variant("ParentTablePath"))->put_Value("ALARMS/SHARED/AL_GROUP/AL_SUB");
  rows_->tables["AL_SUB"] = {{"S1", "x", "21"}};
  // The first level is accepted and the second cancelled, so the call fails halfway.
  answer({"form frmSelectParent 1 lstRecordValues=0", "form frmSelectParent 0"});
  EXPECT_FALSE(server_->ReturnParentRecords(tank_));
  const com::Ptr<templatelib::AOIObject> root = tank_->get_Parent();
  // The accepted level keeps its row and its response. The cancelled table is registered too, but
  // without a row and without a response.
  ASSERT_EQ(root->get_Tables().array().ubound(), 2);
  EXPECT_EQ(com::CStr(root->get_TableRowIDs().array().get({1})), "11");
  EXPECT_EQ(com::CStr(root->get_Tables().array().get({2})), "ALARMS/SHARED/AL_GROUP/AL_SUB");
  EXPECT_EQ(com::CStr(root->get_TableRowIDs().array().get({2})), "");
  EXPECT_EQ(responses().size(), 1u);
}

TEST_F(ParentRecords, EvenASingleRowIsAskedAndNoRowsCanOnlyBeCancelled) {
  rows_->tables["AL_GROUP"] = {{"A1", "North", "11"}};
  answer({"form frmSelectParent 1 lstRecordValues=0"});
  EXPECT_TRUE(server_->ReturnParentRecords(tank_));
  EXPECT_EQ(questions().size(), 1u);

  rows_->tables["AL_GROUP"] = {};
  // Accepting without a selection brings up the message and then the same dialog again; the cancel
  // ends the loop.
  answer({"form frmSelectParent 1", "msgbox 1", "form frmSelectParent 0"});
  // A new tree is needed because the first call registered the table on the parent of tank_, and a
  // level held there is not asked.
  EXPECT_FALSE(server_->ReturnParentRecords(tank_tree()));
  EXPECT_EQ(questions(), (std::vector<std::string>{"form frmSelectParent lstRecordValues=\"-1\"",
                                                   box("Please Select an Item", com::prompt::ok_only),
                                                   "form frmSelectParent lstRecordValues=\"-1\""}));
}

TEST_F(ParentRecords, AServerErrorIsShownAlsoInSilentMode) {
  rows_->tables.clear();
  server_->put_SilentMode(true);
  answer({"msgbox 1"});
  EXPECT_FALSE(server_->ReturnParentRecords(tank_));
  EXPECT_EQ(questions(), std::vector<std::string>{box("ICDBData:ReturnRecords||Return Value = -3",
                                                      com::prompt::ok_only | com::prompt::icon_exclamation)});
}

// A missing property leaves the call as an exception, unlike a server error, which is shown and
// returned as false.
TEST_F(ParentRecords, ATemplateWithoutAParentTablePathRaises) {
  tank_template_->get_Properties()->Remove(com::Variant("ParentTablePath"));
  EXPECT_THROW(server_->ReturnParentRecords(tank_), com::Error);
}

}  // namespace
}  // namespace instancetest
