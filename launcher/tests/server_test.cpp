// The launcher as its own process, created by its ProgID, starting the stand-ins of a temporary
// installation and reporting their ends to the client's sink.
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "com/apartment.h"
#include "com/error.h"
#include "error_expect.h"
#include "launcher_client.h"

namespace {

namespace fs = std::filesystem;
using namespace launcher::testing;
using Strings = std::vector<std::string>;

using LauncherServer = LauncherTest;

TEST_F(LauncherServer, LaunchProgramExRunsTheStarterWithCaptionAndNameAndReportsItsThread) {
  // The program has to be present in bin, since a name not found there is answered with S_FALSE
  // and starts nothing.
  std::ofstream(sample_.bin("~QVRBldCT.bat"), std::ios::binary) << "@rem\r\n";
  Client c = client();
  int32_t id = 0;
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgramEx("TblForge", "~QVRBldCT.bat", "", id));
  EXPECT_NE(0, id);
  ASSERT_TRUE(exits(c, 1));
  // One event has arrived already; serving for another 200 ms gives a second, unwanted one the
  // chance to show in the count.
  serve_for(std::chrono::milliseconds(200));
  std::vector<Exit> got = c.sink->exits();
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ(id, got[0].id);
  // The event names the starter, not the batch file. Its text is caption, blank, name, and the
  // empty arguments add no trailing blank.
  EXPECT_EQ("tabrun.exe", got[0].program);
  EXPECT_EQ("TblForge ~QVRBldCT.bat", got[0].arguments);
  std::vector<Call> tabrun = calls("tabrun");
  ASSERT_EQ(1u, tabrun.size());
  EXPECT_EQ((Strings{sample_.bin("tabrun"), "TblForge", "~QVRBldCT.bat"}), tabrun[0].argv);
  EXPECT_EQ(sample_.install(), tabrun[0].env["QORV"]);
  EXPECT_EQ(0, tabrun[0].exit);
}

TEST_F(LauncherServer, ACaptionWithBlanksStaysOneArgumentAndTheArgumentsAreSplitByTheWindowsRules) {
  Client c = client();
  int32_t id = 0;
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgramEx("Io Boot", "ioboot", "-a \"x y\" z", id));
  ASSERT_TRUE(exits(c, 1));
  // The event carries the plain line: the quotes around x y are kept, and the caption has none.
  // How the line was split can be seen only in the argv checks that follow.
  EXPECT_EQ("Io Boot ioboot -a \"x y\" z", c.sink->exits()[0].arguments);
  ASSERT_EQ(1u, calls("tabrun").size());
  EXPECT_EQ((Strings{sample_.bin("tabrun"), "Io Boot", "ioboot", "-a", "x y", "z"}), calls("tabrun")[0].argv);
  ASSERT_EQ(1u, calls("ioboot").size());
  // The starter passes on what follows caption and name, so ioboot gets three arguments, with "x
  // y" still in one piece.
  EXPECT_EQ((Strings{sample_.bin("ioboot"), "-a", "x y", "z"}), calls("ioboot")[0].argv);
}

TEST_F(LauncherServer, LaunchProgramReportsIdZeroAndLaunchProgramWaitReturnsAfterTheEvent) {
  Client c = client();
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgram("ioboot", "-Ax"));
  ASSERT_TRUE(exits(c, 1));
  serve_for(std::chrono::milliseconds(200));
  ASSERT_EQ(1u, c.sink->exits().size());
  // LaunchProgram has no id to hand back, so its event carries 0, and the program is named as the
  // caller wrote it, without an extension.
  EXPECT_EQ(0, c.sink->exits()[0].id);
  EXPECT_EQ("ioboot", c.sink->exits()[0].program);
  EXPECT_EQ("-Ax", c.sink->exits()[0].arguments);
  EXPECT_EQ((Strings{sample_.bin("ioboot"), "-Ax"}), calls("ioboot")[0].argv);

  // A run of 300 ms makes an early return visible: the second event would then be missing when the
  // method answers.
  steer("ioboot", "sleep 300\n");
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgramWait("IOBOOT.EXE", "second"));
  // The event was fired to this sink, and served by this thread, before the method answered.
  ASSERT_EQ(2u, c.sink->exits().size());
  EXPECT_EQ("second", c.sink->exits()[1].arguments);
  ASSERT_EQ(2u, calls("ioboot").size());
  EXPECT_EQ(0, calls("ioboot")[1].exit);
}

