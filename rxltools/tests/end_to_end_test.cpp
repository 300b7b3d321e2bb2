// The compiled logic tools on a copy of the sample installation and application: MkRXL builds
// the domains' programs with the outside tools, RXL starts the built program's copy.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "child_process.h"
#include "kernel/runtime.h"
#include "tools/testing/sample_install.h"

namespace {

namespace fs = std::filesystem;

TEST(RxlToolsEndToEnd, RebuildThenStartTheSharedDomain) {
  TempDir runtime;
  setenv("QV_RUNTIME_DIR", runtime.path().c_str(), 1);
  SampleInstall sample;
  setenv("QVAPP", sample.app().c_str(), 1);
  setenv("QORV", sample.install().c_str(), 1);
  unsetenv("QVCOMPILE");

  ChildProcess mkrxl({sample.bin("MkRXL")});
  EXPECT_EQ(mkrxl.wait(30000), 0);
  EXPECT_TRUE(fs::exists(sample.bin("tblforge.calls")));
  const std::string scans = sample.dir().read("install/bin/rxlscan.calls");
  EXPECT_NE(scans.find("-nshared"), std::string::npos) << scans;
  EXPECT_EQ(scans.find("-nuser"), std::string::npos) << scans;  // USER has no procedures
  const std::string rxl_dir = sample.app() + "/SHARED/rxl";
  ASSERT_TRUE(fs::exists(rxl_dir + "/cshared"));

  kernel::Instance instance(sample.app(), "qvapp1", "op");
  setenv("QVK_QVDOMAIN", "shared", 1);
  ChildProcess rxl({sample.bin("RXL")});
  EXPECT_EQ(rxl.wait(10000), 0);
  unsetenv("QVK_QVDOMAIN");
  for (int i = 0; i < 500 && sample.dir().read("app/SHARED/rxl/cshared1.runs").empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(sample.dir().read("app/SHARED/rxl/cshared1.runs").find("cshared1"), std::string::npos);
  for (const kernel::TaskEntry& task : instance.tasks()) EXPECT_NE(task.name, "rxl");
}

}  // namespace
