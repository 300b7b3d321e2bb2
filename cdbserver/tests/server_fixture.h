// Tests of the server object in the test process: a private automation environment and a copy
// of the sample installation and application. The object is made in the test process, one at
// a time, as the server's state is the process's.
#pragma once

#include <filesystem>
#include <string>

#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "temp_dir.h"

namespace cdbserver::testing {

// A value for a by-reference argument that the test does not read afterwards.
template <class T>
T &arg(T &&value) {
  return value;
}

class SampleCopy : public com::testing::ComTest {
 protected:
  SampleCopy() {
    namespace fs = std::filesystem;
    fs::copy(QV_SAMPLES_DIR "/install", dir_ / "install", fs::copy_options::recursive);
    fs::copy(QV_SAMPLES_DIR "/app", dir_ / "app", fs::copy_options::recursive);
  }

  std::string install() const { return dir_ / "install"; }
  std::string app() const { return dir_ / "app"; }

  // Opens a session on the copy through a control; its handle.
  static int32_t open_session(const com::Variant &control, const std::string &install, const std::string &app) {
    int32_t session = 0;
    int32_t status = com::CLng(com::call(control, "SessOpen", install, app, com::Variant::ref(session)));
    EXPECT_EQ(0, status) << "SessOpen " << app;
    return session;
  }

  TempDir dir_;
};

}  // namespace cdbserver::testing
