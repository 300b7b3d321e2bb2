// Renaming a tag through the server program: the library renames it in its rows, the server
// announces each row with its values before and after and then the tag events, at a sink in
// another process; the refusals, the library's question, and the rename that is stored although
// the hub is gone. After every call the server holds no session.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "interfaces/cdb_data.h"
#include "sample_server.h"
#include "sessions/ErrorCodes.h"
#include "qvcfg.h"
#include "sample_rows.h"
#include "table_filler.h"
#include "test_processes.h"

namespace {

namespace fs = std::filesystem;
using cdbserver::testing::Lines;
using cdbserver::testing::logged_update;
using cdbserver::testing::LoggedUpdate;
using cdbserver::testing::process_of;
using cdbserver::testing::TableFiller;
using com::Variant;

// The sample with the tags PRESS (three rows of LOGDEF, and one row of ALMDEF in group PUMPS,
// which a second group PUMPS of SHARED selects as well), LONE (no row), TANK1, TANK10 (a row of
// LOGDEF each) and the tag-edit program of the logging task in place.
class TagRename : public cdbserver::testing::SampleServer {
 protected:
  TagRename() {
    {
      TableFiller logging(install(), app(), "logging.ac");
      for (const char *tag : {"PRESS", "LONE", "TANK1", "TANK10"}) logging.add_tag(tag);
      QVCFG_CDB *logdef = logging.header("LOGDEF");
      for (const char *tag : {"PRESS", "TANK10", "PRESS", "TANK1", "PRESS"}) logging.insert(logdef, {{"TAGNAME", tag}});
    }
    {
      TableFiller alarms(install(), app(), "alarm.ac");
      QVCFG_CDB *groups = alarms.header("ALMGRP");
      alarms.insert(groups, {{"GROUP", "PUMPS"}, {"DESCR", "More pumps"}, {"HORN", "OFF"}, {"PRIORITY", "2"}});
      alarms.insert(TableFiller::related(groups),
                    {{"GROUP", "PUMPS"}, {"TAGNAME", "PRESS"}, {"ALMTYPE", "HI"}, {"LIMIT", "80"}});
    }
  }

  bool rename(const std::string &from, const std::string &to) {
    std::string application = app(), source = from, destination = to;
    return data_->RenameTag(application, source, destination);
  }
  com::Error refused(const std::string &from, const std::string &to) {
    try {
      rename(from, to);
      ADD_FAILURE() << "no error";
    } catch (const com::Error &error) {
      return error;
    }
    return com::Error(0, "", "");
  }

  std::string tag_events(const std::string &from, const std::string &to) {
    return "7(2):" + app() + "," + from + "|5(2):" + app() + "," + to;
  }
  // The tags of the rows that the fixture added to LOGDEF.
  Lines logged_tags() {
    const Lines all = stored("logging.ac", "LOGDEF", "TAGNAME");
    return Lines(all.end() - std::min<size_t>(5, all.size()), all.end());
  }

