// The grid's first questions about a table, and the lists, titles and help of tasks and tables,
// as a client in another process asks them through the grid's data interface.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "interfaces/cdb_data.h"
#include "interfaces/event_hub.h"
#include "rows_application.h"
#include "server_fixture.h"
#include "test_processes.h"

namespace {

using cdbserver::testing::arg;
using com::Variant;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Every test works on a fresh server object and its data interface, created as members before the
// constructor body runs, so that the body can already use data_. Calls by name go through server_,
// typed calls through data_; both are the same object.
class TableServices : public cdbserver::testing::SampleCopy {
 protected:
  TableServices() {
    // The task is added to the copy before the server is given the directory, so the server cannot
    // have read the installation without it.
    cdbserver::testing::AddDisplayTask(install());
    data_->put_Qorv(install());
  }

  // Levels are added from the outermost table inwards: {"ALMGRP", "ALMDEF"} leads to ALMDEF below
  // ALMGRP. With no tables the path names just a task, and with an empty task too it names just
  // the application and the domain.
  com::Ptr<qv::IRecordPath> path(const std::string &task, const std::vector<std::string> &tables,
                                 const std::string &domain = "SHARED") {
    auto result = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    result->put_Application(app());
    result->put_Task(task);
    result->put_Domain(domain);
    for (const std::string &table : tables) result->AddLevel(table);
    return result;
  }
  // The entries of a list (0 To 2, 0 To n), checking that index 0 stays empty.
  static Entries entries(const Variant &list) {
    // The second index runs over the entries and the first picks the part: 1 is the name, 2 the
    // title. One entry thus gives an upper bound of 1 with its texts at {1, 1} and {2, 1}, and an
    // empty list an upper bound of 0.
    const com::Array &items = list.array();
    EXPECT_EQ(2, items.dimensions());
    EXPECT_EQ(2, items.ubound(1));
    Entries found;
    for (int32_t k = 0; k <= items.ubound(2); ++k) {
      EXPECT_TRUE(items.get({0, k}).is_empty());
      if (k == 0) {
        EXPECT_TRUE(items.get({1, 0}).is_empty() && items.get({2, 0}).is_empty());
        continue;
      }
      found.emplace_back(com::CStr(items.get({1, k})), com::CStr(items.get({2, k})));
    }
    return found;
  }
  // The number of rows a batch of the path holds.
  int32_t rows(com::Ptr<qv::IRecordPath> at) {
    // The arguments that a client may leave out go in as missing values.
    Variant row_ids = Variant::missing(), position = Variant::missing(), start = Variant::missing();
    Variant first = Variant::missing();
    int32_t number = 1000;
    bool restrict_back_fill = false, exclude_first = false;
    // The upper bound of the batch is the number of rows, as index 0 is not counted: for the 9
    // tags of OBJECT it is 9.
    return data_->ReturnRecordsAsArrays(at, number, start, position, row_ids, restrict_back_fill, exclude_first, first)
        .array()
        .ubound();
  }
  // Whether the server holds a session: its control refuses a second one in its process.
  bool server_has_session() {
    // Asks the control inside the server's own process, since a control created here would know
    // nothing of the server's session.
    Variant control = com::get(server_, "SessionHandle");
    int32_t session = 0;
    const int32_t status = com::CLng(com::call(control, "SessOpen", install(), app(), Variant::ref(session)));
    // A probe that succeeds has opened a session itself and must close it again, or the next probe
    // would take it for the server's.
    if (status == 0) com::call(control, "SessClose", Variant::ref(session));
    return status != 0;
  }

