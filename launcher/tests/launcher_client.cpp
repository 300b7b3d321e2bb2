#include "launcher_client.h"

#include <poll.h>
#include <signal.h>

#include <fstream>
#include <thread>

#include "com/apartment.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/events.h"
#include "test_processes.h"

namespace launcher::testing {

// One object answers for all three interfaces. A reference is added only when the interface is
// known, so a refusal leaves the count alone.
com::IUnknown *ExitSink::QueryInterface(const com::Guid &wanted) {
  if (wanted != com::IUnknown::iid && wanted != com::IDispatch::iid && wanted != qv::ILauncherEvents::iid) {
    return nullptr;
  }
  AddRef();
  return this;
}

uint32_t ExitSink::AddRef() { return ++count_; }

// The new count is kept in a local, because the member is gone after the delete.
uint32_t ExitSink::Release() {
  uint32_t left = --count_;
  if (left == 0) delete this;
  return left;
}

com::DispId ExitSink::GetIDOfName(std::string_view) { com::raise(com::err::no_member); }

// Only id 1 with exactly three arguments is recorded, in the order id, program, arguments; other
// calls are ignored and answered with an empty value.
com::Variant ExitSink::Invoke(com::DispId id, uint16_t, std::span<com::Variant> args) {
  if (id == 1 && args.size() == 3) {
    std::lock_guard lock(mutex_);
    exits_.push_back(
        {com::CLng(args[0].deref()), com::CStr(args[1].deref()), com::CStr(args[2].deref()), Clock::now()});
  }
  return com::Variant();
}

// Returns a copy, so a caller can walk through it while further events arrive.
std::vector<Exit> ExitSink::exits() const {
  std::lock_guard lock(mutex_);
  return exits_;
}

LauncherTest::LauncherTest() {
  if (const char *qorv = std::getenv("QORV")) saved_qorv_ = qorv;
  ::setenv("QORV", sample_.install().c_str(), 1);
}

LauncherTest::~LauncherTest() {
  // A QORV that was set but empty is put back as empty; only one that was unset is removed.
  if (saved_qorv_) {
    ::setenv("QORV", saved_qorv_->c_str(), 1);
  } else {
    ::unsetenv("QORV");
  }
}

Client LauncherTest::client() {
  com::Variant made = com::CreateObject(qv::launcher_progid);
  Client c{com::query<qv::ILauncher>(made.object()), com::Ptr<ExitSink>(new ExitSink)};
  // The sink is connected before the caller gets the object, so no launch can end unheard.
  com::advise(made, qv::ILauncherEvents::iid, com::Variant(com::Ptr<com::IDispatch>(c.sink.get())));
  return c;
}

namespace {

// Serves what reaches this thread until done() or the deadline.
bool serve_until(const std::function<bool()> &done, Clock::time_point deadline) {
  // The condition is tested before the deadline, so one that already holds succeeds even when time
  // is up.
  while (!done()) {
    if (Clock::now() > deadline) return false;
    // The wait is cut at 20 ms, so the condition and the deadline are looked at even when no call
    // comes.
    pollfd ready{com::apartment_fd(), POLLIN, 0};
    ::poll(&ready, 1, 20);
    com::dispatch_ready();
  }
  return true;
}

}  // namespace

bool LauncherTest::exits(const Client &c, size_t n) {
  return serve_until([&] { return c.sink->exits().size() >= n; }, Clock::now() + std::chrono::seconds(10));
}

void LauncherTest::serve_for(std::chrono::milliseconds time) {
  serve_until([] { return false; }, Clock::now() + time);
}

std::vector<Call> LauncherTest::calls(const std::string &installation, const std::string &program) {
  std::vector<Call> out;
  std::ifstream in(installation + "/bin/" + program + ".calls");
  for (std::string line; std::getline(in, line);) {
    if (line == "call") {
      out.emplace_back();
    } else if (out.empty()) {
      continue;
    } else if (line.rfind("arg ", 0) == 0) {
      out.back().argv.push_back(line.substr(4));
    } else if (line.rfind("env ", 0) == 0) {
      // For "env LIB=a=b" the first equals sign is at 7: the name is the 3 characters from 4,
      // "LIB", and the value is "a=b".
      size_t equals = line.find('=');
      out.back().env[line.substr(4, equals - 4)] = line.substr(equals + 1);
    } else if (line.rfind("exit ", 0) == 0) {
      // Records of programs running at once interleave; an end belongs to the first open call.
      for (Call &call : out) {
        if (!call.exit) {
          call.exit = std::stoi(line.substr(5));
          break;
        }
      }
    }
  }
  return out;
}

void LauncherTest::steer(const std::string &program, const std::string &lines) const {
  std::ofstream(sample_.bin(program) + ".steer") << lines;
}

pid_t LauncherTest::server_process() const {
  return cdbserver::testing::process_of("QVUtilityLauncher", environment_.runtime_dir());
}

bool LauncherTest::ends(pid_t process) {
  // Signal 0 only asks whether the process exists, here for up to 10 s. The caller must rule out
  // 0, which would address the test's own process group.
  for (int i = 0; i < 1000; ++i) {
    if (::kill(process, 0) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace launcher::testing
