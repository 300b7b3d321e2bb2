// The compiled logic tools on a copy of the sample installation and application, with the
// run-time system as a process of its own: MkRXL builds the domains' programs with the outside
// tools, RXL registers with the running instance and starts the built program's copy.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "kernel/qvkernel.h"
#include "kernel/runtime.h"
#include "tools/testing/sample_install.h"

namespace {

namespace fs = std::filesystem;

bool eventually(const std::function<bool()>& condition, int timeout_ms = 10000) {
  for (int waited = 0; waited < timeout_ms && !condition(); waited += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

// The lines of a text that begin with prefix.
size_t count_lines(const std::string& text, const std::string& prefix) {
  std::istringstream lines(text);
  size_t count = 0;
  for (std::string line; std::getline(lines, line);) count += line.starts_with(prefix) ? 1 : 0;
  return count;
}

// Every process that reads or writes the kernel's state waits while the test holds it, as they
// wait for each other; a task stops at its next post.
class KernelStateHold {
 public:
  explicit KernelStateHold(const std::string& runtime_dir)
      : fd_(::open((runtime_dir + "/kernel/lock").c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLKW, &lock) == 0;
  }
  ~KernelStateHold() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

class RxlToolsEndToEnd : public ::testing::Test {
 protected:
  RxlToolsEndToEnd() {
    setenv("QV_RUNTIME_DIR", runtime.path().c_str(), 1);
    setenv("QV_SETTINGS_DIR", settings.path().c_str(), 1);
    setenv("QVAPP", sample.app().c_str(), 1);
    setenv("QORV", sample.install().c_str(), 1);
    unsetenv("QVCOMPILE");
    unsetenv("QVK_QVDOMAIN");
  }
  ~RxlToolsEndToEnd() override { unsetenv("QVK_QVDOMAIN"); }

  int rebuild() {
    ChildProcess mkrxl({sample.bin("MkRXL")});
    return mkrxl.wait(30000);
  }

  // The run-time system of qvapp1 on the sample application, until the test ends.
  void start_runtime() {
    runtime_system = std::make_unique<ChildProcess>(std::vector<std::string>{QV_RUNTIME, sample.app(), "qvapp1", "op"});
    ASSERT_EQ(runtime_system->read_line(), "ready");
  }

  std::vector<kernel::Post> posts() const {
    uint32_t number = 0;
    if (qvk_first_instance(&number) != 0) return {};
    qvk_end_instance();
    return kernel::instance_posts(number);
  }
  // The id of the task whose post of that text came first; 0 before any.
  int16_t poster_of(const std::string& text) const {
    for (const kernel::Post& post : posts()) {
      if (post.tag == kernel::TagKind::message && post.value == text) return post.task_id;
    }
    return 0;
  }
  size_t count_posts(const std::string& text, int16_t task_id = 0) const {
    size_t count = 0;
    for (const kernel::Post& post : posts()) {
      count += post.value == text && (task_id == 0 || post.task_id == task_id) ? 1 : 0;
    }
    return count;
  }
  static bool listed(int16_t task_id) {
    QVK_TASK_INFO info{};
    return qvk_task_info(task_id, &info) == 0;
  }

  std::string program() const { return sample.dir().read("app/SHARED/rxl/cshared"); }
  // How often the copy has started.
  size_t starts_of_the_copy() const { return count_lines(sample.dir().read("app/SHARED/rxl/cshared1.runs"), "start "); }
  size_t tool_lines(const std::string& tool, const std::string& prefix) const {
    return count_lines(sample.dir().read("install/bin/" + tool + ".calls"), prefix);
  }

  TempDir runtime, settings;
  SampleInstall sample;
  std::unique_ptr<ChildProcess> runtime_system;
};

const char* const kWaiting = "Waiting for another start of this domain's compiled logic";

TEST_F(RxlToolsEndToEnd, RebuildThenStartTheSharedDomain) {
  EXPECT_EQ(rebuild(), 0);
  EXPECT_TRUE(fs::exists(sample.bin("tblforge.calls")));
  const std::string scans = sample.dir().read("install/bin/rxlscan.calls");
  EXPECT_NE(scans.find("-nshared"), std::string::npos) << scans;
  EXPECT_EQ(scans.find("-nuser"), std::string::npos) << scans;  // USER has no procedures
  ASSERT_EQ(program(), sample.dir().read("install/bin/rxlprog"));

  start_runtime();
  setenv("QVK_QVDOMAIN", "shared", 1);
  ChildProcess rxl({sample.bin("RXL")});
  EXPECT_EQ(rxl.wait(10000), 0);
  EXPECT_TRUE(eventually([this] { return starts_of_the_copy() == 1; }));
  const int16_t task = poster_of("Compiled logic starting");
  ASSERT_GT(task, 0);
  EXPECT_EQ(posts().front().task, "rxl");
  EXPECT_FALSE(listed(task));
}

TEST_F(RxlToolsEndToEnd, AnRxlKilledWhileItHoldsTheDomainLetsTheNextOneInAtOnce) {
  ASSERT_EQ(rebuild(), 0);
  start_runtime();
  setenv("QVK_QVDOMAIN", "shared", 1);
  auto holder = std::make_unique<ChildProcess>(std::vector<std::string>{MUTEX_HOLDER, "QVRXL_qvapp1shared"});
  ASSERT_EQ(holder->read_line(), "held");

  // The first RXL waits for the domain; once its wait has begun the test holds the kernel's
  // state and lets the domain go, so the RXL takes it and stops at its next post, holding it.
  auto first = std::make_unique<ChildProcess>(std::vector<std::string>{sample.bin("RXL")});
  ASSERT_TRUE(eventually([this] { return count_posts("1", poster_of(kWaiting)) >= 1; }));
  const int16_t first_task = poster_of(kWaiting);
  {
    KernelStateHold hold(runtime.path());
    ASSERT_TRUE(hold.held());
    holder.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first.reset();
  }

  ChildProcess next({sample.bin("RXL")});
  EXPECT_EQ(next.wait(5000), 0);
  EXPECT_FALSE(listed(first_task));
  EXPECT_EQ(count_posts("Compiled logic starting"), 2u);
  EXPECT_EQ(count_posts(kWaiting), 2u) << "the next one waited";
  EXPECT_TRUE(eventually([this] { return starts_of_the_copy() == 1; }));
}

TEST_F(RxlToolsEndToEnd, ARebuildKilledDuringTheCompilerLeavesAWholeProgram) {
  ASSERT_EQ(rebuild(), 0);
  const std::string built = program();
  ASSERT_FALSE(built.empty());

  sample.dir().write("install/bin/rxlbuild.steer", "sleep 1500\n");
  {
    ChildProcess mkrxl({sample.bin("MkRXL")});
    ASSERT_TRUE(eventually([this] { return tool_lines("rxlbuild", "call") == 2; }));
    mkrxl.kill();
  }
  // The compiler driver, left without its parent, ends by itself.
  ASSERT_TRUE(eventually([this] { return tool_lines("rxlbuild", "exit ") == 2; }));
  EXPECT_EQ(program(), built);
  struct stat info {};
  ASSERT_EQ(::stat((sample.app() + "/SHARED/rxl/cshared").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0111, 0111u);

  start_runtime();
  setenv("QVK_QVDOMAIN", "shared", 1);
  ChildProcess rxl({sample.bin("RXL")});
  EXPECT_EQ(rxl.wait(10000), 0);
  EXPECT_TRUE(eventually([this] { return starts_of_the_copy() == 1; }));
}

}  // namespace
