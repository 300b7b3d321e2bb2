// The grid's block inserts and deletes on the server object in the test process, with a clock the
// test moves, and the hub and a sink in processes of their own.
#include <gtest/gtest.h>

#include <array>

#include "block_fixture.h"
#include "com/array.h"
#include "com/basic.h"
#include "hub_sink.h"
#include "sessions/ErrorCodes.h"
#include "tag_table_fixture.h"

namespace {

using cdbserver::ErrorDescription;
using cdbserver::testing::Block;
using cdbserver::testing::Elements;
using cdbserver::testing::flow_log_row;
using cdbserver::testing::HubSink;
using cdbserver::testing::log_logfile;
using cdbserver::testing::log_mode;
using cdbserver::testing::motor_alarm_row;
using cdbserver::testing::pumps_row;
using cdbserver::testing::RecordingStatus;
using cdbserver::testing::RowPathText;
using cdbserver::testing::tanks_row;
using com::Variant;
using Texts = std::vector<std::string>;

// Adds inserting and deleting to the block calls of the base class. Both pass b.start, so a
// stopped block can be resumed, and both report through the statuses, last row and message of the
// Block they are given.
class BlockInserts : public cdbserver::testing::BlockWrites {
 protected:
  // LOGDEF of SHARED holds rows of these sequence values before the sample's two (10000, 20000).
  void AddSequencedRows() {
    // n counts from 1, so row 1 gets 100 and row 6 gets 304. The gaps of 80, 3 and 4 are what the
    // insert cases rely on.
    add_log_rows(6, [](int32_t n) { return std::array<int32_t, 6>{100, 180, 200, 203, 300, 304}[n - 1]; });
  }
  // count new rows as the grid has them: copies of the FLOW row, each with its own file.
  Block NewLogRows(int32_t count) {
    std::vector<Variant> rows;
    for (int32_t i = 1; i <= count; ++i) {
      // The separate file names let a test tell the copies apart once they are stored.
      rows.push_back(Edited(logging(), flow_log_row, {{log_logfile, "NEW" + std::to_string(i)}}));
    }
    return NewRowsBlock(rows);
  }
  int32_t Insert(com::Ptr<qv::IRecordPath> path, const std::string &after, Block &b) {
    com::Ptr<qv::IBlockStatus> status = b.progress;
    return server_->CdbBlockWrite.InsertBlock(b.id, path, after, b.status, b.row_ids, true, b.values, b.changed,
                                              b.definitions, b.start, b.last, b.field, b.value, b.message, status);
  }
  int32_t Delete(com::Ptr<qv::IRecordPath> path, Block &b) {
    com::Ptr<qv::IBlockStatus> status = b.progress;
    return server_->CdbBlockWrite.DeleteBlock(b.id, path, b.status, b.row_ids, b.start, b.last, b.message, status);
  }
  // The sequence values of the rows in order, without the stored leading zeros.
  Texts Sequences() {
    // stoi drops the leading zeros, and it throws on the empty text that Stored gives for a
    // missing row, so such a row cannot pass unnoticed.
    Texts found;
    for (const std::string &id : RowIDs(logging()))
      found.push_back(std::to_string(std::stoi(Stored(logging(), id, "SEQNUM"))));
    return found;
  }
};

// The gap is divided by the number of rows plus one. Three rows between 100 and 180 get steps of
// 80 / 4 = 20; between 300 and 304 the step is just 1; between 200 and 203 only two values are
// free, so the insert is refused with 543. After the last row the values go on in steps of 10000.
TEST_F(BlockInserts, InsertedRowsShareTheRoomBetweenTheirNeighboursInBlockOrder) {
  AddSequencedRows();
  const Texts ids = RowIDs(logging());
  ASSERT_EQ((Texts{"100", "180", "200", "203", "300", "304", "10000", "20000"}), Sequences());
  struct Case {
    const char *label;
    std::string after;
    int32_t result;
    Texts sequences;
  };
  // The cases run in order on the same table, so each expected list includes the rows of the cases
  // before it. The identifiers were read before any insert, so ids[2] still names the row at 200
  // and ids[7] the one at 20000.
  const std::vector<Case> cases = {
      {"a step of 20", ids[0], 0, {"100", "120", "140", "160", "180", "200", "203", "300", "304", "10000", "20000"}},
      {"no room for three",
       ids[2],
       543,
       {"100", "120", "140", "160", "180", "200", "203", "300", "304", "10000", "20000"}},
      {"just room",
       ids[4],
       0,
       {"100", "120", "140", "160", "180", "200", "203", "300", "301", "302", "303", "304", "10000", "20000"}},
      {"after the last row",
       ids[7],
       0,
       {"100", "120", "140", "160", "180", "200", "203", "300", "301", "302", "303", "304", "10000", "20000", "30000",
        "40000", "50000"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    Block b = NewLogRows(3);
    b.progress = com::make<RecordingStatus>();
    EXPECT_EQ(c.result, Insert(logging(), c.after, b));
    EXPECT_EQ(c.sequences, Sequences());
    // A refusal for lack of room concerns the whole block: no row is written, the progress object
    // gets no call, not even End, and the field and value texts are emptied of their markers.
    if (c.result != 0) {
      EXPECT_EQ((Texts{"", "", ErrorDescription(543)}), (Texts{b.field, b.value, b.message}));
      EXPECT_EQ(Texts{}, b.progress->calls());
      continue;
    }
    EXPECT_EQ("1;1;1", Block::texts(b.status));
    EXPECT_EQ(3, b.last);
    for (int32_t i = 1; i <= 3; ++i)
      EXPECT_EQ("NEW" + std::to_string(i), Stored(logging(), com::CStr(b.row_ids.array().get({i})), "LOGFILE"));
    EXPECT_EQ(7, b.values.array().get({1}).array().ubound());
  }
}

// The grid resumes after the last row written, so the rest of the block shares the room left
// behind that row; each row keeps its place in the block's step.
TEST_F(BlockInserts, AResumedInsertGoesOnAfterTheLastRowWritten) {
  AddSequencedRows();
  const std::string after = RowIDs(logging())[0];
  Block b = NewLogRows(3);
  // An invalid value in the middle row stops the block after one row has been written.
  b.set_value(2, log_mode, "BADMODE");
  EXPECT_EQ(540, Insert(logging(), after, b));
  EXPECT_EQ("MODE", b.field);
  EXPECT_EQ("BADMODE", b.value);
  // Row 1 stays written at 120, row 2 is marked as refused, and row 3 keeps its starting 0 because
  // the block stops at the first error.
  EXPECT_EQ("1;2;0", Block::texts(b.status));
  b.set_value(2, log_mode, "PERIODIC");
  // The start and the row to follow move together: row 2 is next, so the insert now follows row 1
  // by the identifier it was given when written.
  b.start = Variant(int32_t{2});
  ASSERT_EQ(0, Insert(logging(), com::CStr(b.row_ids.array().get({1})), b)) << b.message;
  EXPECT_EQ("1;1;1", Block::texts(b.status));
  // From 120 to 180 in steps of 15, rows 2 and 3 at 120 + 2 x 15 and 120 + 3 x 15.
  const Texts sequences = Sequences();
  // 135, the place of row 1 in the new step, stays free. Only the first five values are compared,
  // since the rows from 200 on are not affected.
  EXPECT_EQ((Texts{"100", "120", "150", "165", "180"}), Texts(sequences.begin(), sequences.begin() + 5));
}

// Two refusals with different causes: 529 for a table whose rows have no sequence, 542 for a row
// to follow that does not exist.
TEST_F(BlockInserts, AnInsertNeedsASequenceAndARowToFollow) {
  Block b = NewLogRows(1);
  b.progress = com::make<RecordingStatus>();
  EXPECT_EQ(529, Insert(groups(), pumps_row, b));
  EXPECT_EQ((Texts{"", "", ErrorDescription(529)}), (Texts{b.field, b.value, b.message}));
  EXPECT_EQ(542, Insert(logging(), "{00000000-0000-0000-0000-000000000000}", b));
  EXPECT_EQ((Texts{"", "", ErrorDescription(542)}), (Texts{b.field, b.value, b.message}));
  EXPECT_EQ(Texts{}, b.progress->calls());
  // Both refusals come before the first row is tried, so its status is still the 0 it started
  // with.
  EXPECT_EQ("0", Block::texts(b.status));
}

TEST_F(BlockInserts, EachInsertedRowsEventNamesTheRowItFollows) {
  HubSink sink;
  Block b = NewLogRows(2);
  ASSERT_EQ(0, Insert(logging(), flow_log_row, b)) << b.message;
  const std::string x = com::CStr(b.row_ids.array().get({1})), y = com::CStr(b.row_ids.array().get({2}));
  // The hub and the sink run in processes of their own, so the log is read only once the message
  // has arrived.
  ASSERT_TRUE(sink.received(1));
  const std::string log = sink.log();
  EXPECT_EQ(0u,
            log.find("10(9):1000,1,2,[|1|1],[|" + RowPathText(logging(), x) + "|" + RowPathText(logging(), y) + "],"))
      << log;
  // The second row is listed as following the first new row, not the FLOW row, so a receiver can
  // place the rows one after another.
  EXPECT_NE(std::string::npos, log.find("],[|" + std::string(flow_log_row) + "|" + x + "],[|?|?],")) << log;
}

TEST_F(BlockInserts, ADeletionStopsAtARowItCannotFindAfterAnnouncingTheRowsBefore) {
  HubSink sink;
  add_log_rows(2, [](int32_t n) { return n * 100; });
  const Texts ids = RowIDs(logging());
  // The unknown identifier stands between two real ones, so the test sees both what was done
  // before it and what was left alone after it.
  Block b = RowsBlock({ids[0], "{00000000-0000-0000-0000-000000000000}", ids[1]}, {Variant(), Variant(), Variant()});
  b.progress = com::make<RecordingStatus>();
  EXPECT_EQ(542, Delete(logging(), b));
  EXPECT_EQ(ErrorDescription(542), b.message);
  ASSERT_EQ(3, b.status.array().ubound());
  // The statuses are set anew: the rows from the failing one on are Empty, not the 0 that the
  // block was given.
  EXPECT_EQ("1;;", Block::texts(b.status));
  EXPECT_EQ(1, b.last);
  // End comes although no Begin was reported, and although the deletion failed.
  EXPECT_EQ((Texts{"End"}), b.progress->calls());
  EXPECT_EQ("", Stored(logging(), ids[0], "TAGNAME"));
  EXPECT_EQ("FLOW", Stored(logging(), ids[1], "TAGNAME"));
  ASSERT_TRUE(sink.received(1));
  // The event counts only the one deleted row and gives it the code 3, while the block's own
  // status for it is 1.
  EXPECT_EQ(0u, sink.log().find("10(9):1000,1,1,[|3],[|" + RowPathText(logging(), ids[0]) + "],")) << sink.log();
  EXPECT_NE(std::string::npos, sink.log().find("],[|" + ids[0] + "],[|?],")) << sink.log();
}

TEST_F(BlockInserts, ADeletedRowTakesTheRowsThatBelongToItAlong) {
  // Read before the deletion, so the last check can show that the alarms of the other group are
  // still the same.
  const Texts alarms_of_tanks = RowIDs(alarms(tanks_row));
  Block b = RowsBlock({pumps_row}, {Variant()});
  ASSERT_EQ(0, Delete(groups(), b)) << b.message;
  EXPECT_EQ("", Stored(groups(), pumps_row, "GROUP"));
  EXPECT_EQ("", Stored(alarms(tanks_row), motor_alarm_row, "TAGNAME"));
  EXPECT_EQ(alarms_of_tanks, RowIDs(alarms(tanks_row)));
}

// Deleting the only row that the filter admits leaves the path without rows. The deletion must
// still return 0, set the status to 1 and send its event.
TEST_F(BlockInserts, TheLastRowAFilterAdmitsCountsAsDeleted) {
  HubSink sink;
  auto tank_rows = path("LOGGING", "SHARED", {{"LOGDEF", {}, "", R"(LOGFILE="TANKLOG")"}});
  const Texts ids = RowIDs(tank_rows);
  ASSERT_EQ(1u, ids.size());
  Block b = RowsBlock(ids, {Variant()});
  ASSERT_EQ(0, Delete(tank_rows, b)) << b.message;
  EXPECT_EQ("1", Block::texts(b.status));
  EXPECT_EQ(1, b.last);
  EXPECT_EQ(Texts{}, RowIDs(tank_rows));
  ASSERT_TRUE(sink.received(1));
  EXPECT_EQ(0u, sink.log().find("10(9):1000,1,1,[|3],")) << sink.log();
}

TEST_F(BlockInserts, ARuntimeErrorInADeletionReachesTheCallerAfterTheRowsBeforeAreAnnounced) {
  HubSink sink;
  add_log_rows(2, [](int32_t n) { return n * 100; });
  const Texts ids = RowIDs(logging());
  Block b = RowsBlock({ids[0], "", ids[1]}, {Variant(), Variant(), Variant()});
  // An array cannot be turned into an identifier text, so row 2 raises a type mismatch instead of
  // giving a result code such as 542.
  b.row_ids.array().set({2}, Elements({Variant("an array")}));
  b.progress = com::make<RecordingStatus>();
  try {
    Delete(logging(), b);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(com::err::type_mismatch, error.number());
  }
  // Even when the error is thrown, progress is ended, b.last names the finished row and the event
  // for that row goes out; the row after the error is untouched.
  EXPECT_EQ((Texts{"End"}), b.progress->calls());
  EXPECT_EQ(1, b.last);
  EXPECT_EQ("FLOW", Stored(logging(), ids[1], "TAGNAME"));
  ASSERT_TRUE(sink.received(1));
  EXPECT_EQ(0u, sink.log().find("10(9):1000,1,1,[|3],[|" + RowPathText(logging(), ids[0]) + "],")) << sink.log();
}

TEST_F(BlockInserts, AppendsInsertsAndDeletionsReportRowIOfUb) {
  // With steps of 1500 in place of the fixture's 1 the progress calls do come, where the deletions
  // above record End alone.
  server_->Clock = std::make_unique<cdbserver::SteppingClock>(1500);
  const Texts expected = {"Begin(0,2,1,Record 1 of 2,)", "Status(0,2,2,Record 2 of 2,)", "Status(0,2,2,Record 2 of 2,)",
                          "End"};
  Block added = NewLogRows(2);
  added.progress = com::make<RecordingStatus>();
  ASSERT_EQ(0, Add(logging(), added)) << added.message;
  EXPECT_EQ(expected, added.progress->calls());
  Block inserted = NewLogRows(2);
  inserted.progress = com::make<RecordingStatus>();
  ASSERT_EQ(0, Insert(logging(), flow_log_row, inserted)) << inserted.message;
  EXPECT_EQ(expected, inserted.progress->calls());
  // Deletes the two rows appended first, by the identifiers that the append wrote into its block.
  Block deleted = RowsBlock({com::CStr(added.row_ids.array().get({1})), com::CStr(added.row_ids.array().get({2}))},
                            {Variant(), Variant()});
  deleted.progress = com::make<RecordingStatus>();
  ASSERT_EQ(0, Delete(logging(), deleted)) << deleted.message;
  EXPECT_EQ(expected, deleted.progress->calls());
}

class TagTableDeletes : public cdbserver::testing::TagTable {};

TEST_F(TagTableDeletes, RowsOfTheTagTableAreDeletedAsTags) {
  ASSERT_EQ(0, add_tag("SPARE1"));
  HubSink sink;
  // The block is filled by hand and its values stay Empty, since DeleteBlock takes none.
  Block b;
  b.row_ids = Elements({Variant(row_id("SPARE1"))});
  b.status = Elements({Variant(int16_t{0})});
  auto tags = tag_table_path();
  com::Ptr<qv::IBlockStatus> no_progress;
  ASSERT_EQ(
      0, server_->CdbBlockWrite.DeleteBlock(b.id, tags, b.status, b.row_ids, b.start, b.last, b.message, no_progress))
      << b.message;
  EXPECT_EQ("", stored("SPARE1", "TAGNAME"));
  EXPECT_EQ("1", Block::texts(b.status));
  // Two messages are awaited: the deletion of the tag itself, with application and tag name, and
  // after it the block's own event.
  ASSERT_TRUE(sink.received(2));
  EXPECT_EQ(0u, sink.log().find("7(2):" + app() + ",SPARE1\n10(9):1000,1,1,[|3],")) << sink.log();
}

}  // namespace
