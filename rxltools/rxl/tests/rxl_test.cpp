// RXL as the run-time system starts it: a process registering with an instance the test owns.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "kernel/runtime.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A compiled logic program that notes each start in <its own path>.runs.
const char* const kLogicProgram = "#!/bin/sh\necho started >> \"$0.runs\"\n";

class RxlTest : public ::testing::Test {
 protected:
  RxlTest() {
    fs::copy(fs::path(QV_SAMPLES_DIR) / "install/msg", install / "msg", fs::copy_options::recursive);
    setenv("QORV", install.path().c_str(), 1);
    unsetenv("QVK_QVDOMAIN");
  }
  ~RxlTest() override {
    unsetenv("QVK_QVDOMAIN");
  }

  void write_program(const std::string& domain, mode_t mode = 0755) {
    const std::string rel = domain + "/rxl/c" + domain;
    app.write(rel, kLogicProgram);
    ::chmod((app / rel).c_str(), mode);
  }
  std::string rxl_file(const std::string& name) const { return app / ("shared/rxl/" + name); }
  // Sets a file's last-write time to seconds after the epoch.
  void set_time(const std::string& path, time_t seconds) const {
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimes(path.c_str(), times);
  }

  // The message texts and status codes the RXL tasks posted, in order: "text=code".
  std::vector<std::string> posts() const {
    std::vector<std::string> out;
    std::string text;
    for (const kernel::Post& post : instance.posts()) {
      if (post.tag == kernel::TagKind::message) text = post.value;
      if (post.tag == kernel::TagKind::status) out.push_back(text + "=" + post.value);
      if (post.tag == kernel::TagKind::first) out.push_back("first=" + post.value);
    }
    return out;
  }

  // Runs RXL to its end: its exit code, its output in out.
  int run_rxl(std::string* out = nullptr) {
    ChildProcess rxl({RXL_PROGRAM});
    std::string line, all;
    while (!(line = rxl.read_line(3000)).empty()) all += line + "\n";
    if (out != nullptr) *out = all;
    return rxl.wait(5000);
  }

  // A file of the application in the Windows form that messages show.
  std::string windows(const std::string& rel) const {
    std::string text = app.path();
    for (char& c : text) c = c == '/' ? '\\' : c;
    return text + "\\" + rel;
  }

  bool wait_for_file(const std::string& path) const {
    for (int i = 0; i < 200 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path);
  }

  TempDir runtime, app, install;
  // The kernel's state of this test, private, set before the instance starts.
  struct Environment {
    Environment(const TempDir& runtime_dir, const TempDir& app_dir) {
      setenv("QV_RUNTIME_DIR", runtime_dir.path().c_str(), 1);
      setenv("QVAPP", app_dir.path().c_str(), 1);
    }
  } environment{runtime, app};
  kernel::Instance instance{app.path(), "qvapp1", "op"};
};

TEST_F(RxlTest, StartsTheCopyAndLeaves) {
  write_program("shared");
  EXPECT_EQ(run_rxl(), 0);
  EXPECT_EQ(posts(), (std::vector<std::string>{"Compiled logic starting=3",
                                               "Waiting for another start of this domain's compiled logic=1",
                                               "Copying the compiled logic program=1"}));
  EXPECT_TRUE(wait_for_file(rxl_file("cshared1.runs")));
  EXPECT_FALSE(fs::exists(rxl_file("cshared.runs")));
  EXPECT_TRUE(instance.tasks().empty());
}

TEST_F(RxlTest, CopiesOnlyWhenTheCopyIsMissingOrOlder) {
  write_program("shared");
  app.write("shared/rxl/cshared1.manifest", "stale");
  EXPECT_EQ(run_rxl(), 0);
  EXPECT_FALSE(fs::exists(rxl_file("cshared1.manifest")));  // the program has none

  // As new: nothing copied, the manifests left as they are.
  app.write("shared/rxl/cshared1.manifest", "kept");
  app.write("shared/rxl/cshared.manifest", "new");
  set_time(rxl_file("cshared"), 1000000000);
  set_time(rxl_file("cshared1"), 1000000000);
  const size_t before = posts().size();
  EXPECT_EQ(run_rxl(), 0);
  EXPECT_EQ(posts().size(), before + 2);  // START and MXWAIT only
  EXPECT_EQ(app.read("shared/rxl/cshared1.manifest"), "kept");

  // Older: copied with the program's manifest and time.
  set_time(rxl_file("cshared1"), 999999000);
  EXPECT_EQ(run_rxl(), 0);
  EXPECT_EQ(posts().back(), "Copying the compiled logic program=1");
  EXPECT_EQ(app.read("shared/rxl/cshared1.manifest"), "new");
  EXPECT_EQ(fs::last_write_time(rxl_file("cshared1")), fs::last_write_time(rxl_file("cshared")));
}

