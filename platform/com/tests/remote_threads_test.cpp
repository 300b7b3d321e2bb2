#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <atomic>
#include <thread>

#include "com/apartment.h"
#include "com/basic.h"
#include "com/late_binding.h"
#include "error_expect.h"
#include "remote_fixture.h"
#include "remote/connection.h"
#include "remote/socket.h"
#include "remote/wire.h"

using com::Variant;
using namespace comtest;

namespace {

class RemoteThreads : public com::testing::ComTest {};

// Notes the thread each event runs on.
class ThreadProbe final : public com::Object<ThreadProbe, ISinkTest> {
 public:
  void Event(const std::string &name) override {
    thread = std::this_thread::get_id();
    log += name + ";";
  }
  void Ask(Variant &) override {}
  std::string get_Log() override { return log; }
  std::thread::id thread;
  std::string log;
};

TEST_F(RemoteThreads, AWorkerApartmentCallsItsOwnServerWhileTheMainThreadWaitsOnPostedWork) {
  com::Ptr<ThreadProbe> probe = com::make<ThreadProbe>();
  Variant for_worker = com::marshal_to_thread(probe->dispatch());
  bool posted = false;
  com::post([&] { posted = true; });
  pid_t worker_server = 0;
  std::thread worker([&] {
    com::ApartmentScope apartment;
    Variant server = com::CreateObject(remote_test);
    worker_server = static_cast<pid_t>(com::CLng(com::call(server, "ProcessId")));
    // An object of the main thread's apartment runs on that thread, through its loop.
    com::call(for_worker, "Event", "from worker");
  });
  com::run_until([&] { return posted && probe->log == "from worker;"; });
  worker.join();
  EXPECT_EQ(std::this_thread::get_id(), probe->thread);
  EXPECT_NE(0, worker_server);
  EXPECT_NE(::getpid(), worker_server);
}

// A peer that sends what no peer of the layer would is cut off; the hub goes on serving others.
TEST_F(RemoteThreads, AMalformedFrameClosesOnlyItsOwnConnection) {
  Variant hub = com::CreateObject(hub_test);
  std::string path = environment_.runtime_dir() + "/" + hub_clsid.text() + ".sock";
  auto hello = [] {
    com::remote::FrameWriter out;
    out.u8(1);
    out.u16(com::remote::protocol_version);
    out.u32(static_cast<uint32_t>(::getpid()));
    return out.finish();
  };
  std::vector<std::vector<uint8_t>> attacks;
  attacks.push_back({3, 0, 0, 0, 'b', 'a', 'd'});
  {
    com::remote::FrameWriter call;  // a call on an object this peer was never given
    call.u8(2);
    call.u32(1);
    call.u8(2);
    call.u64(999);
    call.i32(1);
    call.u16(1);
    call.u32(0);
    attacks.push_back(call.finish());
  }
  for (const auto &attack : attacks) {
    com::remote::Fd raw = com::remote::connect_to(path);
    ASSERT_TRUE(raw);
    ASSERT_TRUE(com::remote::write_all(raw.get(), hello(), nullptr));
    ASSERT_TRUE(com::remote::write_all(raw.get(), attack, nullptr));
    char byte;
    ssize_t got;
    // The hub's own greeting comes first; then the connection ends unanswered.
    std::string received;
    while ((got = ::recv(raw.get(), &byte, 1, 0)) > 0) received += byte;
    EXPECT_EQ(0, got);
    EXPECT_EQ(11u, received.size());
    EXPECT_NE(0, com::CLng(com::call(hub, "ProcessId")));
  }
}

// A frame that claims the largest length there is ends its connection; the hub neither answers
// nor sets memory aside for it, and goes on serving others.
TEST_F(RemoteThreads, AFrameThatClaimsFourGibibytesClosesItsConnection) {
  Variant hub = com::CreateObject(hub_test);
  const auto hub_process = static_cast<pid_t>(com::CLng(com::call(hub, "ProcessId")));
  std::string path = environment_.runtime_dir() + "/" + hub_clsid.text() + ".sock";
  com::remote::FrameWriter hello;
  hello.u8(1);
  hello.u16(com::remote::protocol_version);
  hello.u32(static_cast<uint32_t>(::getpid()));
  std::vector<uint8_t> claim = {0xff, 0xff, 0xff, 0xff};
  claim.resize(1 << 16, 'x');
  com::remote::Fd raw = com::remote::connect_to(path);
  ASSERT_TRUE(raw);
  ASSERT_TRUE(com::remote::write_all(raw.get(), hello.finish(), nullptr));
  ASSERT_TRUE(com::remote::write_all(raw.get(), claim, nullptr));
  char byte;
  ssize_t got;
  std::string received;
  while ((got = ::recv(raw.get(), &byte, 1, 0)) > 0) received += byte;
  EXPECT_EQ(0, got);
  EXPECT_EQ(11u, received.size());  // the hub's greeting alone
  EXPECT_EQ(hub_process, static_cast<pid_t>(com::CLng(com::call(hub, "ProcessId"))));
  // The most the hub's memory ever held, in kB.
  std::ifstream status("/proc/" + std::to_string(hub_process) + "/status");
  std::string line;
  long peak_kb = -1;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) peak_kb = std::stol(line.substr(6));
  }
  ASSERT_GE(peak_kb, 0);
  EXPECT_LT(peak_kb, 512 * 1024);
}

