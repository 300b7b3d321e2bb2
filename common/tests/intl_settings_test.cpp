/*
 * Checks how the time separator, date separator and date order are read from user.ini and kept for
 * the process. The fixture selects the settings directory through the environment, in_child runs a
 * scenario in a forked process, and report prints what intl_settings answers as character codes.
 */
#include "time_helpers.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "temp_dir.h"

namespace {

// The settings are kept once per process, so every scenario runs in a child process of its
// own; the child reports on its standard output, which the test reads back.
std::string in_child(const std::function<void()> &scenario) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "pipe failed";
  // Text still buffered here would be copied by fork and printed again by the child into the pipe.
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    scenario();
    // _exit does not flush stdio, so the report would be lost without this; it is used because it
    // skips the exit handlers inherited from the test program.
    std::fflush(stdout);
    _exit(0);
  }
  // While the parent holds a write end, read never reports the end and the loop would hang.
  close(pipe_ends[1]);
  std::string output;
  char chunk[256];
  ssize_t got = 0;
  while ((got = read(pipe_ends[0], chunk, sizeof chunk)) > 0) output.append(chunk, static_cast<size_t>(got));
  close(pipe_ends[0]);
  int status = 0;
  // Waiting comes after reading, since a child blocked on a full pipe would never finish.
  waitpid(child, &status, 0);
  return output;
}

void report() {
  char separators[2] = {'?', '?'};
  int32_t order = intl_settings(separators);
  std::printf("[%d %d %d]", separators[0], separators[1], order);
}

class IntlSettings : public ::testing::Test {
 protected:
  void SetUp() override { setenv("QV_SETTINGS_DIR", dir_.path().c_str(), 1); }
  void TearDown() override { unsetenv("QV_SETTINGS_DIR"); }
  void write_user(const std::string &text) const { dir_.write("user.ini", text); }

  TempDir dir_;
};

TEST_F(IntlSettings, ReadsSeparatorsAndOrderOnceAndKeepsThem) {
  // Just the first character of a separator counts: h is 104 and the dot 46. The digit 1 is code
  // 49, and 49 modulo 4 is 1.
  write_user("[Control Panel\\International]\nsDate=.x\nsTime=h\niDate=1\n");
  std::string output = in_child([this] {
    report();
    write_user("[Control Panel\\International]\nsDate=/\nsTime=:\niDate=2\n");
    report();
  });
  EXPECT_EQ("[104 46 1][104 46 1]", output);
}

TEST_F(IntlSettings, DateOrderIsTheFirstCharacterModuloFour) {
  write_user("[Control Panel\\International]\niDate=2\n");
  EXPECT_EQ("[58 45 2]", in_child(report));
  // 55 modulo 4 is 3, so the order stays in the range 0 to 3.
  write_user("[Control Panel\\International]\niDate=7\n");  // '7' is 55
  EXPECT_EQ("[58 45 3]", in_child(report));
}

TEST_F(IntlSettings, NoSettingsGiveTheDefaultsWithoutANotice) {
  EXPECT_EQ("[58 45 0]", in_child(report));
  write_user("[Other]\nsDate=/\n");
  EXPECT_EQ("[58 45 0]", in_child(report));
  write_user("[Control Panel\\International]\nsDate=\n");
  EXPECT_EQ("[58 45 0]", in_child(report));
}

TEST_F(IntlSettings, UnreadableSettingsPrintTheNoticeAndAreTriedAgain) {
  write_user("[Control Panel\\International]\nthis line is not a value\n");
  // The zeros of the failed read are not kept: once the file is readable, the second call gives
  // real values.
  std::string output = in_child([this] {
    report();
    write_user("[Control Panel\\International]\nsDate=/\n");
    report();
  });
  EXPECT_EQ("\n REGTRY: RegOpenKey error\n[0 0 0][58 47 0]", output);
}

}  // namespace
