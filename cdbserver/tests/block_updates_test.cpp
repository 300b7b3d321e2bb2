// The grid's block updates and appends on the server object in the test process, with a clock
// the test moves, and the hub and a sink in processes of their own.
#include <gtest/gtest.h>

#include <optional>

#include "block_fixture.h"
#include "com/array.h"
#include "com/basic.h"
#include "hub_sink.h"
#include "interposed.h"
#include "sessions/ErrorCodes.h"

namespace {

using cdbserver::ErrorDescription;
using cdbserver::testing::Block;
using cdbserver::testing::Changes;
using cdbserver::testing::ControlInterposition;
using cdbserver::testing::Elements;
using cdbserver::testing::flow_log_row;
using cdbserver::testing::HubSink;
using cdbserver::testing::InterposedControl;
using cdbserver::testing::log_logfile;
using cdbserver::testing::log_tagname;
using cdbserver::testing::log_trigger;
using cdbserver::testing::motor_alarm_row;
using cdbserver::testing::pumps_row;
using cdbserver::testing::RecordingStatus;
using cdbserver::testing::RefusingValue;
using cdbserver::testing::tanks_row;
using com::Variant;
using Texts = std::vector<std::string>;

// Positions of values in the grid's rows (fields in order, tag information left out).
constexpr int32_t group_descr = 2, group_acktag = 3, group_priority = 5;
// LIMIT is the fourth value of a row although two tag-information fields stand before it. Field
// numbers in a changed list do count those fields, so the two kinds of number must not be mixed.
constexpr int32_t alarm_limit = 4;
constexpr const char *digital_type_row = "{119A7D2D-1553-43E0-B47A-05BB1A668124}";

// A block that stops, and what the call answers.
struct Stop {
  const char *label;
  com::Ptr<qv::IRecordPath> table_path;
  // The call writes its answers into this block, so a case serves for one call.
  Block block;
  // The number the call returns; 540 and 541 also mean that the row's status becomes 2.
  int32_t result;
  Texts texts;                           // field, value, message ("": the library's own message)
  Texts progress;                        // what the call-back received
  std::string stored = "";               // ACKTAG of PUMPS afterwards, when told
  InterposedControl::Hook control = {};  // between the server and the control, when given
};

// Runs one-row blocks that are meant to stop, through either call, and compares the returned
// number, the texts, the progress, the status and, when told, the stored value. It also builds the
// row texts that the tests look for in the sink's log.
class BlockUpdates : public cdbserver::testing::BlockWrites {
 protected:
  enum class Call { update, append };