TEST_F(LauncherServer, AProgramOfOnePointTwoSecondsIsSeenEndedAtTheFourthLook) {
  Client c = client();
  steer("ioboot", "sleep 1200\n");
  auto start = Clock::now();
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgram("ioboot", ""));
  ASSERT_TRUE(exits(c, 1));
  double seconds = std::chrono::duration<double>(c.sink->exits()[0].at - start).count();
  std::printf("start to event: %.3f s\n", seconds);
  // The end is noticed at a look, not when it happens: a program of 1.2 s must not be reported
  // before 1.9 s. The time counts from before the call, so the upper bound leaves room for the
  // start itself.
  EXPECT_GE(seconds, 1.9);
  EXPECT_LE(seconds, 2.6);
}

TEST_F(LauncherServer, NamesOutsideBinStartNothing) {
  Client c = client();
  fs::create_directories(sample_.install() + "/bin/Sub");
  // Some of these would reach a real file if their path were followed: "..\bin\tabrun" leads back
  // to the starter in bin. They must be refused for the path they contain, even though the target
  // exists.
  for (const std::string name : {"nosuch", "..\\bin\\tabrun", "../tabrun", "/bin/sh", "sub/x", ""}) {
    int32_t id = 0;
    EXPECT_EQ(com::S_FALSE, c.launcher->LaunchProgram(name, "")) << name;
    EXPECT_EQ(com::S_FALSE, c.launcher->LaunchProgramWait(name, "")) << name;
    EXPECT_EQ(com::S_FALSE, c.launcher->LaunchProgramEx("T", name, "", id)) << name;
    // 2 is the answer for a program that is not found, 0 for one that is.
    EXPECT_EQ(2, c.launcher->IsProgramExisting(name)) << name;
  }
  // The counterpart to the refused names: a bare name is found with its extension or in another
  // case.
  EXPECT_EQ(0, c.launcher->IsProgramExisting("tabrun.exe"));
  EXPECT_EQ(0, c.launcher->IsProgramExisting("TABRUN"));
  // Leaves time for an event that should not come. That tabrun has no calls also shows that
  // LaunchProgramEx looks for the program before it runs the starter.
  serve_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(c.sink->exits().empty());
  EXPECT_TRUE(calls("tabrun").empty());
}

TEST_F(LauncherServer, ADirectoryNamedLikeTheProgramEndsAtOnce) {
  Client c = client();
  fs::create_directories(sample_.install() + "/bin/Sub");
  auto start = Clock::now();
  // The name matches the directory Sub without regard to case and passes as existing, so the
  // launch is accepted and an end is reported although no program ran.
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgram("sub", "-v"));
  ASSERT_TRUE(exits(c, 1));
  EXPECT_LT(c.sink->exits()[0].at - start, std::chrono::milliseconds(400));
}

TEST_F(LauncherServer, LinesOverTheLimitAreRefusedNotCut) {
  Client c = client();
  // The line: the installation, "\Bin\", the program, a blank and the arguments.
  const size_t fixed = sample_.install().size() + 5 + 6 + 1;
  // Keeps the unsigned subtraction below from wrapping and leaves more than 60 characters for the
  // arguments.
  ASSERT_LT(fixed, 200u);
  const std::string fitting(260 - fixed, 'x');
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgram("ioboot", fitting));
  ASSERT_TRUE(exits(c, 1));
  EXPECT_EQ((Strings{sample_.bin("ioboot"), fitting}), calls("ioboot")[0].argv);
  // One character more makes 261, which is refused.
  EXPECT_EQ(com::S_FALSE, c.launcher->LaunchProgram("ioboot", fitting + "x"));
  EXPECT_EQ(com::S_FALSE, c.launcher->LaunchProgram("ioboot", std::string(260, 'x')));
  int32_t id = 0;
  EXPECT_EQ(com::S_FALSE, c.launcher->LaunchProgramEx("T", "ioboot", std::string(260, 'x'), id));
  // After the refused calls, the one event and the one run must still be those of the fitting
  // line.
  serve_for(std::chrono::milliseconds(600));
  EXPECT_EQ(1u, c.sink->exits().size());
  EXPECT_EQ(1u, calls("ioboot").size());
}