TEST_F(RemoteThreads, TheMultithreadedClassTakesConcurrentCallsAndItsWorkerFiresToAnotherProcess) {
  std::thread client([] {
    com::ApartmentScope apartment(com::ApartmentKind::multi);
    Variant server = com::CreateObject(mta_test);
    bool met[2] = {false, false};
    std::thread first([&] { met[0] = com::CBool(com::call(server, "Meet", 2)); });
    std::thread second([&] { met[1] = com::CBool(com::call(server, "Meet", 2)); });
    first.join();
    second.join();
    EXPECT_TRUE(met[0]);
    EXPECT_TRUE(met[1]);
    com::Ptr<RecordingSink> first_sink = com::make<RecordingSink>("M");
    com::Ptr<RecordingSink> second_sink = com::make<RecordingSink>("N");
    com::call(server, "Advise", Variant(first_sink->dispatch()));
    com::call(server, "Advise", Variant(second_sink->dispatch()));
    com::call(server, "FireFromWorker", "one");
    com::call(server, "FireFromWorker", "two");
    EXPECT_EQ("one;two;", first_sink->get_Log());
    EXPECT_EQ("one;two;", second_sink->get_Log());
  });
  client.join();
}

// Calls marshalled to a waiting thread arrive at any moment of its wait; none is left waiting
// for a wake-up that the wait took before it looked at the queue.
TEST_F(RemoteThreads, EveryCallMarshalledToAWaitingThreadIsServed) {
  com::Ptr<ThreadProbe> probe = com::make<ThreadProbe>();
  Variant for_worker = com::marshal_to_thread(probe->dispatch());
  constexpr int calls = 2000;
  std::thread worker([&] {
    com::ApartmentScope apartment(com::ApartmentKind::multi);
    for (int i = 0; i < calls; ++i) com::call(for_worker, "Event", "e");
  });
  com::run_until([&] { return probe->log.size() == static_cast<size_t>(calls) * 2; });
  worker.join();
  EXPECT_EQ(std::this_thread::get_id(), probe->thread);
}

// A UI loop watches the apartment's descriptor and has it serve what arrived.
TEST_F(RemoteThreads, PostedWorkRunsInOrderFromAnOutsideLoop) {
  std::vector<int> order;
  com::post([&] { order.push_back(1); });
  com::post([&] { order.push_back(2); });
  for (int turn = 0; turn < 100 && order.size() < 2; ++turn) {
    pollfd ready{com::apartment_fd(), POLLIN, 0};
    ::poll(&ready, 1, 100);
    com::dispatch_ready();
  }
  EXPECT_EQ((std::vector<int>{1, 2}), order);
}

// Run as root, a child turned nobody reaches a socket in a directory anyone may enter: the peer
// check alone refuses it, before the layer answers anything.
TEST_F(RemoteThreads, APeerOfAnotherUserIsRefusedByThePeerCheck) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to start a child as another user";
  char dir[] = "/tmp/qvcom-peer-XXXXXX";
  ASSERT_NE(nullptr, ::mkdtemp(dir));
  ::chmod(dir, 0777);
  std::string path = std::string(dir) + "/peer.sock";
  com::remote::Fd listener = com::remote::listen_at(path);
  ASSERT_TRUE(listener);
  ::chmod(path.c_str(), 0777);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only system calls here: the child of a threaded process.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) ::_exit(3);
    const unsigned char hello[] = {7, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0};
    // The greeting may meet a connection already refused.
    [[maybe_unused]] ssize_t sent = ::send(fd, hello, sizeof(hello), MSG_NOSIGNAL);
    // Refused unanswered: the connection ends (or is reset, the greeting unread) with no byte.
    char byte;
    ::_exit(::read(fd, &byte, 1) <= 0 ? 0 : 5);
  }
  pollfd ready{listener.get(), POLLIN, 0};
  ASSERT_EQ(1, ::poll(&ready, 1, 5000));
  com::remote::Fd peer = com::remote::accept_from(listener.get());
  ASSERT_TRUE(peer);
  EXPECT_EQ(nullptr, com::remote::Connection::open(std::move(peer), com::remote::Connection::Side::served));
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  std::filesystem::remove_all(dir);
}

}  // namespace