  // Runs the block of c through UpdateBlock or AddBlock and compares its answers.
  void ExpectStop(Stop &c, Call call) {
    SCOPED_TRACE(c.label);
    // The same recorder is handed to the server and read after the call, so a fresh one keeps the
    // calls of one case apart.
    c.block.progress = com::make<RecordingStatus>();
    {
      // The interposition lives in this inner scope so that it ends with the call. The later read
      // of the stored value then runs after the hook's object is gone.
      std::optional<ControlInterposition> interposed;
      if (c.control) interposed.emplace(*server_, c.control);
      EXPECT_EQ(c.result, call == Call::update ? Update(c.table_path, c.block) : Add(c.table_path, c.block));
    }
    // The library's own wording is not pinned down. The message must have replaced the block's
    // initial "m" and must not be empty; it is then copied into the expectation, so that the
    // comparison below still checks field and value.
    if (c.texts[2].empty()) {
      EXPECT_NE("m", c.block.message);
      EXPECT_FALSE(c.block.message.empty());
      c.texts[2] = c.block.message;
    }
    EXPECT_EQ(c.texts, (Texts{c.block.field, c.block.value, c.block.message}));
    EXPECT_EQ(c.progress, c.block.progress->calls());
    // The blocks given here have one row, so a stop means that no row was written and the last
    // written row stays 0.
    EXPECT_EQ(0, c.block.last);
    // A row that the library refused is marked; every other stop leaves the row's status.
    EXPECT_EQ(c.result == 540 || c.result == 541 ? "2" : "0", Block::texts(c.block.status));
    if (!c.stored.empty()) {
      EXPECT_EQ(c.stored, Stored(groups(), pumps_row, "ACKTAG"));
    }
  }
  // A row as the events name it: "<path text>" with its row.
  std::string row_text(com::Ptr<qv::IRecordPath> table_path, const std::string &row_id) {
    // The row is set in the path object the caller passed, not in a copy, so that path names this
    // row afterwards.
    table_path->SetRowID(row_id, 0, "");
    std::string text;
    table_path->PathText(true, false, 0, false, text);
    return "<" + text + ">";
  }
  std::string group_text(const std::string &row_id) { return row_text(groups(), row_id); }
};

// The first call writes row 1, is refused at row 2 for its priority 0 and does not reach row 3.
// The second call starts at row 2 with a valid priority and finishes the block, using the same
// block object, so statuses and values carry over from one call to the next.
TEST_F(BlockUpdates, ABlockStopsAtTheRefusedRowAnnouncesTheRowsBeforeAndResumesThere) {
  HubSink sink;
  const std::string valves = AddGroup("VALVES", "30");
  Block b = RowsBlock({pumps_row, tanks_row, valves},
                      {Edited(groups(), pumps_row, {{group_descr, "Pumps and motors"}}),
                       Edited(groups(), tanks_row, {{group_priority, "0"}}),
                       Edited(groups(), valves, {{group_descr, "Valves and gates"}})});
  // A text the server would not write itself shows that the status of a row behind the stop is
  // left as the client sent it.
  b.status.array().set({3}, Variant("untouched"));
  EXPECT_EQ(540, Update(groups(), b));
  EXPECT_EQ("1;2;untouched", Block::texts(b.status));
  // The answer is the last row written, not the row that was refused, so a client resumes at this
  // number plus one.
  EXPECT_EQ(1, b.last);
  EXPECT_EQ("PRIORITY", b.field);
  EXPECT_EQ("0", b.value);
  EXPECT_NE("m", b.message);
  EXPECT_FALSE(b.message.empty());
  EXPECT_EQ("Pumps and motors", Stored(groups(), pumps_row, "DESCR"));
  EXPECT_EQ("20", Stored(groups(), tanks_row, "PRIORITY"));
  EXPECT_EQ("VALVES alarms", Stored(groups(), valves, "DESCR"));
  // The written row's values as stored replace what the grid sent.
  const Variant stored = b.values.array().get({1});
  EXPECT_EQ("Pumps and motors", com::CStr(stored.array().get({group_descr})));

  // Row 1 keeps its status 1 from the first call; starting at 2 keeps it from being written and
  // announced again.
  b.values.array().set({2}, Edited(groups(), tanks_row, {{group_priority, "25"}}));
  b.start = Variant(int32_t{2});
  EXPECT_EQ(0, Update(groups(), b)) << b.message;
  // The server's working path must not grow with the rows of a block: after two rows it still has
  // a single level, which names the last row written.
  int16_t levels = 0;
  server_->WorkPath->LevelCount(levels);
  EXPECT_EQ(1, levels);
  std::string last_row;
  server_->WorkPath->LevelRowID(1, "", last_row);
  EXPECT_EQ(valves, last_row);
  EXPECT_EQ("1;1;1", Block::texts(b.status));
  EXPECT_EQ(3, b.last);
  EXPECT_EQ("25", Stored(groups(), tanks_row, "PRIORITY"));
  EXPECT_EQ("Valves and gates", Stored(groups(), valves, "DESCR"));

  // One block event per call; each entry names the table once, with its own row.
  ASSERT_TRUE(sink.received(2));
  const std::string log = sink.log();
  // The number after the block's identifier counts the rows written by this call, here 1 of 3, and
  // the list holds a 2 for each updated row. The resumed call therefore announces 2 rows with
  // [|2|2].
  EXPECT_EQ(0u, log.find("10(9):1000,1,1,[|2],[|" + group_text(pumps_row) + "],")) << log;
  // The leading line break makes the match start a later line of the log, so the second event must
  // follow the first.
  const size_t second = log.find("\n10(9):1000,1,2,[|2|2],[|" + group_text(tanks_row) + "|" + group_text(valves) + "],");
  EXPECT_NE(std::string::npos, second) << log;
  EXPECT_NE(std::string::npos, log.find("|DESCR|Pump alarms|Pumps and motors|")) << log;
  // Searching from the second event keeps a match in the first one from counting. Old value comes
  // before new, and the bracket shows that PRIORITY closes the list.
  EXPECT_NE(std::string::npos, log.find("|PRIORITY|20|25]", second)) << log;
}

TEST_F(BlockUpdates, EachStopAnswersItsNumberAndTexts) {
  const std::string unknown = "{00000000-0000-0000-0000-000000000000}";
  // The row brings no values of its own, so the changed field number 99 is what stops it.
  Block past_last = RowsBlock({pumps_row}, {Variant()});
  past_last.changed = Elements({Changes({{99, "X"}})});
  std::vector<Stop> cases;
  cases.push_back({"an unknown row", groups(), RowsBlock({unknown}, {Variant()}), 536, {"", "", ErrorDescription(536)},
                   {"End"}});
  cases.push_back({"a changed field past the last", groups(), past_last, 528, {"", "", ErrorDescription(528)},
                   {"End"}});
  // The hook refuses the value on its way to the control, which gives 530 with empty field and
  // value texts; the stored ACKTAG must still be ALARMACK.
  cases.push_back({"a value the field refuses", groups(),
                   RowsBlock({pumps_row}, {Edited(groups(), pumps_row, {{group_acktag, "REFUSED"}})}), 530,
                   {"", "", ErrorDescription(530)}, {"End"}, "ALARMACK", RefusingValue("REFUSED")});
  // No definition comes with the block, so the missing tag cannot be created and the row stops
  // with 539, naming the field and the value.
  cases.push_back({"a missing tag", groups(),
                   RowsBlock({pumps_row}, {Edited(groups(), pumps_row, {{group_acktag, "NOSUCHTAG"}})}), 539,
                   {"ACKTAG", "NOSUCHTAG", "Tag Not defined "}, {"End"}, "ALARMACK"});
  // LIMIT lies after the two tag-information fields of TAGNAME.
  cases.push_back({"a missing tag after tag information", alarms(pumps_row),
                   RowsBlock({motor_alarm_row}, {Edited(alarms(pumps_row), motor_alarm_row, {{alarm_limit, "NOSUCH"}})}),
                   539, {"LIMIT", "NOSUCH", "Tag Not defined "}, {"End"}});
  // Without a usable table the call ends before any progress is reported, so not even End arrives.
  cases.push_back({"a path without a table", path("ALARM", "SHARED", {}), RowsBlock({pumps_row}, {Variant()}), 523,
                   {"", "", ErrorDescription(523)}, {}});
  cases.push_back({"a table the task lacks", path("ALARM", "SHARED", {{"NOTABLE"}}), RowsBlock({pumps_row}, {Variant()}),
                   523, {"", "", ErrorDescription(523)}, {}});
  cases.push_back({"a table the library keeps", path("TYPE", "SHARED", {{"type"}}),
                   RowsBlock({digital_type_row}, {Variant()}), 541, {"Unknown field", "Unknown value", "Error Code -22"},
                   {"End"}});
  // This stop leaves the texts as the block brought them, f, v and m, yet the progress still
  // receives its End.
  cases.push_back({"an unknown task", path("NOTASK", "SHARED", {{"ALMGRP"}}), RowsBlock({pumps_row}, {Variant()}), 517,
                   {"f", "v", "m"}, {"End"}});
  for (Stop &c : cases) ExpectStop(c, Call::update);
}

// Both rows are sent without values and so are written back with their own tag names. If a name
// with an index or a member were taken for a missing tag, the call would answer a number other
// than 0.
TEST_F(BlockUpdates, ARowNamingAnElementOfAnArrayOrAMemberOfAStructureNamesAnExistingTag) {
  Block b = RowsBlock({motor_alarm_row}, {Variant()});
  EXPECT_EQ(0, Update(alarms(pumps_row), b)) << b.field << " " << b.value;
  const std::string tank_log_row = RowIDs(logging()).at(1);
  // Guards the choice of the second row: the test means nothing unless that row names a member of
  // an array element.
  ASSERT_EQ("TANK[1].LEVEL", Stored(logging(), tank_log_row, "TAGNAME"));
  Block log = RowsBlock({tank_log_row}, {Variant()});
  EXPECT_EQ(0, Update(logging(), log)) << log.field << " " << log.value;
}

TEST_F(BlockUpdates, AMissingTagWithADefinitionIsCreatedAndAnnouncedBeforeTheBlock) {
  HubSink sink;
  Block b = RowsBlock({pumps_row}, {Edited(groups(), pumps_row, {{group_acktag, "NEWACK"}})});
  const std::string definition =
      "TAGNAME=NEWACK,TAGDOMAIN=SHARED,TAGTYPE=DIGITAL,TAGDIMEN=,TAGDESCR=New acknowledge,TAGPERWHEN=NONE,"
      "TAGCHGBITS=OFF,TAGDEFAULT=,TAGMSGLEN=0";
  // Definitions are nested by row and then by value: the third place of the first row belongs to
  // ACKTAG, the same position as group_acktag.
  b.definitions = Elements({Elements({Variant(), Variant(), Variant(definition)})});
  ASSERT_EQ(0, Update(groups(), b)) << b.message;
  EXPECT_EQ("NEWACK", Stored(groups(), pumps_row, "ACKTAG"));
  EXPECT_TRUE(server_->TagExists("NEWACK"));
  ASSERT_TRUE(sink.received(2));
  // The match at the start of the log fixes the order: the new tag is announced first, and the
  // block that uses it comes directly after.
  EXPECT_EQ(0u, sink.log().find("5(2):" + app() + ",NEWACK\n10(9):1000,1,1,")) << sink.log();
}

TEST_F(BlockUpdates, ARowWithoutValuesIsWrittenBackWithItsOwn) {
  HubSink sink;
  const Variant before = Row(groups(), tanks_row);
  Block b = RowsBlock({tanks_row}, {Variant()});
  ASSERT_EQ(0, Update(groups(), b)) << b.message;
  EXPECT_EQ(Block::texts(before), Block::texts(b.values.array().get({1})));
  ASSERT_TRUE(sink.received(1));
  // The event lists the field although nothing changed, with 20 as both old and new value.
  EXPECT_NE(std::string::npos, sink.log().find("|PRIORITY|20|20]")) << sink.log();
}

TEST_F(BlockUpdates, AFullRowOfATableWithTagInformationWritesItsLastFields) {
  HubSink sink;
  Block b = RowsBlock({flow_log_row}, {Edited(logging(), flow_log_row, {{log_logfile, "FLOWLOG"}, {log_trigger, "PUMP1"}})});
  ASSERT_EQ(0, Update(logging(), b)) << b.message;
  EXPECT_EQ("PUMP1", Stored(logging(), flow_log_row, "TRIGGER"));
  EXPECT_EQ("FLOWLOG", Stored(logging(), flow_log_row, "LOGFILE"));
  const Variant stored = b.values.array().get({1});
  EXPECT_EQ("PUMP1", com::CStr(stored.array().get({log_trigger})));
  ASSERT_TRUE(sink.received(1));
  // The empty place between the bars is the old value: TRIGGER was blank before this write.
  EXPECT_NE(std::string::npos, sink.log().find("|TRIGGER||PUMP1|")) << sink.log();
}

// The tag-information field directly after TAGNAME is given a value that must be dropped, while
// the LOGFILE entry in the same list must still reach its own field. TAGNAME stays FLOW, which
// shows that the dropped value did not land in the neighbouring field.
TEST_F(BlockUpdates, ChangedFieldsTakeTheirOwnValuesAndPassOverTagInformation) {
  const int32_t logfile = field_number(logging(), "LOGFILE"), tag_info = field_number(logging(), "TAGNAME") + 1;
  Block b = RowsBlock({flow_log_row}, {Variant()});
  b.changed = Elements({Changes({{tag_info, "ignored"}, {logfile, "PASTED"}})});
  ASSERT_EQ(0, Update(logging(), b)) << b.message;
  EXPECT_EQ("PASTED", Stored(logging(), flow_log_row, "LOGFILE"));
  EXPECT_EQ("FLOW", Stored(logging(), flow_log_row, "TAGNAME"));
}

TEST_F(BlockUpdates, RowsOfTheTagTableAreWrittenAsTags) {
  HubSink sink;
  auto tags = path("OBJECT", "SHARED", {{"OBJECT"}});
  const std::vector<std::string> ids = RowIDs(tags);
  ASSERT_FALSE(ids.empty());
  Variant row = Row(tags, ids[0]);
  // Values in a row count from 1, so the position here is one above the number that field_number
  // gives.
  const int32_t descr = field_number(tags, "TAGDESCR") + 1;
  row.array().set({descr}, Variant("described by the grid"));
  Block b = RowsBlock({ids[0]}, {row});
  ASSERT_EQ(0, Update(tags, b)) << b.message;
  EXPECT_EQ("described by the grid", Stored(tags, ids[0], "TAGDESCR"));
  // The tag's own event, then the block.
  ASSERT_TRUE(sink.received(2));
  // Updating an existing tag is announced by event 6, where creating one gives event 5; it must
  // come before the block's event.
  EXPECT_EQ(0u, sink.log().find("6(2):" + app() + ",")) << sink.log();
}

TEST_F(BlockUpdates, AppendedRowsFollowTheLastRowInBlockOrderWithTheirNewIdentifiers) {
  HubSink sink;
  const std::vector<std::string> before = RowIDs(logging());
  // The first two rows are edited copies of an existing row, the third has no values at all.
  Block b = NewRowsBlock({Edited(logging(), flow_log_row, {{log_logfile, "FIRST"}, {log_trigger, "PUMP1"}}),
                          Edited(logging(), flow_log_row, {{log_logfile, "SECOND"}}), Variant()});
  // The row without values takes only what its changed fields set: the others are blank.
  b.changed = Elements({Variant(), Variant(),
                        Changes({{field_number(logging(), "TAGNAME"), "FLOW"},
                                 {field_number(logging(), "MODE"), "PERIODIC"},
                                 {field_number(logging(), "RATE"), "60"},
                                 {field_number(logging(), "LOGFILE"), "THIRD"}})});
  ASSERT_EQ(0, Add(logging(), b)) << b.field << " " << b.value << " " << b.message;
  EXPECT_EQ("1;1;1", Block::texts(b.status));
  EXPECT_EQ(3, b.last);
  std::vector<std::string> expected = before;
  // The call replaces the identifiers in the block with those of the new rows. Added in block
  // order to the old list, they must equal the table's order.
  for (int32_t i = 1; i <= 3; ++i) expected.push_back(com::CStr(b.row_ids.array().get({i})));
  EXPECT_EQ(expected, RowIDs(logging()));
  // The table held two rows before, so indexes 2, 3 and 4 are the block's rows 1, 2 and 3.
  EXPECT_EQ("FIRST", Stored(logging(), expected[2], "LOGFILE"));
  EXPECT_EQ("PUMP1", Stored(logging(), expected[2], "TRIGGER"));
  EXPECT_EQ("", Stored(logging(), expected[4], "TRIGGER"));
  EXPECT_EQ("THIRD", Stored(logging(), expected[4], "LOGFILE"));
  // The stored values leave out the tag information, as the grid's rows do.
  const Variant stored = b.values.array().get({1});
  EXPECT_EQ(7, stored.array().ubound());
  EXPECT_EQ("FLOW", com::CStr(stored.array().get({log_tagname})));
  ASSERT_TRUE(sink.received(1));
  const std::string log = sink.log();
  // A 1 in the list marks an added row, as a 2 marks an updated one.
  EXPECT_EQ(0u, log.find("10(9):1000,1,3,[|1|1|1],[|" + row_text(logging(), expected[2]) + "|" +
                         row_text(logging(), expected[3]) + "|" + row_text(logging(), expected[4]) + "],"))
      << log;
  // The three blank entries belong to the three rows: an append names no row that the new ones
  // follow, as an insertion does in this place.
  EXPECT_NE(std::string::npos, log.find("],[|||],[|?|?|?],")) << log;
}

TEST_F(BlockUpdates, AnAppendStopsAtARowThatCannotBeBuiltOrThatTheLibraryRefuses) {
  // Copies the PUMPS row under a new name and spoils one further value, so that this value is the
  // reason for the stop.
  auto new_group = [&](int32_t position, const std::string &value) {
    return NewRowsBlock({Edited(groups(), pumps_row, {{1, "NEWGRP"}, {position, value}})});
  };
  const com::Ptr<qv::IRecordPath> types = path("TYPE", "SHARED", {{"type"}});
  std::vector<Stop> cases;
  cases.push_back({"a value the field refuses", groups(), new_group(group_descr, "REFUSED"), 530,
                   {"", "", ErrorDescription(530)}, {"End"}, "", RefusingValue("REFUSED")});
  cases.push_back({"a validation error", groups(), new_group(group_priority, "0"), 540, {"PRIORITY", "0", ""}, {"End"}});
  cases.push_back({"a table the library keeps", types, NewRowsBlock({Row(types, digital_type_row)}), 541,
                   {"Unknown field", "Unknown value", "Error Code -22"}, {"End"}});
  for (Stop &c : cases) {
    // Comparing the identifiers before and after shows that a stopped append leaves no half-built
    // row behind.
    const std::vector<std::string> before = RowIDs(c.table_path);
    ExpectStop(c, Call::append);
    EXPECT_EQ(before, RowIDs(c.table_path)) << c.label;
  }
}

// The clock advances by a fixed step at each reading, which makes the reports depend on the number
// of rows and not on the speed of the machine.
TEST_F(BlockUpdates, ProgressWaitsASecondThenReportsAtMostOnceASecond) {
  add_log_rows(8, [](int32_t n) { return 100 + n; });
  std::vector<std::string> ids = RowIDs(logging());
  // The table already had rows of its own; the eight just added are the last ones.
  ids.erase(ids.begin(), ids.end() - 8);
  auto text = [](int32_t i) { return "Record  " + std::to_string(i) + "  of  8 ,)"; };
  struct Case {
    uint32_t step;
    Texts expected;
  };
  // With a step of 500, rows 1 and 2 see 500 and 1000 ms, and row 3 sees 1500 and reports.
  // Counting starts again there, so row 6 reports next and rows 7 and 8 do not. The first report
  // is a Begin, later ones are Status, and a closing Status for the last row comes before End in
  // each case, even when row 8 has just reported.
  const std::vector<Case> cases = {
      {1, {"Status(0,8,8," + text(8), "End"}},
      // 1000 ms since the last report is not yet more than a second.
      {500, {"Begin(0,8,3," + text(3), "Status(0,8,6," + text(6), "Status(0,8,8," + text(8), "End"}},
      {1001,
       {"Begin(0,8,1," + text(1), "Status(0,8,2," + text(2), "Status(0,8,3," + text(3), "Status(0,8,4," + text(4),
        "Status(0,8,5," + text(5), "Status(0,8,6," + text(6), "Status(0,8,7," + text(7), "Status(0,8,8," + text(8),
        "Status(0,8,8," + text(8), "End"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.step);
    // A new clock for each case gives it its own step.
    server_->Clock = std::make_unique<cdbserver::SteppingClock>(c.step);
    Block b = RowsBlock(ids, std::vector<Variant>(8));
    b.progress = com::make<RecordingStatus>();
    ASSERT_EQ(0, Update(logging(), b)) << b.field << " " << b.value << " " << b.message;
    EXPECT_EQ(c.expected, b.progress->calls());
  }
}

TEST_F(BlockUpdates, AStartPastTheLastRowWritesNothingAndSendsNoBlockEvent) {
  HubSink sink;
  Block b = RowsBlock({pumps_row, tanks_row}, {Variant(), Variant()});
  b.start = Variant(int32_t{3});
  b.progress = com::make<RecordingStatus>();
  EXPECT_EQ(0, Update(groups(), b));
  EXPECT_EQ(0, b.last);
  EXPECT_EQ("0;0", Block::texts(b.status));
  // The closing Status names the last row of the block even though no row was written, and no
  // Begin comes before it.
  EXPECT_EQ((Texts{"Status(0,2,2,Record  2  of  2 ,)", "End"}), b.progress->calls());
  // The next block's event is the first to arrive.
  Block next = RowsBlock({pumps_row}, {Variant()});
  // That no event was sent cannot be waited for, so a second block with its own identifier
  // follows. An event from the first block would stand ahead of it in the log with 1000,1.
  next.id = Variant("1000,2");
  ASSERT_EQ(0, Update(groups(), next));
  ASSERT_TRUE(sink.received(1));
  EXPECT_EQ(0u, sink.log().find("10(9):1000,2,1,")) << sink.log();
}

}  // namespace
