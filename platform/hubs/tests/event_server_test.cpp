// The table-change hub across processes: senders and sinks in processes of their own, the hub
// in its own.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "com/apartment.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/events.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "recording_sink.h"

namespace {

using com::Variant;
using hubtest::RecordingSink;

// Fixture whose peers are single-use COM objects, each in a process of its own, driven by
// late-bound calls.
class EventServer : public com::testing::ComTest {
 protected:
  Variant peer() { return com::CreateObject("HubTestPeer.Peer"); }
  // Listen has returned before the peer is handed out, so whatever a test fires afterwards finds
  // the sink connected.
  Variant listener() {
    Variant made = peer();
    com::call(made, "Listen", int32_t{1});
    return made;
  }
  static int32_t count(const Variant &peer) { return com::CLng(com::get(peer, "Count")); }
  static std::string log(const Variant &peer) { return com::CStr(com::get(peer, "Log")); }
  // Read this while the peer is alive: the tests that end a process need its id afterwards.
  static pid_t pid(const Variant &peer) { return static_cast<pid_t>(com::CLng(com::call(peer, "ProcessId"))); }
  // Waits (serving calls) until the peer has received at least n events; false after 10 s.
  static bool received(const Variant &peer, int32_t n) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (count(peer) < n) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // An empty path is sent as Nothing and a value of "?" as Missing. The call returns once the hub
  // has taken the event and the delay in milliseconds has passed, not when the sinks have it.
  static void fire(const Variant &sender, int32_t code, const std::string &path, const std::string &value1,
                   const std::string &value2, int32_t delay = 0) {
    com::call(sender, "Fire", code, path, value1, value2, delay);
  }
  static bool ends(pid_t process) {
    for (int i = 0; i < 500; ++i) {
      // Signal 0 delivers nothing and just checks that the process exists. With 500 rounds of 10
      // ms the wait lasts about 5 seconds.
      if (::kill(process, 0) != 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST_F(EventServer, EveryCodeReachesBothSinksAsItsEventWithItsArguments) {
  Variant sender = peer(), first = listener(), second = listener();
  struct Case {
    int32_t code;
    std::string expected;
  };
  const std::string path = "/apps/p/ALARM/SHARED/ALMGRP!$ROW=1";
  // The code fired and the dispid received differ for many rows: code 9 arrives as 4, code 4 as 5
  // and code 8 as 9. The number in brackets is the argument count, and a path object is shown in
  // angle brackets.
  const Case cases[] = {
      {1, "1(3):</apps/p/ALARM/SHARED/ALMGRP!$ROW=1>,p,after"}, {2, "2(3):</apps/p/ALARM/SHARED/ALMGRP!$ROW=1>,p,v"},
      {3, "3(2):</apps/p/ALARM/SHARED/ALMGRP!$ROW=1>,p"},       {9, "4(3):</apps/p/ALARM/SHARED/ALMGRP!$ROW=1>,p,v"},
      {4, "5(2):app,TAG1"},                           {5, "6(2):app,TAG1"},
      {6, "7(2):app,TAG1"},                           {7, "8(3):</apps/p/ALARM/SHARED/ALMGRP!$ROW=1>,p,file.prg"},
      {8, "9(3):</apps/p/ALARM/SHARED/ALMGRP!$ROW=1>,p,file.prg"},
  };
  std::string expected;
  for (const Case &c : cases) {
    bool tag = c.code >= 4 && c.code <= 6;
    bool file = c.code == 7 || c.code == 8;
    // Codes 4 to 6 take an application and a tag instead of a path, and 7 and 8 take a file name
    // as second value. Code 3 is sent "v" as well, but its event has just two arguments, so "v"
    // must not show up.
    fire(sender, c.code, tag ? "" : path, tag ? "app" : "p", tag ? "TAG1" : file ? "file.prg" : c.code == 1 ? "after" : "v");
    // The log is compared as one text, so the rows must arrive in the order of the table.
    expected += c.expected + "\n";
  }
  // Another code reaches nobody.
  fire(sender, 42, path, "p", "v");
  ASSERT_TRUE(received(first, 9));
  ASSERT_TRUE(received(second, 9));
  EXPECT_EQ(expected, log(first));
  EXPECT_EQ(expected, log(second));
}

TEST_F(EventServer, TwoHundredEventsArriveInOrderAtTheSendersOwnSinkToo) {
  // The sender listens too, so its own events come back to it, also while it is still busy in
  // FireMany.
  Variant sender = listener(), sink = listener();
  com::call(sender, "FireMany", int32_t{200});
  ASSERT_TRUE(received(sink, 200));
  ASSERT_TRUE(received(sender, 200));
  std::string expected;
  // FireMany sends record updates, which arrive as dispid 2 with the running number as third
  // argument.
  for (int n = 1; n <= 200; ++n) expected += "2(3):</apps/p/ALARM/SHARED/T>,x," + std::to_string(n) + "\n";
  EXPECT_EQ(expected, log(sink));
  EXPECT_EQ(expected, log(sender));
}

TEST_F(EventServer, ABlockKeepsItsMissingValuesAndPathObjects) {
  Variant sender = peer(), sink = listener();
  com::call(sender, "FireBlock", "77,1", "/apps/p/A/SHARED/T1", "/apps/p/A/SHARED/T2", "/apps/p/A/USER/T3");
  ASSERT_TRUE(received(sink, 1));
  // Nine arguments: the id "77,1", which contains a comma itself, the count 3 and seven arrays.
  // The arrays run from 0 to 3 and are filled from 1, hence the empty first element in each. The
  // second entry of the fourth array is the Missing value.
  EXPECT_EQ("10(9):77,1,3,[|2|2|2],[|</apps/p/A/SHARED/T1>|</apps/p/A/SHARED/T2>|</apps/p/A/USER/T3>],"
            "[|/apps/p/A/SHARED/T1|/apps/p/A/SHARED/T2|/apps/p/A/USER/T3],[|v1|?|v3],[|?|?|?],[|?|?|?],[|?|?|?]\n",
            log(sink));
}

TEST_F(EventServer, APathOutlivesTheSenderThatSentIt) {
  Variant sender = peer(), sink = listener();
  // The sink is held in its handler of a first event while the path is sent and its sender ends.
  com::call(sink, "Hold", true);
  fire(sender, 4, "", "app", "T");
  // The event is counted while its handler is held, so from here on the sink is known to be stuck
  // and the next event must wait.
  ASSERT_TRUE(received(sink, 1));
  fire(sender, 3, "/apps/p/RXIT/USER/rxitrig!$ROW=7", "p", "");
  // The id has to be asked for before the reference is dropped, as the process ends with it.
  pid_t sender_pid = pid(sender);
  sender = Variant();
  ASSERT_TRUE(ends(sender_pid));
  // Released after the sender's process is gone, so the sink can no longer get the path's text
  // from there.
  com::call(sink, "Hold", false);
  ASSERT_TRUE(received(sink, 2));
  EXPECT_EQ("5(2):app,T\n3(2):</apps/p/RXIT/USER/rxitrig!$ROW=7>,p\n", log(sink));
}

TEST_F(EventServer, TheSwitchStopsOneObjectAndCloseEndsIt) {
  Variant sender = peer(), off = listener(), on = listener();
  // Events fired while the switch is off are lost to this object: A never reaches it, even after
  // it is switched on again.
  com::let(off, "Enabled", false);
  fire(sender, 4, "", "app", "A");
  com::let(off, "Enabled", true);
  fire(sender, 4, "", "app", "B");
  ASSERT_TRUE(received(on, 2));
  ASSERT_TRUE(received(off, 1));
  com::call(off, "CloseEvents");
  fire(sender, 4, "", "app", "C");
  ASSERT_TRUE(received(on, 3));
  // Nothing signals an event that does not come, so a stray C gets 100 ms to show up before the
  // log is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ("5(2):app,B\n", log(off));
  EXPECT_EQ("5(2):app,A\n5(2):app,B\n5(2):app,C\n", log(on));
}

TEST_F(EventServer, AKilledSinkLeavesTheOtherReceivingAndTheSenderWithoutError) {
  Variant sender = peer(), killed = listener(), sink = listener();
  fire(sender, 4, "", "app", "A");
  // Makes sure the sink was connected and receiving before its process is killed.
  ASSERT_TRUE(received(killed, 1));
  pid_t killed_pid = pid(killed);
  ::kill(killed_pid, SIGKILL);
  ASSERT_TRUE(ends(killed_pid));
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(fire(sender, 4, "", "app", "B"));
  // One event from before the kill and three after it.
  ASSERT_TRUE(received(sink, 4));
}

TEST_F(EventServer, FireReturnsWhileASinkIsHeldInItsHandler) {
  Variant sender = peer(), held = listener(), free = listener();
  com::call(held, "Hold", true);
  fire(sender, 4, "", "app", "A");
  ASSERT_TRUE(received(held, 1));
  // Neither the sender nor the other sink waits for the held one.
  fire(sender, 4, "", "app", "B");
  fire(sender, 4, "", "app", "C");
  ASSERT_TRUE(received(free, 3));
  // The held peer still answers this call, and B and C are not yet counted.
  EXPECT_EQ(1, count(held));
  com::call(held, "Hold", false);
  ASSERT_TRUE(received(held, 3));
  // B and C were kept for the held sink and follow in the order they were fired.
  EXPECT_EQ("5(2):app,A\n5(2):app,B\n5(2):app,C\n", log(held));
}

TEST_F(EventServer, AClientsCallIntoAServerThatFiresCompletesAndItsOwnSinkGetsTheEvent) {
  Variant server = peer();
  com::Ptr<qv::IQorvEventHub> hub = com::create<qv::IQorvEventHub>(qv::event_hub_progid);
  com::Ptr<qv::IQorvEventServer> events = hub->RegisterForEvents(0);
  com::Ptr<RecordingSink> sink(new RecordingSink);
  com::advise(Variant(events), qv::IQorvEventServerEvents::iid, Variant(com::Ptr<com::IDispatch>(sink.get())));
  // The server waits after it fired, so the event arrives while this client waits for the
  // reply; without the wait the reply usually comes first.
  for (int32_t delay : {300, 0}) {
    // Taken before the call, since the event may arrive while fire is still waiting for its reply.
    size_t before = sink->size();
    fire(server, 5, "", "app", "T" + std::to_string(delay), delay);
    com::run_until([&] { return sink->size() > before; });
    // The delay is part of the tag, T300 and then T0, so an event of the first round cannot pass
    // for one of the second.
    EXPECT_EQ("6(2):app,T" + std::to_string(delay), hubtest::describe(sink->events().back()));
  }
  events->Close();
}

}  // namespace