TEST_F(LauncherServer, SetCurQorvChangesTheInstallationAndTheEnvironmentOfLaterPrograms) {
  SampleInstall other;
  Client c = client();
  // An empty text changes nothing: the next program still starts from the sample installation and
  // sees it as QORV.
  EXPECT_EQ(com::S_OK, c.launcher->SetCurQORV(""));
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgramWait("ioboot", "one"));
  ASSERT_EQ(1u, calls("ioboot").size());
  EXPECT_EQ(sample_.install(), calls("ioboot")[0].env["QORV"]);
  // Given in another case, with a doubled and a trailing separator, it is used in its normal form.
  fs::rename(other.install(), other.dir() / "Inst");
  const std::string normal = other.dir() / "Inst";
  EXPECT_EQ(com::S_OK, c.launcher->SetCurQORV(other.dir() / "/INST/"));
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgramWait("ioboot", "two"));
  std::vector<Call> there = calls(normal, "ioboot");
  ASSERT_EQ(1u, there.size());
  EXPECT_EQ((Strings{normal + "/bin/ioboot", "two"}), there[0].argv);
  EXPECT_EQ(normal, there[0].env["QORV"]);
  // A missing directory is kept as given: nothing can be started from it.
  EXPECT_EQ(com::S_OK, c.launcher->SetCurQORV("/nowhere/inst"));
  EXPECT_EQ(2, c.launcher->IsProgramExisting("ioboot"));
  // The list of the first installation still holds just the run "one"; asking whether a program
  // exists starts nothing.
  EXPECT_EQ(1u, calls("ioboot").size());
}

