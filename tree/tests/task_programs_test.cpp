// Where a program task's program may lie, and the installation's hidden tasks.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/task_programs.h"
#include "temp_dir.h"

namespace {

using qorvtree::ReadHiddenTasks;
using qorvtree::TaskProgramPath;

// Checks against a temporary installation which program path a task may get and which tasks its
// hidden list names. The set-up leaves one executable, tedit, and one plain file, notes, in bin,
// so that the cases can tell a runnable program from a file that merely exists.
class TaskPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    install_.write("bin/tedit", "#!/bin/sh\n");
    std::filesystem::permissions(install_.path() + "/bin/tedit", std::filesystem::perms::owner_all);
    install_.write("bin/notes", "plain text");
  }
  TempDir install_;
};

TEST_F(TaskPrograms, AProgramRunsOnlyFromTheInstallationsBinUnderABareName) {
  const std::string bin = install_.path() + "/bin/";
  // An empty path is not yet a refusal: that is kept for empty names and names with a separator.
  // With an A mark even the absent program gets its path. TEDIT.EXE becomes tedit, in lower case
  // and without its extension.
  struct Case {
    const char *e, *a;
    std::string path;
    bool refused;
  } cases[] = {
      {"tedit", "", bin + "tedit", false},
      {"TEDIT.EXE", "", bin + "tedit", false},
      {"absent", "A", bin + "absent", false},
      {"absent", "", "", false},
      {"sh", "", "", false},
      {"notes", "", "", false},
      {"../tedit", "", "", true},
      {"/usr/bin/tedit", "A", "", true},
      {"a\\b", "", "", true},
      {"", "", "", true},
  };
  for (const Case &c : cases) {
    const qorvtree::TaskProgram program = TaskProgramPath(install_.path(), c.e, c.a);
    EXPECT_EQ(c.path, program.path) << c.e;
    EXPECT_EQ(c.refused, program.refused) << c.e;
  }
}

TEST_F(TaskPrograms, TheHiddenTaskFileNamesACsBetweenBlanksInAnyCase) {
  EXPECT_TRUE(ReadHiddenTasks(install_.path()).empty()) << "no file hides nothing";
  install_.write("ac/thidden", "  LOGGING.AC  \r\n\r\nxref.ac\nLogging.ac\n");
  // Names are kept in upper case, so the two spellings of logging.ac make one entry.
  EXPECT_EQ((std::set<std::string>{"LOGGING.AC", "XREF.AC"}), ReadHiddenTasks(install_.path()));
}

}  // namespace
