// Opening the table of a record path: levels, selections, filters and rows; sessions and ACs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "com/array.h"
#include "com/basic.h"
#include "raised_error.h"
#include "sessions/ErrorCodes.h"
#include "tables_fixture.h"

namespace {

using cdbserver::ErrorDescription;
using cdbserver::testing::Tables;
using cdbserver::testing::raised;
using cdbserver::testing::pumps_row;
using cdbserver::testing::tanks_row;
using com::Variant;

// With ALMGRP held on the TANKS row, ALMDEF yields that group's first alarm. The handle returned
// belongs to the last level and is also kept in RelatedTable.
TEST_F(Tables, AChildLevelTakesTheParentRowAndEveryLevelsItemsAndWorkPathKeepsTheParent) {
  int32_t status = -1;
  int32_t handle = open(path("ALARM", "SHARED", {{"ALMGRP", {}, tanks_row}, {"ALMDEF"}}), &status);
  EXPECT_EQ(0, status);
  EXPECT_EQ("TANK[0].LEVEL", value(handle, "TAGNAME"));
  EXPECT_EQ(handle, server_->RelatedTable);
  int16_t levels = 0;
  // WorkPath ends before the level that was opened: two levels went in and one is left. LevelInfo
  // counts from 1, so index 1 is the parent with its row.
  server_->WorkPath->LevelCount(levels);
  EXPECT_EQ(1, levels);
  std::string table, selection, row;
  server_->WorkPath->LevelInfo(1, table, selection, row);
  EXPECT_EQ("ALMGRP", table);
  EXPECT_EQ(tanks_row, row);
  EXPECT_EQ("ALARM", server_->WorkPath->get_Task());
  EXPECT_EQ("SHARED", server_->WorkPath->get_Domain());

  // GROUP is no select field of ALMGRP and is passed over there; ALMDEF selects by it, and an
  // item no level selects by is passed over.
  handle = open(path("ALARM", "SHARED", {{"ALMGRP", {{"GROUP", "TANKS"}}}, {"ALMDEF", {{"NOSUCH", "1"}}}}), &status);
  EXPECT_EQ(0, status);
  EXPECT_EQ("TANKS", value(handle, "GROUP"));
  EXPECT_EQ("TANK[0].LEVEL", value(handle, "TAGNAME"));
}

// Each open without a row must place the table anew, because the same table serves several domains
// and keeps a position between calls.
TEST_F(Tables, ASelectionStartsAtTheDomainsFirstRowWhateverRowWasReadBefore) {
  // The table's first row is SHARED's PUMPS; USER's only group, LOCAL, sorts before it.
  int32_t status = -1;
  int32_t handle = open(path("ALARM", "USER", {{"ALMGRP"}}), &status);
  EXPECT_EQ(0, status);
  EXPECT_EQ("LOCAL", value(handle, "GROUP"));

  // Leaves ALMGRP on TANKS, which is not SHARED's first row. If the next open kept that position,
  // it would answer TANKS instead of PUMPS.
  handle = open(path("ALARM", "SHARED", {{"ALMGRP", {}, tanks_row}}), &status);
  EXPECT_EQ("TANKS", value(handle, "GROUP"));
  handle = open(path("ALARM", "SHARED", {{"ALMGRP"}}), &status);
  EXPECT_EQ(0, status);
  EXPECT_EQ("PUMPS", value(handle, "GROUP"));
}

// The filter on ALMGRP asks for TANKS, yet the child row is of PUMPS: a filter above the last
// level has no effect, and the parent stays on its first row.
TEST_F(Tables, OnlyTheLastLevelIsFilteredAndABlankRowGivesTheFirstRowsStatus) {
  int32_t status = -1;
  int32_t handle = open(path("ALARM", "SHARED", {{"ALMGRP", {}, "", "GROUP = 'TANKS'"}, {"ALMDEF"}}), &status);
  EXPECT_EQ(0, status);
  EXPECT_EQ("PUMPS", value(handle, "GROUP"));

  // Here the filter stands on the last level and does count: among the alarms of PUMPS, the first
  // of type HI is MOTOR[2].
  handle = open(path("ALARM", "SHARED", {{"ALMGRP", {}, pumps_row}, {"ALMDEF", {}, "", "ALMTYPE = 'HI'"}}), &status);
  EXPECT_EQ("MOTOR[2]", value(handle, "TAGNAME"));

  // A row of blanks counts as no row. The filter matches nothing, so the status is -8 while the
  // handle is still nonzero; a caller has to look at the status to learn that there is no row.
  handle = open(path("ALARM", "SHARED", {{"ALMGRP", {}, "   ", "GROUP = 'NONE'"}}), &status);
  EXPECT_NE(0, handle);
  EXPECT_EQ(-8, status);
}

// The refusal comes back as status -2 with handle 0, not as a raised error. ALMDEF opens elsewhere
// in these tests as a child of ALMGRP, but not as the first level.
TEST_F(Tables, ATableThatIsNoHeaderTableGivesNoHandleAndTheLibrarysRefusal) {
  int32_t status = 0;
  EXPECT_EQ(0, open(path("ALARM", "SHARED", {{"ALMDEF"}}), &status));
  EXPECT_EQ(-2, status);
}

TEST_F(Tables, AFilePathOpensItsTextEntryInThePathsDomainUnlessItIsOfTheSystemFileTask) {
  auto file = path("MATHLOGIC", "USER", {{"MAKEFILE"}});
  file->SetFileName("rxl.mak");
  int32_t status = -1;
  // For a path with a file name the answer is a text entry, not a table handle, so it is read with
  // the TextGet calls. The file path containing USER shows that the domain was applied.
  int32_t entry = open(file, &status);
  EXPECT_EQ(0, status);
  ASSERT_NE(0, entry);
  EXPECT_EQ("MAKEFILE", com::CStr(com::call(server_->CfgControl, "TextGetName", entry)));
  EXPECT_NE(std::string::npos, com::CStr(com::call(server_->CfgControl, "TextGetFilepath", entry)).find("USER"));

  // The current AC under the system task's name, so that its search does not refuse it.
  server_->CurrentACName = "ao_system_file_task";
  file->put_Task("ao_system_file_task");
  // Set back to -1 so that the 0 below is known to come from this call. For the system file task,
  // handle 0 with status 0 is a success that opened nothing.
  status = -1;
  EXPECT_EQ(0, open(file, &status));
  EXPECT_EQ(0, status);
  EXPECT_EQ(0, server_->TopTable);
}

// Equal session numbers show that the second open reused the session. The refusal further down
// leaves CfgSession at 0, and the next open of the first application has to succeed from there.
TEST_F(Tables, TheSameApplicationKeepsItsSessionAndAnotherReleaseIsRefusedWithoutLosingThePrevious) {
  open(path("ALARM", "SHARED", {{"ALMGRP"}}));
  const int32_t session = server_->CfgSession;
  open(path("ALARM", "SHARED", {{"ALMGRP"}}));
  EXPECT_EQ(session, server_->CfgSession);

  namespace fs = std::filesystem;
  // The whole application is copied so that the two differ only in qvapp.id, which is then
  // overwritten with release 8.0.0. The stream is a temporary, so the file is closed before the
  // open below reads it.
  fs::copy(app(), dir_ / "other", fs::copy_options::recursive);
  std::ofstream(dir_ / "other/qvapp.id") << "Product: BID_QORVSYS\nOS: Linux\nStage: BID_PRODUCTION\n"
                                                "Release: 8.0.0\nCycle: 01.00\nYears_Copyright: 2026\n"
                                                "Build_Type: BID_QVAPP";
  const std::string other = dir_ / "other";
  com::Error error = raised([&] { open(path("ALARM", "SHARED", {{"ALMGRP"}}, other)); });
  EXPECT_EQ(537, error.number());
  EXPECT_EQ("cQorv6:OpenQvapp||Return Value=-28,Application = " + other, error.source());
  EXPECT_EQ(ErrorDescription(537), error.description());
  EXPECT_EQ(0, server_->CfgSession);

  int32_t status = -1;
  int32_t handle = open(path("ALARM", "SHARED", {{"ALMGRP"}}), &status);
  EXPECT_EQ(0, status);
  EXPECT_EQ("PUMPS", value(handle, "GROUP"));
}

// CurrentACName keeps the caller's spelling when the AC is found by name, but takes the upper-case
// title when it is found by number.
TEST_F(Tables, AnAcIsFoundByTitleOrFileNameInAnyCaseAndNoMatchClosesTheSession) {
  std::string application = app();
  server_->OpenQvapp(application);
  bool force = false;
  for (std::string name : {"alarm", "Logging", "ALARM"}) {
    server_->OpenAC(name, Variant::missing(), force);
    EXPECT_EQ(name, server_->CurrentACName);
    EXPECT_NE(0, server_->CfgAC);
  }
  // The loop ended on ALARM, so this is that AC's title; in lower case it must still be found.
  std::string title = com::CStr(com::call(server_->CfgControl, "AcGetTitle", server_->CfgAC));
  std::string by_title = com::LCase(title);
  server_->OpenAC(by_title, Variant::missing(), force);
  EXPECT_EQ(by_title, server_->CurrentACName);

  std::string unused;
  // A number in the second argument selects the AC, counted from 0, and the empty name is not
  // searched for. Number 99 fails with its own error, 534, not the 517 of an unknown name.
  server_->OpenAC(unused, Variant(0), force);
  EXPECT_EQ(com::UCase(com::CStr(com::call(server_->CfgControl, "AcGetTitle", server_->CfgAC))),
            server_->CurrentACName);
  com::Error by_number = raised([&] { server_->OpenAC(unused, Variant(99), force); });
  EXPECT_EQ(534, by_number.number());
  EXPECT_EQ("cqorv6:OpenAC||Return Value = -9,ACNumber=99", by_number.source());

  // This case stands last because the failed search closes the session that the calls above rely
  // on, leaving both CfgSession and CfgAC at 0.
  std::string missing = "Nowhere";
  com::Error error = raised([&] { server_->OpenAC(missing, Variant::missing(), force); });
  EXPECT_EQ(517, error.number());
  EXPECT_EQ("cqorv6:OpenAC||Return Value = 0,FldName=ACFile,FldValue=Nowhere,ValFldName=ACFile,ValFldValue=Nowhere",
            error.source());
  EXPECT_EQ(ErrorDescription(517), error.description());
  EXPECT_EQ(0, server_->CfgSession);
  EXPECT_EQ(0, server_->CfgAC);
}

TEST_F(Tables, TableLookupsRaiseTheirErrorsAndARelatedTableIsCachedByName) {
  std::string application = app();
  server_->OpenQvapp(application);
  std::string name = "ALMGRP";
  // This test has opened the application but called no OpenAC yet, and the lookup of ALMGRP fails
  // with -2.
  com::Error error = raised([&] { server_->OpenCDBOnly(name); });
  EXPECT_EQ(520, error.number());
  EXPECT_EQ("cqorv6:OpenCDBOnly||Return Value = -2,CDBFile=ALMGRP", error.source());

  int32_t group = open(path("ALARM", "SHARED", {{"ALMGRP"}}));
  std::string child = "ALMDEF";
  server_->RelatedTable = server_->OpenRelateCDB(group, child);
  ASSERT_NE(0, server_->RelatedTable);
  // No table has this handle. The call still succeeds because the name ALMDEF matches the table in
  // RelatedTable, and the parent is not consulted; the caller's assignment to RelatedTable above
  // is what makes this work.
  int32_t another_parent = 424242;
  EXPECT_EQ(server_->RelatedTable, server_->OpenRelateCDB(another_parent, child));
  std::string other = "LOGDEF";
  // LOGDEF differs from the cached name, so a real lookup is made under ALMGRP and fails. This
  // error names the table in its description, not in its source.
  error = raised([&] { server_->OpenRelateCDB(group, other); });
  EXPECT_EQ(518, error.number());
  EXPECT_EQ("OpenRelateCDBOnly", error.source());
  EXPECT_EQ("CDB = LOGDEF", error.description());

  // ALMDEF selects by GROUP, related to ALMGRP's GROUP, and by TAGNAME, which relates to no
  // column; the list starts with an empty item.
  EXPECT_EQ(",GROUP,TAGNAME", server_->ReturnNeededSelectionFields(group));
  // SEQUENCE# is numeric, so the item "x" ends in error 13, a type mismatch.
  EXPECT_EQ(13, raised([&] { open(path("LOGGING", "SHARED", {{"LOGDEF", {{"SEQUENCE#", "x"}}}})); }).number());
}

// In the result the first index is 1 for the name and 2 for the value, and the second index is the
// field. Field 0 is kept for the sequence value.
TEST_F(Tables, SelectionFieldsOfTheCurrentRowComeWithTheSequenceValue) {
  int32_t table = open(path("LOGGING", "SHARED", {{"LOGDEF"}}));
  Variant fields = server_->RetrieveSelectionFields(Variant(table), "tagname,NOSUCH,MODE");
  const com::Array &array = fields.array();
  // Three names were asked for, but NOSUCH is dropped without leaving a gap: TAGNAME is field 1,
  // MODE is field 2. Names match in any case and come back in the table's spelling.
  ASSERT_EQ(2, array.ubound(2));
  EXPECT_EQ("SEQUENCE#", com::CStr(array.get({1, 0})));
  EXPECT_EQ(10000, com::CLng(array.get({2, 0})));
  EXPECT_EQ("TAGNAME", com::CStr(array.get({1, 1})));
  EXPECT_EQ("FLOW", com::CStr(array.get({2, 1})));
  EXPECT_EQ("PERIODIC", com::CStr(array.get({2, 2})));

  // ALMGRP gives no sequence value; field 0 is still there but empty, so the requested fields keep
  // starting at 1.
  int32_t group = open(path("ALARM", "SHARED", {{"ALMGRP"}}));
  Variant no_sequence = server_->RetrieveSelectionFields(Variant(group), "GROUP");
  EXPECT_TRUE(no_sequence.array().get({1, 0}).is_empty());
}

}  // namespace