TEST_F(LauncherServer, LaunchesOfSeveralObjectsAndThreadsEachReportOnceWithTheirOwnTexts) {
  SampleInstall other;
  // Each client thread makes its own object in the multithreaded apartment, whose pool serves
  // the events meanwhile.
  std::atomic<bool> done{false};
  // Changes the server's QORV about every 3 ms while the other threads launch, even turns to the
  // sample installation and odd ones to the other, so that launches meet a change in progress.
  std::thread switching([&] {
    com::ApartmentScope apartment(com::ApartmentKind::multi);
    Client switcher = client();
    for (int i = 0; !done; ++i) {
      switcher.launcher->SetCurQORV(i % 2 ? other.install() : sample_.install());
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  });
  std::mutex mutex;
  std::vector<Exit> all;
  std::atomic<int> started{0};
  std::vector<std::thread> launching;
  for (int t = 0; t < 3; ++t) {
    // The thread number is captured by value because the loop goes on changing it; the rest is
    // shared by reference and outlives the threads, which are joined below.
    launching.emplace_back([&, t] {
      com::ApartmentScope apartment(com::ApartmentKind::multi);
      Client c = client();
      size_t mine = 0;
      // The threads share out the numbers 0 to 19 in steps of three: 7, 7 and 6 launches, 20 in
      // all. The count goes up with each attempt, accepted or not.
      for (int i = t; i < 20; i += 3, ++mine) {
        int32_t id = 0;
        if (c.launcher->LaunchProgramEx("C" + std::to_string(i), "ioboot", "n" + std::to_string(i), id) == com::S_OK) {
          ++started;
        }
      }
      // Waits up to 10 s (1000 times 10 ms) for this object's own events; the pause after it lets
      // a repeated event arrive before the list is read.
      for (int wait = 0; wait < 1000 && c.sink->exits().size() < mine; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      std::lock_guard lock(mutex);
      for (const Exit &e : c.sink->exits()) all.push_back(e);
    });
  }
  for (std::thread &thread : launching) thread.join();
  // Set only after the launching threads have ended, so the switching goes on through all
  // launches.
  done = true;
  switching.join();
  EXPECT_EQ(20, started.load());
  EXPECT_EQ(20u, all.size());
  std::set<int32_t> ids;
  std::set<std::string> texts;
  for (const Exit &e : all) {
    ids.insert(e.id);
    texts.insert(e.arguments);
  }
  // 20 different ids from three objects show that ids do not repeat across objects; 20 different
  // texts show that no event carried another launch's arguments.
  EXPECT_EQ(20u, ids.size());
  EXPECT_EQ(20u, texts.size());
  // Each object starts from the installation it took when it was made (the server's QORV, which
  // the switching object keeps changing), while the environment is the server's: each program
  // saw one whole QORV of the two.
  std::vector<Call> started_calls = calls("ioboot");
  // Which of the two installations a program ran from depends on timing, so the runs of both are
  // added up.
  for (Call &call : calls(other.install(), "ioboot")) started_calls.push_back(std::move(call));
  EXPECT_EQ(20u, started_calls.size());
  for (const Call &call : started_calls) {
    const std::string &qorv = call.env.at("QORV");
    EXPECT_TRUE(qorv == sample_.install() || qorv == other.install()) << qorv;
  }
}

TEST_F(LauncherServer, AProgramEndedByASignalHasEnded) {
  Client c = client();
  steer("ioboot", "signal\n");
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgram("ioboot", ""));
  ASSERT_TRUE(exits(c, 1));
  // A death by signal must be reported once, like a normal end; the extra time would bring out a
  // second event.
  serve_for(std::chrono::milliseconds(600));
  EXPECT_EQ(1u, c.sink->exits().size());
  ASSERT_EQ(1u, calls("ioboot").size());
  EXPECT_FALSE(calls("ioboot")[0].exit);
}

// Starts a program that runs for a second; answers the launcher's process once the program runs.
pid_t start_long_launch(LauncherServer &test, const Client &c) {
  test.steer("ioboot", "sleep 1000\n");
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgram("ioboot", "long"));
  for (int wait = 0; wait < 500 && test.calls("ioboot").empty(); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return test.server_process();
}

TEST_F(LauncherServer, AKilledLauncherLeavesItsProgramRunningAndANewOneStarts) {
  Client c = client();
  const pid_t server = start_long_launch(*this, c);
  ASSERT_NE(0, server);
  ::kill(server, SIGKILL);
  // The call below must meet a server that is really gone, not one still dying.
  ASSERT_TRUE(ends(server));
  auto before = Clock::now();
  EXPECT_COM_ERROR(462, c.launcher->IsProgramExisting("ioboot"));
  // The failure has to come at once, not after a time-out.
  EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(500));
  // Longer than the program's one second, so it can finish. Its exit code 0 shows it survived the
  // launcher, and no event comes because the process that would have fired it is dead.
  serve_for(std::chrono::milliseconds(1800));
  ASSERT_EQ(1u, calls("ioboot").size());
  EXPECT_EQ(0, calls("ioboot")[0].exit);
  EXPECT_TRUE(c.sink->exits().empty());

  std::remove((sample_.bin("ioboot") + ".steer").c_str());
  Client again = client();
  EXPECT_EQ(com::S_OK, again.launcher->LaunchProgramWait("ioboot", "again"));
  EXPECT_EQ(1u, again.sink->exits().size());
  EXPECT_NE(server, server_process());
}

TEST_F(LauncherServer, ALaunchKeepsTheServerUntilItsEventHasBeenFired) {
  Client c = client();
  const pid_t server = start_long_launch(*this, c);
  ASSERT_NE(0, server);
  // Gives up the client's reference while the program still runs; from here on only the pending
  // launch keeps the server alive.
  c.launcher = nullptr;
  serve_for(std::chrono::milliseconds(500));
  // Signal 0 is not delivered; it only tests that the process still exists.
  EXPECT_EQ(0, ::kill(server, 0));
  EXPECT_TRUE(c.sink->exits().empty());
  // The order matters: first the event arrives, then the server may end.
  ASSERT_TRUE(exits(c, 1));
  EXPECT_TRUE(ends(server));
}

}  // namespace
