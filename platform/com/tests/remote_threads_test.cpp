#include <sys/socket.h>

#include <atomic>
#include <thread>

#include "com/apartment.h"
#include "com/basic.h"
#include "com/late_binding.h"
#include "error_expect.h"
#include "remote_fixture.h"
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

}  // namespace
