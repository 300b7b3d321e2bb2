// The launch machinery in this process, as the launcher's pool threads drive it: several objects
// launching from several threads while another thread changes the server's environment. Built
// with -fsanitize=thread it shows the locking of the records, the environment and the sinks.
#include <atomic>
#include <set>
#include <thread>

#include "CLauncher.h"
#include "com/apartment.h"
#include "com/events.h"
#include "launcher_client.h"

namespace {

using namespace launcher::testing;

using LaunchThreads = LauncherTest;

TEST_F(LaunchThreads, LaunchesFromThreadsWhileTheEnvironmentChangesEachReportOnce) {
  com::ApartmentScope apartment(com::ApartmentKind::multi);
  SampleInstall other;
  constexpr int threads = 3, per_thread = 4;
  std::atomic<bool> done{false};
  std::thread switching([&] {
    com::Ptr<launcher::CLauncher> switcher = com::make<launcher::CLauncher>();
    // The installation alternates about every 2 ms, so a launch may meet either one. Both are
    // sample installations, so it must succeed in both.
    for (int i = 0; !done; ++i) {
      switcher->SetCurQORV(i % 2 ? other.install() : sample_.install());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  std::vector<com::Ptr<ExitSink>> sinks;
  std::vector<std::thread> launching;
  // All sinks exist before the first thread starts, as the threads index this vector without a
  // lock.
  for (int t = 0; t < threads; ++t) sinks.emplace_back(new ExitSink);
  for (int t = 0; t < threads; ++t) {
    // The thread number is copied because the loop changes it; the rest is captured by reference
    // and outlives the joins below.
    launching.emplace_back([&, t] {
      com::Ptr<launcher::CLauncher> object = com::make<launcher::CLauncher>();
      com::advise(com::Variant(object->dispatch()), qv::ILauncherEvents::iid,
                  com::Variant(com::Ptr<com::IDispatch>(sinks[t].get())));
      for (int i = 0; i < per_thread; ++i) {
        int32_t id = 0;
        // The texts run from "0.0" to "2.3" and differ for each of these launches, while "wait" is
        // the same in every thread.
        EXPECT_EQ(com::S_OK, object->LaunchProgramEx("C", "ioboot", std::to_string(t) + "." + std::to_string(i), id));
      }
      EXPECT_EQ(com::S_OK, object->LaunchProgramWait("ioboot", "wait"));
    });
  }
  for (std::thread &thread : launching) thread.join();
  // Events may come after the launches return, so up to 5 s are allowed for all 3 * (4 + 1) = 15.
  for (int wait = 0; wait < 500; ++wait) {
    size_t all = 0;
    for (const auto &sink : sinks) all += sink->exits().size();
    if (all == threads * (per_thread + 1)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  done = true;
  switching.join();
  std::set<std::string> texts;
  for (const auto &sink : sinks) {
    // Checked for each sink, as a sum of 15 could hide an event that went to the wrong one.
    EXPECT_EQ(static_cast<size_t>(per_thread + 1), sink->exits().size());
    for (const Exit &e : sink->exits()) texts.insert(e.arguments);
  }
  // 3 * 4 distinct texts and the shared "wait" make 13; an event reported twice in place of
  // another would give fewer.
  EXPECT_EQ(static_cast<size_t>(threads * per_thread + 1), texts.size());
}

}  // namespace
