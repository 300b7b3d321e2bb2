// The application-object hub across processes: senders and sinks in processes of their own, the
// hub in its own.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "com/basic.h"
#include "com/collection.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "error_expect.h"
#include "interfaces/ao_event_hub.h"
#include "interfaces/namespace_events.h"

namespace {

using com::Variant;

// Drives peer objects through late binding: a peer can send events, listen for them or join the
// relay, and its counts and logs are read back as properties. Deliveries arrive after the sending
// call has returned, so the tests poll for an expected state before they compare logs.
class AOEventServer : public com::testing::ComTest {
 protected:
  Variant peer() { return com::CreateObject("AOHubTestPeer.Peer"); }
  Variant listener() {
    Variant made = peer();
    com::call(made, "Listen");
    return made;
  }
  static int32_t count(const Variant &peer) { return com::CLng(com::get(peer, "Count")); }
  static int32_t alive(const Variant &peer) { return com::CLng(com::get(peer, "Alive")); }
  static std::string log(const Variant &peer) { return com::CStr(com::get(peer, "Log")); }
  static std::string relay_log(const Variant &peer) { return com::CStr(com::get(peer, "RelayLog")); }
  static pid_t pid(const Variant &peer) { return static_cast<pid_t>(com::CLng(com::call(peer, "ProcessId"))); }
  static void fire(const Variant &sender, int32_t code, const std::string &object, const std::string &extra1 = "?",
                   const std::string &extra2 = "?", const std::string &extra3 = "?") {
    com::call(sender, "Fire", code, object, extra1, extra2, extra3);
  }
  // Only the code and the new value vary; the old value is "0" throughout, so the new value tells
  // the log lines apart.
  static void relay_fire(const Variant &sender, int32_t code, const std::string &new_value) {
    com::call(sender, "RelayFire", code, "QV://apps/plant", "QVAPP", "TREEDOMAINVIEW", new_value, "0");
  }
  static void relay_fire_node(const Variant &sender, int32_t code) {
    com::call(sender, "RelayFire", code, "QV://apps/plant", "Qvapp", "", "Plant1", "plant");
  }
  // Waits until what answers holds; false after 10 s.
  template <class Answer>
  static bool eventually(Answer answer) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so it is evaluated at least once and a late
    // success still counts.
    while (!answer()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  static bool received(const Variant &peer, int32_t n) {
    // At least n, not exactly n: surplus events are left for the log comparisons to catch.
    return eventually([&] { return count(peer) >= n; });
  }
  static bool ends(pid_t process) {
    // Signal 0 delivers nothing and only asks whether the process can be signalled. A process that
    // has ended but has not been reaped still counts as present.
    return eventually([&] { return ::kill(process, 0) != 0; });
  }
  // The hub processes of this test's automation environment.
  std::vector<pid_t> hubs() const {
    std::vector<pid_t> found;
    const std::string mine = "QV_RUNTIME_DIR=" + environment_.runtime_dir();
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
      std::error_code failed;
      // The error_code overload reports a failure instead of throwing: /proc also holds entries
      // that are no processes, and a process may end during the walk.
      std::filesystem::path exe = std::filesystem::read_symlink(entry.path() / "exe", failed);
      if (failed || exe.filename() != "AOEventServer") continue;
      std::ifstream environ(entry.path() / "environ", std::ios::binary);
      std::string variables((std::istreambuf_iterator<char>(environ)), std::istreambuf_iterator<char>());
      // Entries in environ end with a null character. Including it in the search keeps a runtime
      // directory such as /tmp/a from matching /tmp/ab, so hubs of other environments are not
      // counted.
      if (variables.find(mine + '\0') != std::string::npos) found.push_back(std::stoi(entry.path().filename()));
    }
    return found;
  }
};

TEST_F(AOEventServer, EachCodeReachesBothSinksAsItsEventInTheOrderFired) {
  Variant sender = peer(), first = listener(), second = listener();
  struct Case {
    int32_t code;
    std::string object, extra1, extra2, extra3;
    std::string expected;  // "" for an announcement that reaches nobody
  };
  // An expected line reads as event id, number of arguments in parentheses, then the arguments:
  // code 3 with "<TV1>" gives "6(1):<TV1>". Where "?" stands in a position that the event uses,
  // the log shows "-" for an object and nothing for a text.
  const Case cases[] = {
      {1, "-", "/apps/p", "ID", "?", ""},
      {2, "-", "/apps/p", "ID", "?", ""},
      {3, "<TV1>", "?", "?", "?", "6(1):<TV1>"},
      {4, "<AO1>", "?", "?", "?", "5(1):<AO1>"},
      {5, "-", "/apps/p", "{TV-ID}", "?", "8(2):/apps/p,{TV-ID}"},
      {6, "-", "/apps/p", "{AO-ID}", "?", "7(2):/apps/p,{AO-ID}"},
      {6, "-", "/apps/p", "?", "?", "7(2):/apps/p,"},
      {7, "<IO>", "<I1>", "root||TANK", "?", "3(3):<IO>,<I1>,root||TANK"},
      {8, "<IO>", "?", "root", "?", "2(3):<IO>,-,root"},
      {8, "-", "-", "?", "?", "2(3):-,-,"},
      {9, "<IO>", "<I2>", "root||PUMP", "2", "1(3):<IO>,<I2>,root||PUMP"},
      {42, "-", "/apps/p", "ID", "?", ""},
  };
  std::string expected;
  int32_t events = 0;
  for (const Case &c : cases) {
    fire(sender, c.code, c.object, c.extra1, c.extra2, c.extra3);
    // Cases that reach nobody are fired all the same but not counted, which leaves nine events of
    // twelve cases. An event wrongly sent for code 1 or 2 would stand ahead of the expected lines.
    if (c.expected.empty()) continue;
    expected += c.expected + "\n";
    ++events;
  }
  ASSERT_TRUE(received(first, events));
  ASSERT_TRUE(received(second, events));
  EXPECT_EQ(expected, log(first));
  EXPECT_EQ(expected, log(second));
}

TEST_F(AOEventServer, ATemplateLivesInItsSenderUntilTheLastSinkLetsGoOfIt) {
  Variant sender = peer(), first = listener(), second = listener();
  fire(sender, qv::AO_TEMPLATE_STORED, "<PumpTemplate>");
  ASSERT_TRUE(received(first, 1));
  ASSERT_TRUE(received(second, 1));
  // The sinks read the template's name from the sender after its FireEvent returned.
  EXPECT_EQ("5(1):<PumpTemplate>\n", log(first));
  EXPECT_EQ("5(1):<PumpTemplate>\n", log(second));
  // One object is still alive in the sender, held by the sinks in other processes although the
  // call that sent it has returned.
  EXPECT_EQ(1, alive(sender));
  com::call(first, "Forget");
  // The pause gives a premature release time to show; one sink has let go, and the other must
  // still keep the template alive.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(1, alive(sender));
  EXPECT_EQ("5(1):<PumpTemplate>\n", log(second));
  com::call(second, "Forget");
  // Polled, because the last release has to travel from the sink's process to the sender's.
  EXPECT_TRUE(eventually([&] { return alive(sender) == 0; }));
}

TEST_F(AOEventServer, FireReturnsWhileASinkIsBlockedInItsHandler) {
  Variant sender = peer(), blocked = listener(), free = listener();
  com::call(blocked, "Hold", true);
  fire(sender, qv::AO_TEMPLATE_STORED, "<A>");
  // Makes sure that the sink has received its first event, and so is held, before more are fired.
  ASSERT_TRUE(received(blocked, 1));
  // The blocked sink waits for the signal below, which comes only after these calls returned.
  fire(sender, qv::AO_TEMPLATE_STORED, "<B>");
  fire(sender, qv::AO_TVAR_DELETED, "-", "/apps/p", "{TV}");
  ASSERT_TRUE(received(free, 3));
  // The free sink has all three events by now, while the two later ones wait in the blocked sink's
  // own channel.
  EXPECT_EQ(1, count(blocked));
  com::call(blocked, "Hold", false);
  ASSERT_TRUE(received(blocked, 3));
  EXPECT_EQ("5(1):<A>\n5(1):<B>\n8(2):/apps/p,{TV}\n", log(blocked));
}

TEST_F(AOEventServer, AKilledSinkIsDroppedAndAReleasedEventObjectHearsNothingMore) {
  Variant sender = peer(), killed = listener(), released = listener(), sink = listener();
  fire(sender, qv::AO_TEMPLATE_STORED, "<A>");
  ASSERT_TRUE(received(killed, 1));
  ASSERT_TRUE(received(released, 1));
  pid_t killed_pid = pid(killed);
  ::kill(killed_pid, SIGKILL);
  // The events below must be fired at a sink whose process is certainly gone, not one that is
  // still ending.
  ASSERT_TRUE(ends(killed_pid));
  com::call(released, "StopListening");
  // Neither the dead sink nor the released event object may turn into an error for the sender.
  for (const char *name : {"<B>", "<C>"}) EXPECT_NO_THROW(fire(sender, qv::AO_TEMPLATE_STORED, name));
  ASSERT_TRUE(received(sink, 3));
  EXPECT_EQ("5(1):<A>\n5(1):<B>\n5(1):<C>\n", log(sink));
  // That nothing arrives cannot be polled for, so a fixed pause gives a stray event time to reach
  // the log.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ("5(1):<A>\n", log(released));
}

TEST_F(AOEventServer, TheRelayPassesPropertyChangesToEveryClientUntilItUnregisters) {
  Variant a = peer(), b = peer();
  com::call(a, "JoinRelay");
  com::call(b, "JoinRelay");
  std::string id_a = com::CStr(com::get(a, "RelayID")), id_b = com::CStr(com::get(b, "RelayID"));
  EXPECT_FALSE(id_a.empty());
  EXPECT_FALSE(id_b.empty());
  EXPECT_NE(id_a, id_b);

  relay_fire(a, qv::NS_PROPERTY_CHANGED, "1");
  // Code 5 stands for no notification. If it were passed on, its "9" would appear in the logs
  // between "1" and "2".
  relay_fire(a, 5, "9");
  relay_fire(b, qv::NS_PROPERTY_CHANGED, "2");
  const std::string both = "QV://apps/plant,QVAPP,TREEDOMAINVIEW,1,0\nQV://apps/plant,QVAPP,TREEDOMAINVIEW,2,0\n";
  EXPECT_TRUE(eventually([&] { return relay_log(a) == both && relay_log(b) == both; }))
      << relay_log(a) << relay_log(b);

  com::call(b, "LeaveRelay");
  // Its identifier is now unknown: a second Unregister changes nothing.
  com::call(b, "LeaveRelay");
  // The sender here has already left the relay: firing needs no registration, and the remaining
  // client still hears the change.
  relay_fire(b, qv::NS_PROPERTY_CHANGED, "3");
  // Waiting for the remaining client first shows that the change has gone through the relay before
  // the other log is checked for its absence.
  EXPECT_TRUE(eventually([&] { return relay_log(a) == both + "QV://apps/plant,QVAPP,TREEDOMAINVIEW,3,0\n"; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(both, relay_log(b));
  com::call(a, "LeaveRelay");
}

TEST_F(AOEventServer, TheRelayPassesAddedDeletedAndRenamedObjectsWithTheTextsEachCallTakes) {
  Variant sender = peer(), client = peer();
  com::call(sender, "JoinRelay");
  com::call(client, "JoinRelay");
  for (int32_t code : {qv::NS_NODE_ADDED, qv::NS_NODE_DELETED, qv::NS_NODE_RENAMED, 0, 5}) relay_fire_node(sender, code);
  // Serves as an end mark. A channel delivers in order, so once this line is in the log, anything
  // sent for codes 0 and 5 would already stand before it.
  relay_fire(sender, qv::NS_PROPERTY_CHANGED, "1");
  // The new value names an added object, the old one a deleted one, both a renamed one.
  const std::string expected =
      "added:QV://apps/plant,Qvapp,Plant1\ndeleted:QV://apps/plant,Qvapp,plant\n"
      "renamed:QV://apps/plant,Plant1,Qvapp,plant\nQV://apps/plant,QVAPP,TREEDOMAINVIEW,1,0\n";
  EXPECT_TRUE(eventually([&] { return relay_log(client) == expected; })) << relay_log(client);
  com::call(sender, "LeaveRelay");
  com::call(client, "LeaveRelay");
}

TEST_F(AOEventServer, TheRelayRegistersNoValueThatIsNoClient) {
  com::Ptr<qv::INSEventHub> relay = com::create<qv::INSEventHub>(qv::ao_event_hub_progid);
  Variant text("not a client");
  EXPECT_COM_ERROR(com::err::type_mismatch, relay->Register(text));
  // An object that offers no client interface is refused as well, and comes back unchanged.
  com::Ptr<com::Collection> other = com::make<com::Collection>();
  // The same object is offered in every turn, so a refusal that released it once too often would
  // use up the references that keep it alive.
  for (int turn = 0; turn < 20; ++turn) {
    Variant object(other->dispatch());
    EXPECT_COM_ERROR(com::err::type_mismatch, relay->Register(object));
    ASSERT_TRUE(object.is_object());
    // Register takes the variant by reference; comparing the pointers shows that it still holds
    // the very same object.
    EXPECT_EQ(other->dispatch().get(), object.object().get());
  }
  EXPECT_COM_ERROR(com::err::type_mismatch, relay->Register(text));
}

TEST_F(AOEventServer, TheHubEndsWithItsLastObjectAndTheNextCreationStartsItAgain) {
  Variant first = com::CreateObject(qv::ao_event_hub_progid), second = com::CreateObject(qv::ao_event_hub_progid);
  std::vector<pid_t> running = hubs();
  // Two hub objects but one process: the second creation is served by the hub that is already
  // running.
  ASSERT_EQ(1u, running.size());
  first = Variant();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The hub must outlive the release of the first object, as the second is still held.
  EXPECT_EQ(running, hubs());
  second = Variant();
  // With the second object gone nothing holds the hub, and its process must end by itself before
  // the next creation.
  ASSERT_TRUE(ends(running[0]));
  Variant again = com::CreateObject(qv::ao_event_hub_progid);
  std::vector<pid_t> restarted = hubs();
  ASSERT_EQ(1u, restarted.size());
  EXPECT_NE(running[0], restarted[0]);
}

}  // namespace
