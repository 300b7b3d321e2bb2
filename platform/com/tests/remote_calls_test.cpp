/*
 * Checks objects that live in other processes: how server processes start, are shared and end, and
 * what crosses the connection in both directions. A test creates a server object by name and calls
 * it late-bound or through a typed proxy; arguments, errors, by-reference values and object
 * references are then compared on this side. Several tests pass an object of this process to the
 * server, which calls it back while the first call is still waiting. Process ids show which
 * process really serves an object, and ends() checks that one has gone.
 */
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "com/apartment.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/events.h"
#include "com/late_binding.h"
#include "error_expect.h"
#include "com/local_server.h"
#include "remote_fixture.h"
#include "test_interfaces.h"

using com::Instancing;
using com::Variant;
using namespace comtest;

namespace {

class RemoteServers : public com::testing::ComTest {};
class RemoteCalls : public com::testing::ComTest {};

// Puts the call-backs into one string, so that their order is checked together with their values.
class StatusLog final : public com::Object<StatusLog, IStatusTest> {
 public:
  void BlockStatusBegin(int32_t rows) override { log += "begin " + std::to_string(rows) + ";"; }
  void BlockStatus(int32_t row) override { log += std::to_string(row) + ";"; }
  void BlockStatusEnd() override { log += "end;"; }
  std::string log;
};

TEST_F(RemoteServers, EachSingleUseCreateRunsInAProcessOfItsOwnThatEndsWithItsLastReference) {
  Variant first = com::CreateObject(remote_test);
  Variant second = com::CreateObject(remote_test);
  pid_t a = pid_of(first), b = pid_of(second);
  EXPECT_NE(a, b);
  EXPECT_NE(::getpid(), a);
  Variant copy = first;
  // The copy refers to the same remote object, so the process has to live on until the copy is
  // dropped as well.
  first = Variant();
  EXPECT_EQ(a, pid_of(copy));
  copy = Variant();
  EXPECT_TRUE(ends(a));
  // The end of the first process must not touch the second, which still answers.
  EXPECT_EQ(b, pid_of(second));

  // A class of the in-process test library, served by the program as a local server.
  Variant holder = com::CreateObject("ComTestServer.Holder");
  EXPECT_EQ(6, com::CLng(com::call(holder, "Sum", 1, 2, 3)));
}

TEST_F(RemoteServers, MultiUseCreatesFromTwoClientsShareOneProcess) {
  Variant first = com::CreateObject(hub_test);
  Variant second = com::CreateObject(hub_test);
  pid_t pid = pid_of(first);
  EXPECT_EQ(pid, pid_of(second));
  first = Variant();
  // Only now is the last reference to the shared process gone.
  second = Variant();
  EXPECT_TRUE(ends(pid));
  // The next creator starts a fresh server.
  Variant again = com::CreateObject(hub_test);
  EXPECT_NE(pid, pid_of(again));
}

TEST_F(RemoteServers, CreationFailures) {
  ::setenv("COMTEST_SERVER_MODE", "exit", 1);
  // The program ends before it offers its class. Both ways of starting, for one client and for
  // several, have to notice that and report a failed creation.
  EXPECT_COM_ERROR(com::err::cannot_create, com::CreateObject(remote_test));
  EXPECT_COM_ERROR(com::err::cannot_create, com::CreateObject(hub_test));
  ::unsetenv("COMTEST_SERVER_MODE");
  // The program is given by its bare name and not by a full path, which is refused.
  EXPECT_COM_ERROR(com::err::cannot_create,
                   com::create_local_object("comtestserver", single_use_clsid, Instancing::single_use, "Relative"));
  try {
    com::CreateObject("ComTestServer.Failing");
    ADD_FAILURE() << "the creation succeeded";
  } catch (const com::Error &error) {
    // An error raised while the object is made in the server arrives with its own number, source
    // and description, and does not turn into cannot_create.
    EXPECT_EQ(517, error.number());
    EXPECT_EQ("cqorv6:OpenAC||Return Value = 0,FldName=ACFile,FldValue=X,ValFldName=ACFile,ValFldValue=X",
              error.source());
    EXPECT_EQ("The table definition could not be opened", error.description());
  }
}

// A program that starts and then answers nothing is killed once it was silent for the limit
// (lowered here from its minute), and the creation fails with 429.
TEST_F(RemoteServers, AProgramSilentForTheLimitIsKilledAndItsCreationFails) {
  // Half a second, matching the 500 ms lower bound checked below.
  ScopedVariable limit("QV_COM_SILENCE_LIMIT", "0.5");
  ScopedVariable silent("COMTEST_SERVER_MODE", "silent");
  std::string pid_file = environment_.runtime_dir() + "/silent.pid";
  for (const char *name : {remote_test, hub_test}) {
    // Takes away the file of the previous turn, so that the id read below belongs to the program
    // started in this one.
    std::filesystem::remove(pid_file);
    auto start = std::chrono::steady_clock::now();
    EXPECT_COM_ERROR(com::err::cannot_create, com::CreateObject(name));
    auto waited = std::chrono::steady_clock::now() - start;
    // The lowered limit held, not the minute.
    EXPECT_GE(waited, std::chrono::milliseconds(500)) << name;
    EXPECT_LT(waited, std::chrono::seconds(30)) << name;
    // Stays 0 when the file is missing or unreadable, which the assertion below then reports.
    pid_t pid = 0;
    std::ifstream(pid_file) >> pid;
    ASSERT_GT(pid, 0) << name;
    EXPECT_TRUE(ends(pid)) << name;
  }
}

// Answers its first call-back late, so that the server surely waits for it.
class SlowStatus final : public com::Object<SlowStatus, IStatusTest> {
 public:
  void BlockStatusBegin(int32_t) override { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
  void BlockStatus(int32_t) override { ++rows; }
  void BlockStatusEnd() override {}
  int rows = 0;
};

TEST_F(RemoteServers, AServersWaitHookRunsInItsIdleLoopAndWhileItsCallsWait) {
  Variant server;
  {
    ScopedVariable hook("COMTEST_SERVER_MODE", "hook");
    // The variable is needed only while the server starts, since the new process takes its own
    // copy of the environment; the block keeps it away from what follows.
    server = com::CreateObject(remote_test);
  }
  // With nothing to serve the server goes to its idle wait; a call that is there at once would
  // be served without one.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The argument selects the count: false for waits in the idle loop, true for waits during the
  // server's own calls. The second is still 0, as the server has not called anyone yet.
  EXPECT_GT(com::CLng(com::call(server, "HookWaits", false)), 0);
  EXPECT_EQ(0, com::CLng(com::call(server, "HookWaits", true)));
  // The server's call-backs to this process are answered while its hook waits.
  com::Ptr<SlowStatus> status = com::make<SlowStatus>();
  // The server calls back into this process for each row. The first call-back sleeps for 20 ms, so
  // the server has to wait for an answer at least once.
  com::call(server, "Report", Variant(status->dispatch()), 2);
  EXPECT_EQ(2, status->rows);
  EXPECT_GT(com::CLng(com::call(server, "HookWaits", true)), 0);
}

TEST_F(RemoteCalls, ErrorsCrossUnchanged) {
  Variant server = com::CreateObject(remote_test);
  struct Case {
    int32_t number;
    std::string source;
    std::string description;
  } cases[] = {
      {517, "cqorv6:OpenAC||Return Value = 0,FldName=ACFile,FldValue=X,ValFldName=ACFile,ValFldValue=X", "no AC"},
      {com::E_FAIL, "Other", "failed"},
      {9, "Basic", std::string("nul\0inside", 10)},
  };
  for (const Case &c : cases) {
    try {
      com::call(server, "Fail", c.number, c.source, c.description);
      ADD_FAILURE() << c.number << " raised nothing";
    } catch (const com::Error &error) {
      EXPECT_EQ(c.number, error.number());
      EXPECT_EQ(c.source, error.source());
      EXPECT_EQ(c.description, error.description());
    }
  }
  EXPECT_EQ(-2147467259, com::E_FAIL);
}

// The server names the caller's own object in its reply and lets go of it right after: the
// caller still reads the reply as its object, and the connection stays whole.
TEST_F(RemoteCalls, AnObjectOfTheCallersThatComesBackByReferenceIsItsOwn) {
  Variant server = com::CreateObject(remote_test);
  com::Ptr<RecordingSink> mine = com::make<RecordingSink>("A");
  // Whether the server's release overtakes the reply is a matter of timing, so one turn would
  // prove little.
  for (int turn = 0; turn < 300; ++turn) {
    Variant held(mine->dispatch());
    com::call(server, "Pass", Variant::ref(held));
    ASSERT_TRUE(held.is_object());
    // Compares the bare pointers: the caller must get its very object back and not a proxy that
    // leads to itself through the server.
    EXPECT_EQ(mine->dispatch().get(), held.object().get()) << "turn " << turn;
  }
  // Any answer will do; it shows that the connection still works after all the turns.
  EXPECT_NE(0, com::CLng(com::call(server, "ProcessId")));
}

TEST_F(RemoteCalls, ByReferenceValuesComeBackWithEveryReply) {
  Variant server = com::CreateObject(remote_test);
  // 1000 rows by 10 columns, with different lower bounds, make 10000 values in one argument.
  // Column 3 is empty and column 7 is missing, since those two must stay distinct from each other
  // and from text.
  com::Array array(com::VarType::Variant, {{0, 999}, {1, 10}});
  for (int32_t row = 0; row <= 999; ++row) {
    for (int32_t column = 1; column <= 10; ++column) {
      Variant value = column == 3 ? Variant() : column == 7 ? Variant::missing() : Variant("r" + std::to_string(row));
      array.set({row, column}, value);
    }
  }
  Variant values(std::move(array));
  com::call(server, "Touch", Variant::ref(values));
  // Taken after the call, because the reply may put a new array into the variable.
  const com::Array &changed = values.array();
  EXPECT_EQ(999, changed.ubound(1));
  EXPECT_EQ(10, changed.ubound(2));
  EXPECT_EQ("r5!", com::CStr(changed.get({5, 1})));
  EXPECT_EQ("(empty)", com::CStr(changed.get({999, 3})));
  EXPECT_EQ("(missing)", com::CStr(changed.get({0, 7})));

  int32_t number = 41;
  com::call(server, "BumpThenFail", Variant::ref(number), 0);
  EXPECT_EQ(42, number);
  // The server adds one before it raises the error, and the caller sees 43: a failing reply
  // carries the by-reference values too.
  EXPECT_COM_ERROR(1001, com::call(server, "BumpThenFail", Variant::ref(number), 1001));
  EXPECT_EQ(43, number);
}

TEST_F(RemoteCalls, TheServerCallsTheClientsProgressObjectDuringTheCall) {
  Variant server = com::CreateObject(remote_test);
  com::Ptr<StatusLog> status = com::make<StatusLog>();
  int waits_in_call = 0;
  // The hook takes over the waiting, so it must not return before the connection is readable; it
  // polls without a time limit. The flag tells a wait during a call from one in the idle loop.
  com::set_wait_hook([&](int fd, bool in_call) {
    if (in_call) ++waits_in_call;
    pollfd ready{fd, POLLIN, 0};
    ::poll(&ready, 1, -1);
  });
  com::call(server, "Report", Variant(status->dispatch()), 3);
  // The hook refers to a local variable of this test and has to be removed before that variable
  // ends.
  com::set_wait_hook(nullptr);
  EXPECT_EQ("begin 3;1;2;3;end;", status->log);
  EXPECT_GT(waits_in_call, 0);
}

TEST_F(RemoteCalls, ACycleThroughAHubReachesSinksInTwoClients) {
  Variant server = com::CreateObject(remote_test);
  Variant other_client = com::CreateObject(remote_test);
  Variant hub = com::CreateObject(hub_test);
  com::Ptr<RecordingSink> mine = com::make<RecordingSink>("A");
  com::call(hub, "Advise", Variant(mine->dispatch()));
  // This sink lives in the process of the other client; what is held here is a proxy, which is
  // then passed on to the hub.
  Variant theirs = com::call(other_client, "MakeSink", "B");
  com::call(hub, "Advise", theirs);

  // The call goes from here to the server, on to the hub and back into this process, which has to
  // answer its sink while it is still waiting for the server.
  com::call(server, "CallHub", hub, "sync");
  EXPECT_EQ("sync;", mine->get_Log());
  EXPECT_EQ("sync;", com::CStr(com::get(theirs, "Log")));

  // Queued: the hub returns first and delivers from its loop, in order.
  com::call(server, "FireQueued", hub, "q", 3);
  // Serves incoming calls until the log is long enough. Only the length is awaited, so a wrong
  // text of that length fails in the comparison below and does not keep the loop running.
  com::run_until([&] { return mine->get_Log().size() >= std::string("sync;q1;q2;q3;").size(); });
  EXPECT_EQ("sync;q1;q2;q3;", mine->get_Log());

  // By reference through both sinks in connection order; the server reads the last answer.
  EXPECT_EQ("start+A+B", com::CStr(com::call(server, "Ask", hub, "start")));
}

TEST_F(RemoteCalls, AKilledServerFailsTheNextCallAndTheCallUnderWayWith462) {
  Variant server = com::CreateObject(remote_test);
  pid_t pid = pid_of(server);
  // Gives the call below time to reach the server, so that the process is killed while the caller
  // waits for the reply.
  std::thread killer([pid] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(pid, SIGKILL);
  });
  EXPECT_COM_ERROR(com::err::server_unavailable, com::call(server, "Hang"));
  // A thread has to be joined before its object is destroyed, or the program is terminated.
  killer.join();
  EXPECT_COM_ERROR(com::err::server_unavailable, com::call(server, "Nothing"));

