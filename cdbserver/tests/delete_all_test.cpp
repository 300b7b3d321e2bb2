// Emptying a table: every row of the selection deleted first, then one event 3 a row, in the
// order of deletion, at a sink in another process; the rows of a parent row, a filter's last
// row, a refused delete and an error on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "interposed.h"
#include "row_tables.h"

namespace {

using cdbserver::testing::ControlInterposition;
using cdbserver::testing::ForwardingHub;
using cdbserver::testing::InterposedControl;
using cdbserver::testing::Level;
using cdbserver::testing::pumps_row;
using com::Variant;

class DeleteAll : public cdbserver::testing::RowTables {
 protected:
  DeleteAll() { com::call(sink_, "Listen", int32_t{1}); }

  com::Ptr<qv::IRecordPath> groups(const std::string &domain = "SHARED", const std::string &filter = "") {
    return path("ALARM", domain, {{.table = "almgrp", .filter = filter}});
  }
  com::Ptr<qv::IRecordPath> definitions(const std::string &group_row) {
    return path("ALARM", "SHARED", {{"ALMGRP", {}, group_row}, {"ALMDEF"}});
  }
  void add_group(const std::string &name) {
    insert_row(groups(), {{"GROUP", name}, {"DESCR", name}, {"HORN", "OFF"}, {"PRIORITY", "1"}});
  }

