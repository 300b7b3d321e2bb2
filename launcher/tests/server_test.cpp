// The launcher as its own process, created by its ProgID through the automation layer, with
// QORV naming a temporary installation whose Bin holds a probe program: each call of the probe
// appends its argument vector and QORV to <installation>/calls, obeys "sleep <seconds>" and
// "signal" as its first arguments, and appends "exit" when it ends normally.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <set>
#include <thread>

#include "com/apartment.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/events.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "interfaces/launcher.h"
#include "settings/settings.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using com::Variant;

struct Exit {
  int32_t id;
  std::string program, arguments;
  Clock::time_point at;
};

// The client's own sink of ILauncherEvents.
class ExitSink final : public com::IDispatch {
 public:
  com::IUnknown *QueryInterface(const com::Guid &wanted) override {
    if (wanted != com::IUnknown::iid && wanted != com::IDispatch::iid && wanted != qv::ILauncherEvents::iid) {
      return nullptr;
    }
    AddRef();
    return this;
  }
  uint32_t AddRef() override { return ++count_; }
  uint32_t Release() override {
    uint32_t left = --count_;
    if (left == 0) delete this;
    return left;
  }
  com::DispId GetIDOfName(std::string_view) override { com::raise(com::err::no_member); }
  Variant Invoke(com::DispId id, uint16_t, std::span<Variant> args) override {
    if (id == 1 && args.size() == 3) {
      std::lock_guard lock(mutex_);
      exits_.push_back({com::CLng(args[0].deref()), com::CStr(args[1].deref()), com::CStr(args[2].deref()),
                        Clock::now()});
    }
    return Variant();
  }
  std::vector<Exit> exits() const {
    std::lock_guard lock(mutex_);
    return exits_;
  }

 private:
  std::atomic<uint32_t> count_{0};
  mutable std::mutex mutex_;
  std::vector<Exit> exits_;
};

const char probe_script[] = R"(#!/bin/sh
calls="$(dirname "$0")/../calls"
{ printf 'call'; for a in "$0" "$@"; do printf ' [%s]' "$a"; done; printf ' QORV=%s\n' "$QORV"; } >> "$calls"
case "$1" in
  sleep) sleep "$2" ;;
  signal) kill -KILL $$ ;;
esac
echo exit >> "$calls"
)";

class LauncherServer : public com::testing::ComTest {
 protected:
  void SetUp() override {
    installation_ = make_installation("inst");
    saved_qorv_ = std::getenv("QORV") ? std::optional<std::string>(std::getenv("QORV")) : std::nullopt;
    ::setenv("QORV", installation_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_qorv_) ::setenv("QORV", saved_qorv_->c_str(), 1); else ::unsetenv("QORV");
  }

  std::string make_installation(const std::string &name) {
    fs::path root = fs::path(environment_.runtime_dir()) / name;
    fs::create_directories(root / "Bin");
    for (const char *program : {"probe", "tabrun"}) {
      std::ofstream(root / "Bin" / program) << probe_script;
      fs::permissions(root / "Bin" / program, fs::perms::owner_all);
    }
    std::ofstream(root / "Bin/~QVRBldCT.bat") << "@rem\r\n";
    return root.string();
  }
  static std::string calls(const std::string &installation) {
    std::ifstream in(installation + "/calls");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  struct Client {
    com::Ptr<qv::ILauncher> launcher;
    com::Ptr<ExitSink> sink;
  };
  Client client() {
    Variant made = com::CreateObject(qv::launcher_progid);
    Client c{com::query<qv::ILauncher>(made.object()), com::Ptr<ExitSink>(new ExitSink)};
    com::advise(made, qv::ILauncherEvents::iid, Variant(com::Ptr<com::IDispatch>(c.sink.get())));
    return c;
  }
  // Serves calls until the sink has n events or 10 s have passed.
  static bool exits(const Client &c, size_t n) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    com::run_until([&] { return c.sink->exits().size() >= n || Clock::now() > deadline; });
    return c.sink->exits().size() >= n;
  }
  // Serves calls for a while, for events that must not come.
  static void serve_for(std::chrono::milliseconds time) {
    auto deadline = Clock::now() + time;
    com::run_until([&] { return Clock::now() > deadline; });
  }

  std::string installation_;
  std::optional<std::string> saved_qorv_;
};

