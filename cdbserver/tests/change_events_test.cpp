// Change events of the server object in the test process, with the hub and a sink in processes
// of their own: the block event queue and the single events.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "hub_sink.h"
#include "tables_fixture.h"

namespace {

using cdbserver::testing::HubSink;
using cdbserver::testing::Tables;
using com::Variant;

// Drives the server object in the test process and compares what the sink logged, one text line an
// event. The tests queue changes, flush them as a block and check sink.received before they read
// sink.log. Three of them call ClearPendingEvents first, so that nothing queued earlier gets into
// their block.
class ChangeEvents : public Tables {
 protected:
  com::Ptr<qv::IRecordPath> alarm_row(const std::string &row) { return path("ALARM", "SHARED", {{"ALMGRP", {}, row}}); }
  // The angle brackets match the sink's way of logging a path, so a null path, logged as nothing,
  // stands out.
  std::string text_of(const com::Ptr<qv::IRecordPath> &path) {
    std::string text;
    path->PathText(true, false, 0, false, text);
    return "<" + text + ">";
  }
  // Element 0 of the array is unused, so its upper bound is the number of queued entries, and 0
  // means an empty queue.
  int32_t queued() { return server_->Pending.EventTypes.array().ubound(); }
};

TEST_F(ChangeEvents, QueuedEntriesArriveAsOneBlockWithElementZeroEmptyAndOmittedValuesMissing) {
  HubSink sink;
  auto first = alarm_row("1"), third = alarm_row("3");
  server_->ClearPendingEvents();
  server_->QueueEvent(1, first, Variant("p1"), Variant("after"));
  server_->QueueEvent(4, nullptr, Variant("app"), Variant("TAG1"));
  server_->QueueEvent(2, third, Variant("p3"), Variant::missing(), Variant::missing(), Variant("four"));
  EXPECT_EQ(3, queued());
  server_->FlushEvents(Variant("77,1"));
  EXPECT_EQ(0, queued());
  // An empty queue sends nothing: the single event that follows is the next to arrive.
  server_->FlushEvents(Variant("77,2"));
  server_->SendTagEvent(qv::CDB_ADDED_TAG, "app", "TAG2");
  ASSERT_TRUE(sink.received(2));
  // A line is event number, argument count and arguments: 10(9) carries the identifier "77,1", the
  // count 3, the types, the paths and five value arrays. The second entry's null path gives "||",
  // and "?" marks a value left out, whether omitted or passed as missing.
  EXPECT_EQ("10(9):77,1,3,[|1|4|2],[|" + text_of(first) + "||" + text_of(third) +
                "],[|p1|app|p3],[|after|TAG1|?],[|?|?|?],[|?|?|four],[|?|?|?]\n"
                "5(2):app,TAG2\n",
            sink.log());
}

TEST_F(ChangeEvents, TwoBlocksSendTwoEventsTheSecondWithoutTheFirstsEntries) {
  HubSink sink;
  auto row = alarm_row("1");
  server_->ClearPendingEvents();
  server_->QueueEvent(3, row, Variant("a"));
  server_->QueueEvent(3, row, Variant("b"));
  server_->FlushEvents(Variant("first"));
  server_->QueueEvent(3, row, Variant("c"));
  server_->FlushEvents(Variant("second"));
  ASSERT_TRUE(sink.received(2));
  const std::string path = text_of(row);
  EXPECT_EQ("10(9):first,2,[|3|3],[|" + path + "|" + path + "],[|a|b],[|?|?],[|?|?],[|?|?],[|?|?]\n" +
                "10(9):second,1,[|3],[|" + path + "],[|c],[|?],[|?],[|?],[|?]\n",
            sink.log());
}

// A hub that is gone fails no write: the block event is dropped with one line naming it, and
// a new hub takes the next events.
TEST_F(ChangeEvents, WithTheHubGoneTheEventIsDroppedWithALineAndANewHubTakesTheNext) {
  server_->ClearPendingEvents();
  server_->QueueEvent(1, alarm_row("1"), Variant("p"), Variant(""));
  server_->QueueEvent(1, alarm_row("2"), Variant("p"), Variant(""));
  const pid_t hub = cdbserver::testing::hub_process();
  // This has to stop the test: kill with process 0 would signal the test's whole process group.
  ASSERT_NE(0, hub);
  ::kill(hub, SIGKILL);
  // Signal 0 only asks whether the process still exists. The loop waits up to 500 times 10 ms,
  // about 5 seconds.
  for (int i = 0; i < 500 && ::kill(hub, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::testing::internal::CaptureStderr();
  server_->FlushEvents(Variant("id"));
  EXPECT_EQ("QorvCDBServer: the table-change hub is gone; block event id of 2 changes is lost\n",
            ::testing::internal::GetCapturedStderr());
  // The lost entries leave the queue too, so the next block does not carry them.
  EXPECT_EQ(0, queued());
  const pid_t new_hub = cdbserver::testing::hub_process();
  EXPECT_NE(0, new_hub);
  EXPECT_NE(hub, new_hub);

  HubSink sink;
  server_->QueueEvent(3, alarm_row("3"), Variant("c"));
  server_->FlushEvents(Variant("next"));
  ASSERT_TRUE(sink.received(1));
  // The log has to begin with a block of one change, which rules out the two lost ones.
  EXPECT_EQ(0u, sink.log().find("10(9):next,1,")) << sink.log();
}

TEST_F(ChangeEvents, ARecordEventNamesACopyOfTheSharedPathAndATagEventNoPath) {
  HubSink sink;
  ASSERT_NE(0, open(path("ALARM", "SHARED", {{"ALMGRP", {}, "1"}, {"ALMDEF"}})));
  server_->WorkPath->AddLevel("ALMDEF");
  server_->WorkPath->SetRowID("{ROW-1}", 0, "");
  // Taken before the shared path moves on to {ROW-2}, so the log matches only if the events hold
  // the path as it was here.
  const std::string sent = text_of(server_->WorkPath);
  std::string value1;
  server_->WorkPath->PathText(true, false, 1, false, value1);
  server_->SendRecordEvent(qv::CDB_UPDATED_RECORD, Variant("changes"));
  // This entry waits for FlushEvents, so the tag event sent after it arrives before it: the log
  // runs 2, 7, 10.
  server_->QueueRecordEvent(qv::CDB_DELETED_RECORD);
  // What the shared path does later reaches neither.
  server_->WorkPath->SetRowID("{ROW-2}", 0, "");
  server_->SendTagEvent(qv::CDB_DELETED_TAG, app(), "FLOW");
  server_->FlushEvents(Variant("b"));
  ASSERT_TRUE(sink.received(3));
  EXPECT_EQ("2(3):" + sent + "," + value1 + ",changes\n7(2):" + app() + ",FLOW\n10(9):b,1,[|3],[|" + sent + "],[|" +
                value1 + "],[|?],[|?],[|?],[|?]\n",
            sink.log());
}

}  // namespace
