// What the launcher tells of running applications, with qvruntime processes as their run-time
// systems, and its request to stop one.
#include <signal.h>

#include <filesystem>
#include <memory>

#include "child_process.h"
#include "kernel/qvkernel.h"
#include "kernel/runtime.h"
#include "launcher_client.h"

namespace {

namespace fs = std::filesystem;
using namespace launcher::testing;

class LauncherApplicationState : public LauncherTest {
 protected:
  // A directory of an application, made beside the sample.
  std::string application(const std::string &name) const {
    sample_.dir().mkdir("apps/" + name);
    return sample_.dir() / ("apps/" + name);
  }
  // The run-time system of an application, running once this answers.
  std::unique_ptr<ChildProcess> run(const std::string &dir, const std::string &name) {
    auto runtime = std::make_unique<ChildProcess>(std::vector<std::string>{QV_RUNTIME, dir, name, "oper"});
    EXPECT_EQ("ready", runtime->read_line(10000));
    return runtime;
  }
  com::Ptr<qv::ILauncher2> state(const Client &c) const { return com::query<qv::ILauncher2>(c.launcher); }
};

TEST_F(LauncherApplicationState, RunningApplicationsAreFoundByTheirDirectoryInAnyCase) {
  const std::string a = application("PlantA"), b = application("PlantB"), other = application("PlantC");
  Client c = client();
  EXPECT_FALSE(c.launcher->IsQvappRunning(""));
  EXPECT_FALSE(c.launcher->IsQvappRunning(a));
  EXPECT_EQ("", state(c)->GetRunningQvapp());

  auto run_a = run(a, "PLANTA");
  auto run_b = run(b, "PLANTB");
  EXPECT_TRUE(c.launcher->IsQvappRunning(""));
  EXPECT_TRUE(c.launcher->IsQvappRunning(sample_.dir() / "APPS/plantb/"));
  EXPECT_FALSE(c.launcher->IsQvappRunning(other));
  EXPECT_EQ(a, state(c)->GetRunningQvapp());

  EXPECT_EQ(com::S_OK, c.launcher->StopQvapp(sample_.dir() / "apps//PLANTB"));
  EXPECT_EQ(0, run_b->wait(10000));
  EXPECT_TRUE(c.launcher->IsQvappRunning(a));
  EXPECT_FALSE(c.launcher->IsQvappRunning(b));
  EXPECT_EQ(a, state(c)->GetRunningQvapp());

  // A killed run-time system runs no more at once.
  run_a->kill();
  EXPECT_FALSE(c.launcher->IsQvappRunning(a));
  EXPECT_FALSE(c.launcher->IsQvappRunning(""));
}

TEST_F(LauncherApplicationState, TheStateOfADirectoryNeedsItsMarkerFile) {
  const std::string a = application("PlantA"), b = application("PlantB");
  Client c = client();
  auto run_a = run(a, "PLANTA");
  EXPECT_EQ(-1, state(c)->GetQvappState(a));
  EXPECT_EQ(-1, state(c)->GetQvappState(""));
  sample_.dir().write("apps/PlantA/qvapp.id", "x");
  sample_.dir().write("apps/PlantB/Qvapp.id", "x");
  EXPECT_EQ(1, state(c)->GetQvappState(a));
  EXPECT_EQ(0, state(c)->GetQvappState(b));
  // Behind the first instance, a running application is not the running one.
  auto run_b = run(b, "PLANTB");
  EXPECT_EQ(0, state(c)->GetQvappState(b));
  EXPECT_EQ(1, state(c)->GetQvappState(a));
}

TEST_F(LauncherApplicationState, ARefusedRegistrationStopsNothingAndTellsWhy) {
  const std::string a = application("PlantA");
  kernel::Instance instance(a, "PLANTA", "oper");
  const int16_t overseer = qvk_register("OVERSEER", "Run-time overseer", "PLANTA", "SHARED", "oper");
  ASSERT_GT(overseer, 0);
  Client c = client();
  const std::pair<int32_t, com::HResult> cases[] = {{QVK_E_NO_INSTANCE, com::S_FALSE},
                                                    {-5, static_cast<com::HResult>(2)}};
  for (const auto &[refusal, answer] : cases) {
    ASSERT_TRUE(instance.refuse_registrations(refusal));
    EXPECT_EQ(answer, c.launcher->StopQvapp(a)) << refusal;
    EXPECT_FALSE(instance.wait_signal("OVERSEER", 200)) << refusal;
  }
  ASSERT_TRUE(instance.refuse_registrations(0));
  EXPECT_EQ(com::S_OK, c.launcher->StopQvapp(a));
  EXPECT_TRUE(instance.wait_signal("OVERSEER", 2000));
  // The launcher's task left again; only the overseer remains.
  ASSERT_EQ(1u, instance.tasks().size());
  EXPECT_EQ("OVERSEER", instance.tasks()[0].name);
  qvk_leave(overseer);
}

}  // namespace