TEST_F(LauncherServer, LaunchProgramExRunsTheStarterWithCaptionAndNameAndReportsItsThread) {
  Client c = client();
  int32_t id = 0;
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgramEx("TblForge", "~QVRBldCT.bat", "", id));
  EXPECT_NE(0, id);
  ASSERT_TRUE(exits(c, 1));
  serve_for(std::chrono::milliseconds(200));
  std::vector<Exit> got = c.sink->exits();
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(id, got[0].id);
  EXPECT_EQ("tabrun.exe", got[0].program);
  EXPECT_EQ("TblForge ~QVRBldCT.bat", got[0].arguments);
  EXPECT_EQ("call [" + installation_ + "/Bin/tabrun] [TblForge] [~QVRBldCT.bat] QORV=" + installation_ + "\nexit\n",
            calls(installation_));
}

TEST_F(LauncherServer, ACaptionWithBlanksStaysOneArgumentAndTheArgumentsAreSplitByTheWindowsRules) {
  Client c = client();
  int32_t id = 0;
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgramEx("Tbl Forge", "probe", "-a \"x y\" z", id));
  ASSERT_TRUE(exits(c, 1));
  EXPECT_EQ("Tbl Forge probe -a \"x y\" z", c.sink->exits()[0].arguments);
  EXPECT_EQ("call [" + installation_ + "/Bin/tabrun] [Tbl Forge] [probe] [-a] [x y] [z] QORV=" + installation_ +
                "\nexit\n",
            calls(installation_));
}

TEST_F(LauncherServer, LaunchProgramReportsIdZeroAndLaunchProgramWaitReturnsAfterTheEvent) {
  Client c = client();
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgram("probe", "-Ax"));
  ASSERT_TRUE(exits(c, 1));
  EXPECT_EQ(0, c.sink->exits()[0].id);
  EXPECT_EQ("probe", c.sink->exits()[0].program);
  EXPECT_EQ("-Ax", c.sink->exits()[0].arguments);

  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgramWait("probe", "sleep 0.3"));
  // The event was fired before the method answered, so it has been served already.
  EXPECT_EQ(2u, c.sink->exits().size());
  EXPECT_NE(std::string::npos, calls(installation_).find("[sleep] [0.3] QORV=" + installation_ + "\nexit\n"));
}

TEST_F(LauncherServer, AProgramOfOnePointTwoSecondsIsSeenEndedAtTheFourthLook) {
  Client c = client();
  auto start = Clock::now();
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgram("probe", "sleep 1.2"));
  ASSERT_TRUE(exits(c, 1));
  double seconds = std::chrono::duration<double>(c.sink->exits()[0].at - start).count();
  std::printf("start to event: %.3f s\n", seconds);
  EXPECT_GE(seconds, 1.9);
  EXPECT_LE(seconds, 2.6);
}

TEST_F(LauncherServer, NamesOutsideBinStartNothing) {
  Client c = client();
  fs::create_directories(installation_ + "/Bin/Sub");
  for (const std::string name : {"nosuch", "..\\bin\\tabrun", "../tabrun", "/bin/sh", "sub/x", ""}) {
    int32_t id = 0;
    EXPECT_EQ(com::S_FALSE, c.launcher->LaunchProgram(name, "")) << name;
    EXPECT_EQ(com::S_FALSE, c.launcher->LaunchProgramWait(name, "")) << name;
    EXPECT_EQ(com::S_FALSE, c.launcher->LaunchProgramEx("T", name, "", id)) << name;
    EXPECT_EQ(2, c.launcher->IsProgramExisting(name)) << name;
  }
  EXPECT_EQ(0, c.launcher->IsProgramExisting("tabrun.exe"));
  EXPECT_EQ(0, c.launcher->IsProgramExisting("TABRUN"));
  serve_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(c.sink->exits().empty());
  EXPECT_EQ("", calls(installation_));
}

TEST_F(LauncherServer, ADirectoryNamedLikeTheProgramEndsAtOnce) {
  Client c = client();
  fs::create_directories(installation_ + "/Bin/Sub");
  auto start = Clock::now();
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgram("sub", "-v"));
  ASSERT_TRUE(exits(c, 1));
  EXPECT_LT(c.sink->exits()[0].at - start, std::chrono::milliseconds(400));
}