  void steer(const std::string &lines) { std::ofstream(dir_ / "install/bin/lgtgedit.steer") << lines; }
};

TEST_F(TagRename, ATagWithoutReferencesIsRenamedWithOnlyItsTagEvents) {
  // A query leaves its session open, as every member but the rename does.
  std::string application = app(), prefix = "LO";
  Variant any_domain = Variant::missing(), any_type = Variant::missing();
  int32_t all = -1;
  data_->ReturnMatchingTagsAsArray(application, prefix, any_domain, any_type, all);
  EXPECT_TRUE(server_holds_files_of(app()));
  EXPECT_TRUE(rename("LONE", "SOLO"));
  EXPECT_EQ(tag_events("LONE", "SOLO"), joined(events()));
  EXPECT_FALSE(server_holds_files_of(app()));
}

TEST_F(TagRename, EachRowOfAHeaderTableIsAnnouncedWithItsValuesBeforeAndAfter) {
  EXPECT_TRUE(com::CBool(com::call(server_, "RenameTag", app(), "PRESS", "PRESS2")));
  const Lines lines = events();
  ASSERT_EQ(7u, lines.size()) << joined(lines);
  // Cross-reference order: ALMDEF's row, then the rows of LOGDEF in record order.
  const std::string logdef = app() + "/LOGGING/SHARED/LOGDEF!$ROW=";
  std::vector<std::string> rows;
  for (int i = 2; i < 5; ++i) {
    const LoggedUpdate event = logged_update(lines[i]);
    ASSERT_EQ(0u, event.text.find(logdef)) << event.text;
    rows.push_back(event.text.substr(logdef.size()));
    bool renamed = false;
    for (const std::string &column : event.columns) {
      if (column.starts_with("TAGNAME=")) {
        EXPECT_EQ("TAGNAME=PRESS>PRESS2", column);
        renamed = true;
      } else {
        const size_t equals = column.find('='), after = column.find('>');
        EXPECT_EQ(column.substr(equals + 1, after - equals - 1), column.substr(after + 1)) << column;
      }
    }
    EXPECT_TRUE(renamed) << lines[i];
  }
  EXPECT_NE(rows[0], rows[1]);
  EXPECT_NE(rows[1], rows[2]);
  EXPECT_EQ(tag_events("PRESS", "PRESS2"), joined(lines, 5));
  EXPECT_EQ((Lines{"PRESS2", "TANK10", "PRESS2", "TANK1", "PRESS2"}), logged_tags());
  EXPECT_FALSE(server_holds_files_of(app()));
}

TEST_F(TagRename, ARowOfARelatedTableIsAnnouncedUnderEachParentRowThatSelectsIt) {
  EXPECT_TRUE(rename("PRESS", "PRESS2"));
  const Lines lines = events();
  ASSERT_EQ(7u, lines.size()) << joined(lines);
  const LoggedUpdate first = logged_update(lines[0]);
  const LoggedUpdate second = logged_update(lines[1]);
  // Both parents are groups PUMPS of SHARED: the sample's and the one the fixture added.
  const std::string head = app() + "/ALARM/SHARED/ALMGRP!$ROW=";
  ASSERT_EQ(0u, first.text.find(head + cdbserver::testing::pumps_row + "/ALMDEF!$ROW={")) << first.text;
  ASSERT_EQ(0u, second.text.find(head + "{")) << second.text;
  EXPECT_NE(first.text.substr(0, first.text.find("/ALMDEF")), second.text.substr(0, second.text.find("/ALMDEF")));
  EXPECT_EQ(first.text.substr(first.text.find("/ALMDEF")), second.text.substr(second.text.find("/ALMDEF")));
  EXPECT_EQ((Lines{"GROUP=PUMPS>PUMPS", "TAGNAME=PRESS>PRESS2", "ALMTYPE=HI>HI", "LIMIT=80>80"}),
            Lines(first.columns.begin(), first.columns.begin() + 4));
  EXPECT_EQ(first.columns, second.columns);
  EXPECT_EQ("PRESS2", stored("alarm.ac", "ALMGRP", "TAGNAME", true).back());
}

TEST_F(TagRename, RowsOfARelatedTableAreEachAnnouncedUnderTheirOwnParentRows) {
  std::string fans;
  {
    TableFiller alarms(install(), app(), "alarm.ac");
    QVCFG_CDB *groups = alarms.header("ALMGRP");
    fans = alarms.insert(groups, {{"GROUP", "FANS"}, {"DESCR", "Fans"}, {"HORN", "OFF"}, {"PRIORITY", "3"}});
    alarms.insert(TableFiller::related(groups), {{"GROUP", "FANS"}, {"TAGNAME", "PRESS"}, {"ALMTYPE", "LO"}, {"LIMIT", "5"}});
  }
  EXPECT_TRUE(rename("PRESS", "PRESS2"));
  const Lines lines = events();
  ASSERT_EQ(8u, lines.size()) << joined(lines);
  // Each row's parents, by the row's group: the row of FANS is shown under FANS alone, the row of
  // PUMPS under both groups PUMPS, whichever of them is announced first.
  std::map<std::string, Lines> parents;
  for (int i = 0; i < 3; ++i) {
    const LoggedUpdate event = logged_update(lines[i]);
    ASSERT_FALSE(event.columns.empty()) << lines[i];
    parents[event.columns.front()].push_back(event.text.substr(0, event.text.find("/ALMDEF")));
  }
  const std::string head = app() + "/ALARM/SHARED/ALMGRP!$ROW=";
  EXPECT_EQ(Lines{head + fans}, parents["GROUP=FANS>FANS"]);
  const Lines pumps = parents["GROUP=PUMPS>PUMPS"];
  ASSERT_EQ(2u, pumps.size()) << joined(lines);
  EXPECT_NE(pumps[0], pumps[1]);
  for (const std::string &parent : pumps) EXPECT_NE(head + fans, parent);
  EXPECT_EQ(tag_events("PRESS", "PRESS2"), joined(lines, 6));
}

TEST_F(TagRename, ARenameAfterOtherWritesAnnouncesTheRowsAsTheyAreThen) {
  std::string gone;
  {
    TableFiller logging(install(), app(), "logging.ac");
    gone = logging.insert(logging.header("LOGDEF"), {{"TAGNAME", "PRESS"}});
  }
  // The server deletes a row and keeps the logging tables open; another process then adds a row.
  auto logdef = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  logdef->SetPathText(app() + "/LOGGING/SHARED/LOGDEF");
  EXPECT_EQ(0, data_->DeleteRecord(logdef, gone));
  EXPECT_TRUE(server_holds_files_of(app()));
  {
    TableFiller logging(install(), app(), "logging.ac");
    logging.insert(logging.header("LOGDEF"), {{"TAGNAME", "PRESS"}});
  }
  EXPECT_TRUE(rename("PRESS", "PRESS2"));
  // The deletion's event, ALMDEF's row under its two parents, LOGDEF's four rows, the tag.
  const Lines lines = events();
  ASSERT_EQ(9u, lines.size()) << joined(lines);
  for (int i = 3; i < 7; ++i) {
    const LoggedUpdate event = logged_update(lines[i]);
    EXPECT_EQ(0u, event.text.find(app() + "/LOGGING/SHARED/LOGDEF!$ROW=")) << event.text;
    EXPECT_EQ(std::string::npos, event.text.find(gone)) << event.text;
    EXPECT_NE(event.columns.end(), std::find(event.columns.begin(), event.columns.end(), "TAGNAME=PRESS>PRESS2"))
        << lines[i];
  }
  EXPECT_EQ(tag_events("PRESS", "PRESS2"), joined(lines, 7));
  EXPECT_EQ((Lines{"TANK10", "PRESS2", "TANK1", "PRESS2", "PRESS2"}), logged_tags());
}

TEST_F(TagRename, AnUnknownTagIs539WithItsStatusAndNothingIsLookedUpOrSent) {
  struct Case {
    const char *name;
    const char *status;
  };
  for (const Case &unknown : {Case{"AAA", "-9"}, Case{"ZZZZ", "-8"}}) {
    const com::Error error = refused(unknown.name, "NEW");
    EXPECT_EQ(539, error.number());
    EXPECT_EQ(std::string("cqorv6:RenameTag||Return Value = ") + unknown.status + ",FldName=Tag,FldValue=" +
                  unknown.name,
              error.source());
    EXPECT_EQ(cdbserver::ErrorDescription(539), error.description());
    EXPECT_FALSE(server_holds_files_of(app()));
  }
  EXPECT_EQ("", joined(events()));
}

TEST_F(TagRename, ANameTheLibraryRefusesIs545WithItsMessageAndTheTagStays) {
  const com::Error error = refused("PRESS", "9PRESS");
  EXPECT_EQ(545, error.number());
  const std::string source = error.source();
  EXPECT_NE(std::string::npos, source.find("||Return Value = -17,FldName=Tag,FldValue=9PRESS,ValFldName=")) << source;
  EXPECT_EQ(0u, source.find("cqorv6:RenameTag")) << source;
  EXPECT_NE(std::string::npos, source.find(",Msg=")) << source;
  EXPECT_EQ("", joined(events()));
  EXPECT_EQ((Lines{"PRESS", "TANK10", "PRESS", "TANK1", "PRESS"}), logged_tags());
  EXPECT_FALSE(server_holds_files_of(app()));
}

TEST_F(TagRename, TheLibrarysQuestionReachesThePromptAndItsAnswerDecides) {
  steer("check message Rate tables are shared\n");
  environment_.write_script({"msgbox 1", "msgbox 1"});
  EXPECT_TRUE(rename("PRESS", "PRESS2"));
  const std::string asked = environment_.log();
  EXPECT_NE(std::string::npos, asked.find("Tag edit warnings")) << asked;
  EXPECT_NE(std::string::npos, asked.find("The tag edit has warnings.")) << asked;
  EXPECT_EQ((Lines{"PRESS2", "TANK10", "PRESS2", "TANK1", "PRESS2"}), logged_tags());

  environment_.write_script({"msgbox 1", "msgbox 2"});
  const com::Error error = refused("PRESS2", "PRESS3");
  EXPECT_EQ(545, error.number());
  EXPECT_EQ(0u, std::string(error.source()).find("cqorv6:RenameTag||Return Value = -24,FldName=Tag,FldValue=PRESS3"))
      << error.source();
  EXPECT_EQ((Lines{"PRESS2", "TANK10", "PRESS2", "TANK1", "PRESS2"}), logged_tags());
  EXPECT_FALSE(server_holds_files_of(app()));
}

TEST_F(TagRename, AnEqualNameOnlyChecksTheTag) {
  EXPECT_TRUE(rename("PRESS", "PRESS"));
  EXPECT_EQ(539, refused("NOSUCH", "NOSUCH").number());
  EXPECT_EQ("", joined(events()));
  EXPECT_FALSE(fs::exists(dir_ / "install/bin/lgtgedit.calls"));
  EXPECT_FALSE(server_holds_files_of(app()));
}

TEST_F(TagRename, WithTheHubGoneTheRenameIsStoredAndAnsweredTrue) {
  const pid_t hub = process_of("QorvEventServer", environment_.runtime_dir());
  ASSERT_NE(0, hub);
  ::kill(hub, SIGKILL);
  for (int i = 0; i < 500 && ::kill(hub, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(rename("PRESS", "PRESS2"));
  EXPECT_EQ((Lines{"PRESS2", "TANK10", "PRESS2", "TANK1", "PRESS2"}), logged_tags());
  EXPECT_FALSE(server_holds_files_of(app()));
}

}  // namespace
