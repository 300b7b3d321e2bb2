// Block writes of the tag table through the library's tag operations, with the hub and a sink in
// processes of their own.
#include <gtest/gtest.h>

#include "com/array.h"
#include "com/basic.h"
#include "hub_sink.h"
#include "sessions/ErrorCodes.h"
#include "tag_table_fixture.h"

namespace {

using cdbserver::ErrorDescription;
using cdbserver::testing::HubSink;
using com::Variant;

// The arguments of a block as the grid passes them, rows from 1.
struct TagBlock {
  Variant status, ids, values, changed = Variant::missing(), start = Variant::missing();
  int32_t last = 0;
  std::string field = "f", value = "v", message = "m";
};

class TagUpkeep : public cdbserver::testing::TagTable {
 protected:
  // A block of the rows of tags, their values as the edit gives them.
  TagBlock block(const std::vector<std::string> &tags, const std::vector<Variant> &values) {
    const int32_t n = static_cast<int32_t>(tags.size());
    com::Array ids(com::VarType::Variant, {{0, n}}), rows = ids, status = ids;
    for (int32_t i = 1; i <= n; ++i) {
      ids.set({i}, Variant(row_id(tags[i - 1])));
      rows.set({i}, values[i - 1]);
    }
    return TagBlock{Variant(status), Variant(ids), Variant(rows)};
  }
  // A row of a tag with fields set to other values.
  Variant edited(const std::string &tag, const std::vector<std::pair<std::string, std::string>> &changes) {
    Variant row = row_values(tag);
    for (const auto &[name, text] : changes) row.array().set({field_number(name) + 1}, Variant(text));
    return row;
  }
  int32_t update(TagBlock &b) {
    auto tags = tag_table_path();
    return server_->UpdateTagFromRow(Variant("grid,1"), tags, b.status, b.ids, b.values, b.changed, b.start, b.last,
                                     b.field, b.value, b.message);
  }
  int32_t remove(TagBlock &b) {
    auto tags = tag_table_path();
    return server_->DeleteTagOfRow(Variant("grid,2"), tags, b.status, b.ids, b.start, b.last, b.message,
                                   Variant::missing());
  }
  static std::string statuses(const TagBlock &b) {
    std::string text;
    for (int32_t i = 1; i <= b.status.array().ubound(); ++i) text += com::CStr(b.status.array().get({i})) + ";";
    return text;
  }
  // The path of the tag table's row events, as the opening of the table leaves the shared path:
  // neither the table nor the row.
  std::string tag_table_event_path() { return "<" + app() + "/OBJECT/SHARED>"; }
};

TEST_F(TagUpkeep, TheTagTableInAnyCaseIsTheObjectTable) {
  EXPECT_EQ(1, server_->IsObjectTable(open(path("OBJECT", "SHARED", {{"object"}}))));
  EXPECT_EQ(0, server_->IsObjectTable(open(path("ALARM", "SHARED", {{"ALMGRP"}}))));
}

TEST_F(TagUpkeep, ARenameInTheNameColumnRenamesTheTagInPlaceAndInTheRowsThatUseIt) {
  HubSink sink;
  const Variant before = row_values("FLOW");
  TagBlock b =
      block({"FLOW"}, {edited("FLOW", {{"TAGNAME", "OUTFLOW"}, {"TAGDOMAIN", "shared"}, {"TAGCHGBITS", "ON"}})});
  ASSERT_EQ(0, update(b)) << b.message;
  EXPECT_EQ("1;", statuses(b));
  EXPECT_EQ(1, b.last);
  EXPECT_EQ("", stored("FLOW", "TAGNAME"));
  EXPECT_EQ("SHARED", stored("OUTFLOW", "TAGDOMAIN"));
  EXPECT_EQ(com::CStr(before.array().get({field_number("TAGCHGBITS") + 1})), stored("OUTFLOW", "TAGCHGBITS"));
  // The logging row that used the tag now names it by its new name.
  int32_t logging = open(path("LOGGING", "SHARED", {{"LOGDEF"}}));
  EXPECT_EQ("OUTFLOW", value(logging, "TAGNAME"));

  // The tag event names the old name; the row's event names the tag table's path without the
  // table or the row.
  ASSERT_TRUE(sink.received(2));
  const std::string log = sink.log();
  EXPECT_EQ(0u, log.find("6(2):" + app() + ",FLOW\n10(9):grid,1,1,[|2],[|" + tag_table_event_path() + "],")) << log;
  EXPECT_NE(std::string::npos, log.find("|TAGNAME|FLOW|OUTFLOW|")) << log;
}

TEST_F(TagUpkeep, ChangedFieldsOverrideTheRowForTheTagWhileTheChangeArrayKeepsTheRow) {
  HubSink sink;
  TagBlock b = block({"PUMP1"}, {edited("PUMP1", {{"TAGDESCR", "from the row"}})});
  com::Array changes(com::VarType::Variant, {{0, 2}, {0, 1}});
  changes.set({1, 1}, Variant(field_number("TAGDESCR")));
  changes.set({2, 1}, Variant("changed"));
  b.changed = Variant(com::Array::of(com::VarType::Variant, {Variant(), Variant(changes)}));
  ASSERT_EQ(0, update(b)) << b.message;
  EXPECT_EQ("changed", stored("PUMP1", "TAGDESCR"));
  ASSERT_TRUE(sink.received(2));
  const std::string log = sink.log();
  EXPECT_NE(std::string::npos, log.find("|TAGDESCR|Pump 1 start|from the row|")) << log;
}

TEST_F(TagUpkeep, ABlockStopsAtARowThatNamesNoTagAfterAnnouncingTheRowsBefore) {
  // A row whose name the tag index does not hold: its name changed in the table file alone.
  std::string rows = dir_.read("app/object.cdb");
  rows.replace(rows.find("ALARMACK"), 8, "GHOSTACK");
  dir_.write("app/object.cdb", rows);
  HubSink sink;
  TagBlock b = block({"FLOW", "GHOSTACK", "PUMP1"}, {edited("FLOW", {{"TAGDESCR", "first"}}), row_values("GHOSTACK"),
                                                  edited("PUMP1", {{"TAGDESCR", "third"}})});
  EXPECT_EQ(539, update(b));
  EXPECT_EQ(1, b.last);
  EXPECT_EQ("1;;;", statuses(b));
  EXPECT_EQ("", b.field);
  EXPECT_EQ("", b.value);
  EXPECT_EQ(ErrorDescription(539), b.message);
  EXPECT_EQ("first", stored("FLOW", "TAGDESCR"));
  EXPECT_NE("third", stored("PUMP1", "TAGDESCR"));
  ASSERT_TRUE(sink.received(2));
  EXPECT_EQ(0u, sink.log().find("6(2):" + app() + ",FLOW\n10(9):grid,1,1,[|2],[|" + tag_table_event_path() + "],"))
      << sink.log();
}

TEST_F(TagUpkeep, AStartBeyondTheLastRowWritesNothingAndSendsNothing) {
  HubSink sink;
  TagBlock b = block({"FLOW"}, {edited("FLOW", {{"TAGDESCR", "never"}})});
  b.start = Variant(int32_t{2});
  EXPECT_EQ(0, update(b));
  EXPECT_EQ(0, b.last);
  b.start = Variant(int32_t{2});
  EXPECT_EQ(0, remove(b));
  server_->SendTagEvent(qv::CDB_ADDED_TAG, "app", "MARK");
  ASSERT_TRUE(sink.received(1));
  EXPECT_EQ("5(2):app,MARK\n", sink.log());
  EXPECT_NE("never", stored("FLOW", "TAGDESCR"));
}

TEST_F(TagUpkeep, ADeleteTheLibraryRefusesIsMarkedAndTheBlockGoesOnWithABlockEventEach) {
  ASSERT_EQ(0, add_tag("SPARE1"));
  ASSERT_EQ(0, add_tag("SPARE2"));
  HubSink sink;
  TagBlock b = block({"SPARE1", "FLOW", "SPARE2"}, {Variant(), Variant(), Variant()});
  EXPECT_EQ(540, remove(b));
  EXPECT_EQ("1;2;1;", statuses(b));
  EXPECT_EQ(3, b.last);
  EXPECT_EQ(ErrorDescription(540), b.message);
  EXPECT_EQ("f", b.field);
  EXPECT_EQ("", stored("SPARE1", "TAGNAME"));
  EXPECT_EQ("FLOW", stored("FLOW", "TAGNAME"));
  EXPECT_EQ("", stored("SPARE2", "TAGNAME"));
  ASSERT_TRUE(sink.received(4));
  const std::string entry = "10(9):grid,2,1,[|3],[|" + tag_table_event_path() + "],[|";
  const std::string log = sink.log();
  const size_t first = log.find("7(2):" + app() + ",SPARE1\n" + entry);
  const size_t second = log.find("7(2):" + app() + ",SPARE2\n" + entry);
  EXPECT_EQ(0u, first) << log;
  EXPECT_NE(std::string::npos, second) << log;
}

TEST_F(TagUpkeep, NoTagOrValidationHandleOutlivesAThousandBlocks) {
  ASSERT_EQ(0, add_tag("SPARE"));
  TagBlock written =
      block({"SPARE", "SPARE"}, {edited("SPARE", {{"TAGDESCR", "d"}}), edited("SPARE", {{"TAGTYPE", "NOSUCH"}})});
  TagBlock kept = block({"FLOW"}, {Variant()});
  const int32_t before = live_handles();
  for (int n = 0; n < 500; ++n) {
    ASSERT_EQ(524, update(written)) << written.message;
    ASSERT_EQ(540, remove(kept));
  }
  EXPECT_EQ("1;2;", statuses(written));
  EXPECT_EQ(before, live_handles());
}

}  // namespace