  Variant server_ = com::CreateObject("QorvCDBServer.cQorv6");
  com::Ptr<qv::ICDBData> data_ = com::query<qv::ICDBData>(server_.object());
};

TEST_F(TableServices, TableInfoFillsOnlyWhatIsPassedAndCountsTagsThroughTheTagTable) {
  com::Ptr<qv::IFields> fields;
  Variant count, title, children;
  // The empty variants are filled, while those passed as missing further down must come back
  // missing. Count and title are compared with what the row batch and TableDescription answer, so
  // the members have to agree with each other.
  data_->TableInfo(arg(path("ALARM", {"ALMGRP"})), fields, count, title, children);
  ASSERT_TRUE(fields);
  EXPECT_EQ("GROUP", fields->get_Item(Variant(1))->get_Name());
  EXPECT_EQ(rows(path("ALARM", {"ALMGRP"})), com::CLng(count));
  EXPECT_EQ(com::CStr(data_->TableDescription(arg(path("ALARM", {"ALMGRP"})))), com::CStr(title));
  EXPECT_EQ((Entries{{"ALMDEF", "Alarm Definitions"}}), entries(children));

  Variant no_count = Variant::missing(), no_title = Variant::missing(), none = Variant::missing();
  // Reset so that the later check on fields shows that it is filled even when count and title are
  // left out.
  fields = nullptr;
  data_->TableInfo(arg(path("ALARM", {"ALMGRP", "ALMDEF"})), fields, no_count, no_title, children);
  EXPECT_TRUE(entries(children).empty());
  // A table without related tables still answers an array, one that holds index 0 alone, and not a
  // missing value.
  EXPECT_EQ(0, children.array().ubound(2));
  data_->TableInfo(arg(path("ALARM", {"ALMGRP"})), fields, no_count, no_title, none);
  EXPECT_TRUE(fields);
  EXPECT_TRUE(no_count.is_missing() && no_title.is_missing() && none.is_missing());

  // The tags of the tag table, counted through its own selection.
  Variant tags;
  data_->TableInfo(arg(path("OBJECT", {"object"})), fields, tags, no_title, none);
  EXPECT_EQ(9, com::CLng(tags));
  EXPECT_EQ(9, rows(path("OBJECT", {"object"})));
}

TEST_F(TableServices, TasksAreListedInSessionOrderWithoutTheReservedOnesAndTheSessionIsClosedAfter) {
  com::Ptr<qv::IFields> fields;
  Variant none = Variant::missing(), none2 = Variant::missing(), none3 = Variant::missing();
  // Asking about a table makes the server open its session, which the rest of the test needs as
  // its starting point.
  data_->TableInfo(arg(path("ALARM", {"ALMGRP"})), fields, none, none2, none3);
  ASSERT_TRUE(server_has_session());

  // The display task is there, under the upper-case name its map entry gives it.
  ASSERT_EQ("NDISP", data_->TaskName(arg(path("NDISP", {"NDISP"}))));
  const Entries tasks = entries(data_->ReturnTasks(arg(path("", {}))));
  EXPECT_EQ((Entries{{"ALARM", "Alarms"},
                     {"LOGGING", "Data Logging"},
                     {"SCALING", "Scaling and Deadband"},
                     {"MATHLOGIC", "Math and Logic"},
                     {"RXIV", "Math and Logic Variables"},
                     {"RXIT", "Math and Logic Triggers"}}),
            tasks);
  // Listing the tasks has closed the session that was open before; the next question about a table
  // opens one again, without the client doing anything for it.
  EXPECT_FALSE(server_has_session());

  Variant count;
  data_->TableInfo(arg(path("ALARM", {"ALMGRP"})), fields, count, none2, none3);
  EXPECT_GT(com::CLng(count), 0);
  EXPECT_TRUE(server_has_session());
}

TEST_F(TableServices, TablesTitlesSelectionFieldsAndTheTask) {
  // The path decides which tables are listed: without a level the top tables of the task,
  // otherwise those directly below the last level. ALMDEF has none below it, so its list is empty.
  EXPECT_EQ((Entries{{"ALMGRP", "Alarm Groups"}}), entries(data_->ReturnTables(arg(path("ALARM", {})))));
  EXPECT_EQ((Entries{{"ALMDEF", "Alarm Definitions"}}), entries(data_->ReturnTables(arg(path("ALARM", {"ALMGRP"})))));
  EXPECT_TRUE(entries(data_->ReturnTables(arg(path("ALARM", {"ALMGRP", "ALMDEF"})))).empty());
  EXPECT_EQ("Alarm Definitions", com::CStr(data_->TableDescription(arg(path("ALARM", {"ALMGRP", "ALMDEF"})))));
  // Each name is led by a comma, so the text starts with one and splits into an empty first part.
  // The names are the fields by which ALMDEF below ALMGRP is selected.
  EXPECT_EQ(",GROUP,TAGNAME", com::CStr(data_->ReturnSelectionFields(arg(path("ALARM", {"ALMGRP"})))));
  // A task given in lower case is answered in upper case.
  EXPECT_EQ("ALARM", data_->TaskName(arg(path("alarm", {"ALMGRP"}))));
}

TEST_F(TableServices, HelpIsEmptyWhereThereIsNoneAndNeverAnError) {
  // The cases go from an unknown field over an unknown table to an unknown task, and last a known
  // field name under an unknown task. Each must answer an empty text, as an error raised by the
  // server would end the test.
  std::string unknown = "NOSUCH";
  EXPECT_EQ("", data_->FieldHelp(arg(path("ALARM", {"ALMGRP"})), unknown));
  EXPECT_EQ("", data_->TableHelp(arg(path("ALARM", {"NOSUCH"}))));
  EXPECT_EQ("", data_->TableHelp(arg(path("NOSUCH", {"ALMGRP"}))));
  std::string group = "GROUP";
  EXPECT_EQ("", data_->FieldHelp(arg(path("NOSUCH", {"ALMGRP"})), group));
}

TEST_F(TableServices, AnInstallationDirectoryWithoutItsBuildFileChangesNothing) {
  EXPECT_EQ(install(), data_->get_Qorv());
  // This call makes the server open its session, so that the last check can show that the refused
  // directory has not closed it.
  data_->TableDescription(arg(path("ALARM", {"ALMGRP"})));
  const std::string other = dir_ / "other";
  std::filesystem::create_directory(other);
  // The new directory exists but is empty. It is passed over without an error, and the old value
  // stays.
  data_->put_Qorv(other);
  EXPECT_EQ(install(), data_->get_Qorv());
  EXPECT_TRUE(server_has_session());
}

TEST_F(TableServices, FindIsTheServersRowSearch) {
  // The search starts behind the row given as start, and an empty start means from the beginning.
  // Passing the first answer back in therefore gives a different, later row, and a value that no
  // row has gives an empty text.
  std::string field = "GROUP", value = "*", start = "";
  const std::string first = data_->Find(arg(path("ALARM", {"ALMGRP"})), field, value, start);
  EXPECT_FALSE(first.empty());
  std::string after = first;
  const std::string second = data_->Find(arg(path("ALARM", {"ALMGRP"})), field, value, after);
  EXPECT_FALSE(second.empty());
  EXPECT_NE(first, second);
  std::string nothing = "NO SUCH GROUP";
  EXPECT_EQ("", data_->Find(arg(path("ALARM", {"ALMGRP"})), field, nothing, start));
}

TEST_F(TableServices, RegisteringForEventsAnswersTheHubsEventObject) {
  int32_t category = 1;
  // The answer is a plain dispatch object; that it is the hub's shows only when it also answers
  // the typed event interface.
  com::Ptr<com::IDispatch> events = data_->RegisterForEvents(category);
  ASSERT_TRUE(events);
  com::Ptr<qv::IQorvEventServer> typed = com::query<qv::IQorvEventServer>(events);
  ASSERT_TRUE(typed);
  EXPECT_TRUE(typed->get_EventsEnabled());
}

// The clients of a hub that is gone register again and get the event object of a new hub.
TEST_F(TableServices, AClientOfAHubThatIsGoneRegistersWithANewHub) {
  int32_t category = 1;
  ASSERT_TRUE(data_->RegisterForEvents(category));
  const pid_t hub = cdbserver::testing::process_of("QorvEventServer", environment_.runtime_dir());
  // Must stand before the kill: a process number of 0 would send the signal to the whole process
  // group of the test itself.
  ASSERT_NE(0, hub);
  ::kill(hub, SIGKILL);
  // The signal does not end the hub at once, and signal 0 merely asks whether the process is still
  // there. Waits up to 500 times 10 ms, 5 seconds, so that the second registration does not meet
  // the old hub.
  for (int i = 0; i < 500 && ::kill(hub, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The same client registers again through the same server, which still had the old hub from the
  // first call.
  com::Ptr<com::IDispatch> events = data_->RegisterForEvents(category);
  ASSERT_TRUE(events);
  com::Ptr<qv::IQorvEventServer> typed = com::query<qv::IQorvEventServer>(events);
  ASSERT_TRUE(typed);
  EXPECT_TRUE(typed->get_EventsEnabled());
  const pid_t new_hub = cdbserver::testing::process_of("QorvEventServer", environment_.runtime_dir());
  EXPECT_NE(0, new_hub);
  // A different process number shows that a new hub was started and the old one was not found
  // again.
  EXPECT_NE(hub, new_hub);
}

}  // namespace
