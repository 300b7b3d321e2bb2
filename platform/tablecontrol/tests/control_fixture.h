// Tests of the table-access control: a private automation environment and a copy of the sample
// installation and application that the test may change.
#pragma once

#include <filesystem>
#include <string>

#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "temp_dir.h"

class ControlTest : public com::testing::ComTest {
 protected:
  ControlTest() {
    namespace fs = std::filesystem;
    fs::copy(QV_SAMPLES_DIR "/install", dir_ / "install", fs::copy_options::recursive);
    fs::copy(QV_SAMPLES_DIR "/app", dir_ / "app", fs::copy_options::recursive);
    fs::remove(dir_ / "app/qvcmlock.cdb");  // left by a run of the example, not in the repository
  }

  std::string install() const { return dir_ / "install"; }
  std::string app() const { return dir_ / "app"; }
  static com::Variant in_process() { return com::CreateObject("ZADORUre.QvCfg"); }
  // A control in a process of its own, called from this one.
  com::Variant in_host() {
    host_ = com::CreateObject("TableControlTest.Host");
    return com::get(host_, "Control");
  }

  TempDir dir_;
  com::Variant host_;
};
