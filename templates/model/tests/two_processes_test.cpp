// Two processes that open the same new application at once: one copy of the blank database
// lands, and both work on it.
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "server_fixture.h"

extern char **environ;

namespace {

class TwoProcesses : public servertest::ServerTest {
 public:
  TempDir &dir() { return dir_; }
};

// Runs the program in two processes at once, the first with args0 and the second with args1
// after the application; their answers.
std::vector<std::string> run_both(TwoProcesses &test, const std::string &app, const std::vector<std::string> &args0,
                                  const std::vector<std::string> &args1) {
  const std::string start = test.dir() / "start";
  pid_t processes[2];
  for (int i = 0; i < 2; ++i) {
    std::vector<std::string> words{QV_OPEN_NEW_APPLICATION, app, start, test.dir() / ("answer" + std::to_string(i))};
    for (const std::string &word : i == 0 ? args0 : args1) words.push_back(word);
    std::vector<char *> args;
    for (std::string &word : words) args.push_back(word.data());
    args.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&processes[i], QV_OPEN_NEW_APPLICATION, nullptr, nullptr, args.data(), environ), 0);
  }
  // Both wait with a server made.
  test.dir().write("start", "");
  for (pid_t process : processes) {
    int status = 0;
    EXPECT_EQ(::waitpid(process, &status, 0), process);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  return {test.dir().read("answer0"), test.dir().read("answer1")};
}

TEST_F(TwoProcesses, OpeningANewApplicationAtOnceMakesOneDatabase) {
  EXPECT_EQ((std::vector<std::string>{"6", "6"}), run_both(*this, app_, {}, {}));
  EXPECT_EQ(environment_.log(), "");
  EXPECT_EQ(root_rows(), expected_roots());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(app_ + "/APPOBJ"), std::filesystem::directory_iterator()),
            2);
}

TEST_F(TwoProcesses, StoringTemplatesAtOnceLosesNoRow) {
  const std::vector<std::string> answers = run_both(*this, app_, {"Pump"}, {"Valve"});
  std::string pumps, valves;
  for (int i = 1; i <= 20; ++i) pumps += "Pump" + std::to_string(i) + "\n", valves += "Valve" + std::to_string(i) + "\n";
  EXPECT_EQ((std::vector<std::string>{pumps, valves}), answers);
  EXPECT_EQ(servertest::Rows{"43"}, rows(database(), "SELECT COUNT(*) FROM ClassDefinitions"));
  EXPECT_EQ(servertest::Rows{"40"}, rows(database(), "SELECT COUNT(*) FROM ClassRelationships"));
  EXPECT_EQ(servertest::Rows{"40"}, rows(database(), "SELECT COUNT(*) FROM ClassRecordObjects"));
}

}  // namespace
