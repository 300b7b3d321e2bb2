// A client of the launcher in its own process: a Launcher created by its ProgID with this test's
// sink of ILauncherEvents, on a temporary copy of the sample installation whose bin/ holds the
// stand-ins, named by QORV for the launcher that the test starts.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "com/testing/com_environment.h"
#include "interfaces/launcher.h"
#include "tools/testing/sample_install.h"

namespace launcher::testing {

using Clock = std::chrono::steady_clock;

struct Exit {
  int32_t id;
  std::string program, arguments;
  Clock::time_point at;
};

// The client's own sink: every ProgramExited it receives, in order.
class ExitSink final : public com::IDispatch {
 public:
  com::IUnknown *QueryInterface(const com::Guid &wanted) override;
  uint32_t AddRef() override;
  uint32_t Release() override;
  com::DispId GetIDOfName(std::string_view) override;
  com::Variant Invoke(com::DispId id, uint16_t kind, std::span<com::Variant> args) override;
  std::vector<Exit> exits() const;

 private:
  std::atomic<uint32_t> count_{0};
  mutable std::mutex mutex_;
  std::vector<Exit> exits_;
};

struct Client {
  com::Ptr<qv::ILauncher> launcher;
  com::Ptr<ExitSink> sink;
};

// One call of a stand-in, from its .calls file.
struct Call {
  std::vector<std::string> argv;
  std::map<std::string, std::string> env;
  std::optional<int> exit;  // set once the program recorded its end
};

class LauncherTest : public com::testing::ComTest {
 public:
  LauncherTest();
  ~LauncherTest() override;

  // A new Launcher object with its own sink; the first one starts the server.
  Client client();
  // Serves this thread's calls until the sink has n events or 10 s have passed.
  static bool exits(const Client &c, size_t n);
  // Serves this thread's calls for a while, for events that must not come.
  static void serve_for(std::chrono::milliseconds time);

  // The calls that the stand-in program of the installation recorded.
  static std::vector<Call> calls(const std::string &installation, const std::string &program);
  std::vector<Call> calls(const std::string &program) const { return calls(sample_.install(), program); }
  // Leaves steering lines for the stand-in (sleep <ms>, signal, exit <n>).
  void steer(const std::string &program, const std::string &lines) const;
  // The launcher's process, 0 when none runs.
  pid_t server_process() const;
  static bool ends(pid_t process);

  SampleInstall sample_;

 private:
  std::optional<std::string> saved_qorv_;
};

}  // namespace launcher::testing