TEST_F(RxlTest, FailuresArePostedAndMarkTheTask) {
  std::string out;
  EXPECT_EQ(run_rxl(&out), 1);
  EXPECT_EQ(posts().at(2), "Compiled logic program missing: " + windows("shared\\rxl\\cshared") + "=0");
  EXPECT_EQ(posts().back(), "first=0");
  EXPECT_FALSE(fs::exists(rxl_file("cshared1")));

  write_program("shared");
  app.mkdir("shared/rxl/cshared1");
  EXPECT_EQ(run_rxl(&out), 1);
  const std::string error = "Cannot copy the compiled logic program:  " + windows("shared\\rxl\\cshared");
  EXPECT_EQ(out, "RXL: " + error + "\n");
  EXPECT_EQ(posts().at(posts().size() - 2), error + "=0");
  for (const auto& entry : fs::directory_iterator(app / "shared/rxl"))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".rxlcopy")) << entry.path();

  fs::remove(rxl_file("cshared1"));
  write_program("shared", 0644);
  EXPECT_EQ(run_rxl(), 1);
  const std::vector<std::string> all = posts();
  EXPECT_EQ(all.at(all.size() - 2), "The compiled logic program did not start=0");
  EXPECT_TRUE(instance.tasks().empty());
}

TEST_F(RxlTest, UnsafeOrUnknownNamesStartNothing) {
  setenv("QVK_QVDOMAIN", "../../bin", 1);
  EXPECT_EQ(run_rxl(), 1);
  EXPECT_EQ(posts().at(1), "Not a plain domain or application name: ../../bin=0");
  setenv("QVK_QVDOMAIN", "nosuch", 1);
  EXPECT_EQ(run_rxl(), 1);
  EXPECT_NE(posts().at(posts().size() - 2).find("\\nosuch\\rxl\\cnosuch=0"), std::string::npos);
}

TEST_F(RxlTest, WithoutTheInstanceNothingIsRegistered) {
  setenv("QVK_QVNAME", "other", 1);
  std::string out;
  EXPECT_EQ(run_rxl(&out), 1);
  unsetenv("QVK_QVNAME");
  EXPECT_EQ(out, "Cannot register with the run-time kernel (-12)\n");
  EXPECT_TRUE(posts().empty());
}

TEST_F(RxlTest, WaitsWhileAnotherProcessHoldsTheDomain) {
  write_program("shared");
  ChildProcess holder({MUTEX_HOLDER, "QVRXL_qvapp1shared"});
  ASSERT_EQ(holder.read_line(), "held");

  setenv("QVK_QVDOMAIN", "user", 1);
  write_program("user");
  EXPECT_EQ(run_rxl(), 0);  // another domain does not wait
  unsetenv("QVK_QVDOMAIN");

  auto waits = [this] {
    int count = 0;
    for (const std::string& post : posts()) count += post.starts_with("Waiting") ? 1 : 0;
    return count;
  };
  {
    ChildProcess waiter({RXL_PROGRAM});
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_GE(waits(), 1 + 2);  // about once a second
    EXPECT_LE(waits(), 1 + 4);
    ASSERT_EQ(instance.tasks().size(), 1u);
    const kernel::TaskEntry task = instance.tasks()[0];
    EXPECT_EQ(task.name + "|" + task.descr + "|" + task.domain + "|" + task.user,
              "rxl|Compiled Math and Logic|shared|qvapp1");
    instance.request_stop(task.id);
    EXPECT_EQ(waiter.wait(3000), 1);
    EXPECT_FALSE(fs::exists(rxl_file("cshared1")));
  }

  ChildProcess waiter({RXL_PROGRAM});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // A copy made while it waits is as new as the program: the waiter finds it so once it holds
  // the domain.
  app.write("shared/rxl/cshared1", kLogicProgram);
  ::chmod(rxl_file("cshared1").c_str(), 0755);
  set_time(rxl_file("cshared"), 1000000000);
  set_time(rxl_file("cshared1"), 1000000000);
  const size_t before = posts().size();
  holder.kill();  // the mutex is abandoned to the waiter
  EXPECT_EQ(waiter.wait(3000), 0);
  EXPECT_TRUE(wait_for_file(rxl_file("cshared1.runs")));
  for (size_t i = before; i < posts().size(); ++i) EXPECT_NE(posts()[i], "Copying the compiled logic program=1");
}

}  // namespace
