// Two processes that open the same new application at once: one copy of the blank database
// lands, and both work on it.
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "server_fixture.h"

extern char **environ;

namespace {

class TwoProcesses : public servertest::ServerTest {};

TEST_F(TwoProcesses, OpeningANewApplicationAtOnceMakesOneDatabase) {
  const std::string start = dir_ / "start";
  pid_t processes[2];
  for (int i = 0; i < 2; ++i) {
    std::string answer = dir_ / ("answer" + std::to_string(i));
    char *args[] = {const_cast<char *>(QV_OPEN_NEW_APPLICATION), app_.data(), const_cast<char *>(start.c_str()),
                    answer.data(), nullptr};
    ASSERT_EQ(::posix_spawn(&processes[i], QV_OPEN_NEW_APPLICATION, nullptr, nullptr, args, environ), 0);
  }
  // Both wait with a server made.
  dir_.write("start", "");
  for (pid_t process : processes) {
    int status = 0;
    ASSERT_EQ(::waitpid(process, &status, 0), process);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(dir_.read("answer0"), "6");
  EXPECT_EQ(dir_.read("answer1"), "6");
  EXPECT_EQ(environment_.log(), "");
  EXPECT_EQ(root_rows(), expected_roots());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(app_ + "/APPOBJ"), std::filesystem::directory_iterator()),
            2);
}

}  // namespace