TEST_F(LauncherServer, LinesOverTheLimitAreRefusedNotCut) {
  Client c = client();
  // The line: the installation, "\Bin\", the program, a blank and the arguments.
  size_t fixed = installation_.size() + 5 + 5 + 1;
  ASSERT_LT(fixed, 200u);
  std::string fitting(260 - fixed, 'x');
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgram("probe", fitting));
  ASSERT_TRUE(exits(c, 1));
  EXPECT_EQ(com::S_FALSE, c.launcher->LaunchProgram("probe", fitting + "x"));
  EXPECT_EQ(com::S_FALSE, c.launcher->LaunchProgram("probe", std::string(260, 'x')));
  int32_t id = 0;
  EXPECT_EQ(com::S_FALSE, c.launcher->LaunchProgramEx("T", "probe", std::string(260, 'x'), id));
  serve_for(std::chrono::milliseconds(600));
  EXPECT_EQ(1u, c.sink->exits().size());
}

TEST_F(LauncherServer, SetCurQorvChangesTheInstallationAndTheEnvironmentOfLaterPrograms) {
  Client c = client();
  std::string other = make_installation("Other");
  EXPECT_EQ(com::S_OK, c.launcher->SetCurQORV(""));
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgramWait("probe", "one"));
  // Given in another case and with a trailing separator, it is used in its normal form.
  std::string given = fs::path(environment_.runtime_dir()).string() + "/OTHER/";
  EXPECT_EQ(com::S_OK, c.launcher->SetCurQORV(given));
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgramWait("probe", "two"));
  EXPECT_EQ("call [" + installation_ + "/Bin/probe] [one] QORV=" + installation_ + "\nexit\n", calls(installation_));
  EXPECT_EQ("call [" + other + "/Bin/probe] [two] QORV=" + other + "\nexit\n", calls(other));
  // A missing directory is kept as given: nothing can be started from it.
  EXPECT_EQ(com::S_OK, c.launcher->SetCurQORV("/nowhere/inst"));
  EXPECT_EQ(2, c.launcher->IsProgramExisting("probe"));
}

TEST_F(LauncherServer, LaunchesOfSeveralObjectsAndThreadsEachReportOnceWithTheirOwnTexts) {
  std::string other = make_installation("other");
  Client clients[3] = {client(), client(), client()};
  Client switcher = client();
  std::atomic<bool> done{false};
  std::thread switching([&] {
    com::ApartmentScope apartment(com::ApartmentKind::multi);
    for (int i = 0; !done; ++i) {
      switcher.launcher->SetCurQORV(i % 2 ? other : installation_);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  });
  std::vector<std::thread> launching;
  std::atomic<int> started{0};
  for (int t = 0; t < 3; ++t) {
    launching.emplace_back([&, t] {
      com::ApartmentScope apartment(com::ApartmentKind::multi);
      for (int i = t; i < 20; i += 3) {
        int32_t id = 0;
        if (clients[t].launcher->LaunchProgramEx("C" + std::to_string(i), "probe", "n" + std::to_string(i), id) ==
            com::S_OK) {
          ++started;
        }
      }
    });
  }
  for (std::thread &thread : launching) thread.join();
  EXPECT_EQ(20, started.load());
  const size_t expected[] = {7, 7, 6};
  for (int t = 0; t < 3; ++t) ASSERT_TRUE(exits(clients[t], expected[t]));
  done = true;
  switching.join();
  serve_for(std::chrono::milliseconds(600));
  std::set<int32_t> ids;
  std::set<std::string> texts;
  for (const Client &c : clients) {
    for (const Exit &e : c.sink->exits()) {
      ids.insert(e.id);
      texts.insert(e.arguments);
    }
  }
  EXPECT_EQ(20u, ids.size());
  EXPECT_EQ(20u, texts.size());
  // Each object starts from its own installation; the environment is the server's, and each
  // program saw one whole QORV of the two.
  size_t lines = 0;
  std::istringstream in(calls(installation_));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("call [", 0) != 0) continue;
    ++lines;
    std::string qorv = line.substr(line.find(" QORV=") + 6);
    EXPECT_TRUE(qorv == installation_ || qorv == other) << line;
  }
  EXPECT_EQ(20u, lines);
}

}  // namespace