  // The event a deleted row of levels' last table gives, as the sink logs it.
  std::string event_of(const std::string &domain, std::vector<Level> levels) {
    com::Ptr<qv::IRecordPath> expected = path("ALARM", domain, levels);
    std::string object, text;
    expected->PathText(true, false, 0, false, object);
    expected->PathText(true, false, 1, false, text);
    return "3(2):<" + object + ">," + text;
  }
  // What the sink received since the last call, up to a tag event that marks the end.
  std::vector<std::string> received() {
    int32_t code = qv::CDB_ADDED_TAG;
    Variant nothing{com::Ptr<com::IDispatch>()}, first("end"), second("marker"), none = Variant::missing();
    Variant third = none, fourth = none, fifth = none;
    server_->EventHub->FireEvent(code, nothing, first, second, third, fourth, fifth);
    const std::string marker = "5(2):end,marker";
    const int32_t wanted = ++markers_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      std::istringstream log(com::CStr(com::get(sink_, "Log")));
      std::vector<std::string> lines;
      int32_t seen = 0;
      for (std::string line; std::getline(log, line);) {
        if (line != marker) {
          lines.push_back(line);
        } else if (++seen == wanted) {
          return lines;
        } else {
          lines.clear();
        }
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the marker did not arrive";
        return lines;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Puts a control between the server and the real one.
  void interpose(InterposedControl::Hook hook) { interposed_.emplace(*server_, std::move(hook)); }
  // Whether the selection of table (a top table, with the domain of its last selection) has a row.
  bool has_rows(int32_t table) {
    const Variant &control = interposed_ ? interposed_->real() : server_->CfgControl;
    com::call(control, "CdbSelectBegin", table);
    const int32_t status = com::CLng(com::call(control, "CdbSelectFirst", table));
    com::call(control, "CdbSelectEnd", table);
    return status == 0;
  }

  Variant sink_ = com::CreateObject("HubTestPeer.Peer");
  std::optional<ControlInterposition> interposed_;
  int32_t markers_ = 0;
};

TEST_F(DeleteAll, EveryRowIsDeletedBeforeTheFirstEventAndEachIsAnnouncedInTheOrderOfDeletion) {
  add_group("VALVES");
  const std::vector<std::string> rows = identifiers(groups());
  ASSERT_EQ(3u, rows.size());
  const int32_t table = open(groups());
  com::call(server_->CfgControl, "CdbSelectEnd", table);
  std::vector<bool> rows_at_events;
  server_->EventHub = com::make<ForwardingHub>(server_->EventHub, [&] { rows_at_events.push_back(has_rows(table)); });

  com::Ptr<qv::IRecordPath> at = groups();
  server_->DeleteAllRecords(at);

  EXPECT_EQ(std::vector<bool>(3, false), rows_at_events);
  std::vector<std::string> expected;
  // The path was given with "almgrp": the event's level is the table's name in upper case.
  for (const std::string &row : rows) expected.push_back(event_of("SHARED", {{"ALMGRP", {}, row}}));
  EXPECT_EQ(expected, received());
  EXPECT_TRUE(identifiers(groups()).empty());
  EXPECT_TRUE(identifiers(definitions(pumps_row)).empty());  // a group's definitions go with it
  EXPECT_EQ(1u, identifiers(groups("USER")).size());
}

TEST_F(DeleteAll, AnEmptySelectionSendsNothing) {
  add_group("VALVES");
  com::Ptr<qv::IRecordPath> at = definitions(identifiers(groups()).at(2));
  server_->DeleteAllRecords(at);
  EXPECT_TRUE(received().empty());
}

TEST_F(DeleteAll, AChildTableLosesOnlyTheRowsOfItsParentRow) {
  const std::vector<std::string> rows = identifiers(definitions(pumps_row));
  ASSERT_EQ(2u, rows.size());
  const std::string tanks_row = identifiers(groups()).at(1);
  const size_t tank_rows = identifiers(definitions(tanks_row)).size();

  com::Ptr<qv::IRecordPath> at = definitions(pumps_row);
  server_->DeleteAllRecords(at);

  std::vector<std::string> expected;
  for (const std::string &row : rows) {
    expected.push_back(event_of("SHARED", {{"ALMGRP", {}, pumps_row}, {"ALMDEF", {}, row}}));
  }
  EXPECT_EQ(expected, received());
  EXPECT_TRUE(identifiers(definitions(pumps_row)).empty());
  EXPECT_EQ(tank_rows, identifiers(definitions(tanks_row)).size());
  EXPECT_EQ(2u, identifiers(groups()).size());
}

TEST_F(DeleteAll, UnderAFilterTheLastAdmittedRowIsAnnouncedToo) {
  // The row after PUMPS is not admitted, so its delete answers the end of the selection.
  com::Ptr<qv::IRecordPath> at = groups("SHARED", R"(GROUP="PUMPS")");
  server_->DeleteAllRecords(at);
  EXPECT_EQ(std::vector<std::string>{event_of("SHARED", {{"ALMGRP", {}, pumps_row}})}, received());
  EXPECT_EQ(std::vector<std::string>{"TANKS"}, values(groups(), "GROUP"));
}

TEST_F(DeleteAll, ARefusedDeleteEndsTheDeletingAndTheRowsBeforeItAreAnnounced) {
  int32_t deletes = 0;
  interpose([&](const std::string &name, std::span<Variant> args) -> std::optional<Variant> {
    if (name != "CdbSelectDelete" || ++deletes != 2) return std::nullopt;
    // A selection begun on the related table makes the library refuse the delete.
    int32_t related = 0;
    com::call(interposed_->real(), "CdbNthRelatecdb", args[0], 0, Variant::ref(related));
    com::call(interposed_->real(), "CdbSelectBegin", related);
    return std::nullopt;
  });
  com::Ptr<qv::IRecordPath> at = groups();
  server_->DeleteAllRecords(at);
  EXPECT_EQ(2, deletes);
  EXPECT_EQ(std::vector<std::string>{event_of("SHARED", {{"ALMGRP", {}, pumps_row}})}, received());
  EXPECT_EQ(std::vector<std::string>{"TANKS"}, values(groups(), "GROUP"));
}

TEST_F(DeleteAll, AfterAnErrorTheDeletedRowsAreAnnouncedAndTheErrorIsRaisedUnchanged) {
  add_group("VALVES");
  const std::vector<std::string> rows = identifiers(groups());
  int32_t deletes = 0, failing = 2;
  interpose([&](const std::string &name, std::span<Variant>) -> std::optional<Variant> {
    if (name == "CdbSelectDelete" && ++deletes == failing) throw com::Error(462, "QvCfg", "gone");
    return std::nullopt;
  });
  auto expect_error = [&] {
    com::Ptr<qv::IRecordPath> at = groups();
    try {
      server_->DeleteAllRecords(at);
      ADD_FAILURE() << "no error";
    } catch (const com::Error &error) {
      EXPECT_EQ(462, error.number());
      EXPECT_EQ("QvCfg", error.source());
      EXPECT_EQ("gone", error.description());
    }
  };
  expect_error();
  EXPECT_EQ(std::vector<std::string>{event_of("SHARED", {{"ALMGRP", {}, rows[0]}})}, received());

  // A hub that fails as well does not replace the error.
  com::Ptr<qv::IQorvEventHub> real_hub = server_->EventHub;
  server_->EventHub = com::make<ForwardingHub>(real_hub, [] { throw com::Error(70, "hub", "refused"); });
  deletes = 0;
  expect_error();
  server_->EventHub = real_hub;
  EXPECT_TRUE(received().empty());
  EXPECT_EQ(std::vector<std::string>{"VALVES"}, values(groups(), "GROUP"));
}

}  // namespace
