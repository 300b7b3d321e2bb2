/*
 * Checks that programs are started directly, without a shell, and that their exit code comes back.
 * The tests start a small helper that writes the arguments it received, one per line, to a file
 * and exits with the requested code. This lets them read back both how run_command splits a
 * command line and what run_argv hands over from its vector. A program that cannot be started
 * gives -1.
 */
#include "sys_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

class RunCommand : public ::testing::Test {
 protected:
  std::string arguments_received() const {
    std::ifstream in(out_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The helper's path in Windows form: backslashes, a drive letter and the .exe suffix.
  static std::string windows_helper() {
    std::string path = "C:" + std::string(QV_RUN_COMMAND_HELPER) + ".exe";
    for (char &c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }

  TempDir dir_;
  // Built from dir_, so it has to be declared after it.
  std::string out_ = dir_ / "args.txt";
};

TEST_F(RunCommand, AnswersTheExitCodeOfTheProgram) {
  std::string line = std::string("\"") + QV_RUN_COMMAND_HELPER + "\" " + out_ + " 3";
  EXPECT_EQ(3, run_command(line.c_str()));
  EXPECT_EQ(0, run_command((std::string(QV_RUN_COMMAND_HELPER) + " " + out_ + " 0").c_str()));
}

TEST_F(RunCommand, ArgumentsWithBlanksQuotesAndShellSignsArriveIntact) {
  std::string marker = dir_ / "marker";
  // Inside the quotes \" yields a quote, while the two backslashes before slash both stay. The
  // semicolon, $HOME, backquotes and star must arrive as plain text; a shell would have run touch
  // and made the marker.
  std::string line = windows_helper() + " " + out_ + R"( 0 "a b" "say \"hi\"" back\\slash ; touch )" + marker +
                     R"( $HOME `id` *)";
  EXPECT_EQ(0, run_command(line.c_str()));
  EXPECT_EQ("a b\nsay \"hi\"\nback\\\\slash\n;\ntouch\n" + marker + "\n$HOME\n`id`\n*\n", arguments_received());
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(RunCommand, AProgramThatCannotBeStartedFailsWithoutAShell) {
  EXPECT_EQ(-1, run_command("qv_no_such_program_anywhere arg"));
  EXPECT_EQ(-1, run_command(""));
  EXPECT_EQ(-1, run_command(nullptr));
  std::string script = dir_ / "script";
  std::ofstream(script) << "touch " << (dir_ / "ran") << "\n";  // no #! line: not a program
  // The script is made executable so that the refusal comes from its contents; a fallback to a
  // shell would create the file ran.
  fs::permissions(script, fs::perms::owner_all);
  EXPECT_EQ(-1, run_command(script.c_str()));
  EXPECT_FALSE(fs::exists(dir_ / "ran"));
}

TEST_F(RunCommand, ABareNameIsSearchedOnPath) {
  // Copied into a string, since the setenv below may invalidate the pointer that getenv gave.
  std::string saved = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", (":" + fs::path(QV_RUN_COMMAND_HELPER).parent_path().string()).c_str(), 1);
  std::string line = "run_command_helper.exe " + out_ + " 4 x";
  int32_t code = run_command(line.c_str());
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(4, code);
  EXPECT_EQ("x\n", arguments_received());
}

TEST_F(RunCommand, AnArgumentVectorArrivesElementForElementInTheGivenDirectory) {
  // The helper writes its output file by a bare name, so it lands in the working directory.
  const char *argv[] = {QV_RUN_COMMAND_HELPER, "out.txt", "5", "\"-pC:\\Program Files\\Q\"", "a b", "", nullptr};
  EXPECT_EQ(5, run_argv(argv, dir_.path().c_str()));
  std::ifstream in(dir_ / "out.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The quotes inside the first argument survive, and the empty argument shows as an empty line.
  EXPECT_EQ("\"-pC:\\Program Files\\Q\"\na b\n\n", text.str());
}

TEST_F(RunCommand, AnArgumentVectorThatCannotStartFails) {
  const char *missing_dir[] = {QV_RUN_COMMAND_HELPER, "out.txt", "0", nullptr};
  EXPECT_EQ(-1, run_argv(missing_dir, (dir_ / "no_such_dir").c_str()));
  const char *missing_program[] = {"/no/such/program", nullptr};
  EXPECT_EQ(-1, run_argv(missing_program, nullptr));
  const char *empty[] = {nullptr};
  EXPECT_EQ(-1, run_argv(empty, nullptr));
  EXPECT_EQ(-1, run_argv(nullptr, nullptr));
}

}  // namespace