  // This server is killed while no call is under way, so the loss shows only when the next call is
  // made.
  Variant second = com::CreateObject(remote_test);
  ::kill(pid_of(second), SIGKILL);
  EXPECT_COM_ERROR(com::err::server_unavailable, com::call(second, "Nothing"));
}

TEST_F(RemoteServers, AKilledClientEndsItsServer) {
  // The client is itself a server process, which holds a single-use object of its own.
  Variant client = com::CreateObject(remote_test);
  pid_t client_pid = pid_of(client);
  // The answer is the process id of the server that the client started for itself. A killed client
  // cannot release its object, so that server has to notice the loss by itself.
  pid_t server_pid = static_cast<pid_t>(com::CLng(com::call(client, "StartOwnServer")));
  ASSERT_NE(client_pid, server_pid);
  ::kill(client_pid, SIGKILL);
  EXPECT_TRUE(ends(server_pid));
}

TEST_F(RemoteCalls, ByValueObjectsTravelAsCopies) {
  Variant server = com::CreateObject(remote_test);
  Variant record = com::CreateObject("ComTestLib.Record");
  com::let(record, "Path", "SHARED/tags");
  // The server works on a copy, yet the row it sets is seen here: the changed state comes back
  // with the reply and goes into the caller's record, while Path keeps its value.
  com::call(server, "SetRow", record, 17);
  EXPECT_EQ(17, com::CLng(com::get(record, "RowId")));
  EXPECT_EQ("SHARED/tags", com::CStr(com::get(record, "Path")));

  // A record that a server made and handed to the hub outlives that server.
  Variant hub = com::CreateObject(hub_test);
  Variant sender = com::CreateObject(remote_test);
  pid_t sender_pid = pid_of(sender);
  com::call(sender, "KeepRecord", hub, "USER/logic");
  sender = Variant();
  // With the sender gone, a mere reference to its record would be dead; the hub can answer below
  // only from a copy of its own.
  ASSERT_TRUE(ends(sender_pid));
  Variant kept = com::get(hub, "Kept");
  EXPECT_EQ("USER/logic", com::CStr(com::get(kept, "Path")));
  // What came back is this process's own copy.
  com::let(kept, "Path", "changed here");
  EXPECT_EQ("USER/logic", com::CStr(com::get(com::get(hub, "Kept"), "Path")));
}

TEST_F(RemoteCalls, ManyByValueObjectsOfOneClassInOneValueComeBackEachItsOwnCopy) {
  Variant hub = com::CreateObject(hub_test);
  com::Array records(com::VarType::Variant, {{1, 3}});
  for (int32_t i = 1; i <= 3; ++i) {
    Variant record = com::CreateObject("ComTestLib.Record");
    com::let(record, "Path", "SHARED/t" + std::to_string(i));
    records.set({i}, record);
  }
  // The array is copied into the argument, as the local one is read again at the end to show that
  // the originals did not change.
  com::let(hub, "Kept", Variant(records));
  // Kept in a variable because the reference to its array below is valid only as long as this
  // value lives.
  const Variant kept = com::get(hub, "Kept");
  const com::Array &copies = kept.array();
  ASSERT_EQ(3, copies.ubound());
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ("SHARED/t" + std::to_string(i), com::CStr(com::get(copies.get({i}), "Path")));
  // Three records of one class in one message must not be merged into one. A change to the first
  // copy therefore leaves the second and the original as they were.
  EXPECT_FALSE(com::same_object(copies.get({1}).object(), copies.get({2}).object()));
  com::let(copies.get({1}), "Path", "changed here");
  EXPECT_EQ("SHARED/t2", com::CStr(com::get(copies.get({2}), "Path")));
  EXPECT_EQ("SHARED/t1", com::CStr(com::get(records.get({1}), "Path")));
}

TEST_F(RemoteCalls, AConnectionPointDropsASinkWhoseProcessIsGone) {
  Variant notifier = com::CreateObject("ComTestLib.Notifier");
  Variant server = com::CreateObject(remote_test);
  Variant sink = com::call(server, "MakeSink", "S");
  com::advise(notifier, INotifierEvents::iid, sink);
  com::Ptr<com::IConnectionPoint> point =
      com::query<com::IConnectionPointContainer>(notifier.object())->FindConnectionPoint(INotifierEvents::iid.text());
  EXPECT_EQ(1, point->get_Sinks().array().size());
  pid_t pid = pid_of(server);
  ::kill(pid, SIGKILL);
  // Waits until the process has really gone, so that the event below surely meets a dead sink.
  ASSERT_TRUE(ends(pid));
  int16_t cancel = com::vb_false;
  Variant answer;
  // The dead sink does not make the event fail for the caller; it is only taken off the list,
  // whose size drops from 1 to 0.
  com::call(notifier, "Notify", "x", Variant::ref_boolean(cancel), Variant::ref(answer));
  EXPECT_EQ(0, point->get_Sinks().array().size());
}

TEST_F(RemoteCalls, QueryInterfaceGivesATypedProxyOrNothing) {
  Variant server = com::CreateObject(remote_test);
  com::Ptr<IRemoteTest> typed = com::query<IRemoteTest>(server.object());
  ASSERT_TRUE(typed);
  // The typed proxy and the late-bound one have to count as the same object, although they were
  // reached by different interfaces.
  EXPECT_TRUE(com::same_object(typed, server.object()));
  EXPECT_EQ(pid_of(server), typed->ProcessId());
  int32_t number = 1;
  typed->BumpThenFail(number, 0);
  EXPECT_EQ(2, number);
  EXPECT_COM_ERROR(1001, typed->BumpThenFail(number, 1001));
  EXPECT_EQ(3, number);
  // Booleans and interface pointers by reference come back too, also from a call that fails.
  bool flag = false;
  com::Ptr<IRemoteTest> self;
  typed->FlipThenFail(flag, self, 0);
  EXPECT_TRUE(flag);
  ASSERT_TRUE(self);
  EXPECT_TRUE(com::same_object(self, server.object()));
  // Cleared, so that the failing call has to fill it again for the check below to hold.
  self = nullptr;
  EXPECT_COM_ERROR(1001, typed->FlipThenFail(flag, self, 1001));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(com::same_object(self, server.object()));
  // A success code other than S_OK reaches the typed caller with the by-reference values; a
  // late-bound caller sees no result.
  EXPECT_EQ(com::S_FALSE, typed->Answer(com::S_FALSE, number));
  EXPECT_EQ(com::S_OK, typed->Answer(com::S_OK, number));
  EXPECT_EQ(static_cast<com::HResult>(2), typed->Answer(2, number));
  // The number was 3 before, and each of the three calls added one, whatever code it answered.
  EXPECT_EQ(6, number);
  int32_t late = 0;
  // 1 is S_FALSE. The code does not show in the result of a late-bound call, but the by-reference
  // value still arrives.
  EXPECT_TRUE(com::call(server, "Answer", int32_t{1}, Variant::ref(late)).is_empty());
  EXPECT_EQ(1, late);
  // An interface with a typed proxy that the object does not carry, and one without a proxy.
  EXPECT_FALSE(com::query<IStatusTest>(server.object()));
  EXPECT_FALSE(com::query<ISinkTest>(server.object()));
}

TEST_F(RemoteCalls, OneObjectReachedTwiceIsOneProxyAndOwnObjectsComeBackAsThemselves) {
  Variant hub = com::CreateObject(hub_test);
  Variant server = com::CreateObject(remote_test);
  com::Ptr<RecordingSink> mine = com::make<RecordingSink>("A");
  com::let(hub, "Kept", Variant(mine->dispatch()));
  // The object was handed to the hub and read back; it must be the original pointer and not a
  // proxy to the caller's own process.
  EXPECT_EQ(mine->dispatch().get(), com::get(hub, "Kept").object().get());

  // The server's sink, handed on to the hub: the hub's calls pass through this process.
  Variant sink = com::call(server, "MakeSink", "S");
  com::let(hub, "Kept", sink);
  Variant first = com::get(hub, "Kept");
  Variant second = com::get(hub, "Kept");
  // The bare pointers are equal, so reading the same remote object again finds the proxy that is
  // already held and makes no second one.
  EXPECT_EQ(sink.object().get(), first.object().get());
  EXPECT_EQ(first.object().get(), second.object().get());
  com::call(hub, "Advise", sink);
  // The event goes from the hub to this process and from there to the server that owns the sink,
  // all while the call from here is still waiting.
  com::call(hub, "FireSync", "e");
  EXPECT_EQ("e;", com::CStr(com::get(sink, "Log")));
}

}  // namespace
