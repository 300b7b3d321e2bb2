/*
 * These tests check temporary files against a private directory that TMPDIR points to, so that
 * anything left behind is visible. The fixture redirects the variable before each test and puts it
 * back afterwards.
 */
#include "sys_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

class TempFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const char *old = std::getenv("TMPDIR");
    // The value is copied before setenv, which may invalidate the pointer from getenv.
    if (old != nullptr) saved_ = old;
    setenv("TMPDIR", dir_.path().c_str(), 1);
  }
  void TearDown() override {
    if (saved_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", saved_.c_str(), 1);
    }
  }
  bool dir_is_empty() const { return fs::is_empty(dir_.path()); }

  TempDir dir_;
  std::string saved_;
};

TEST_F(TempFile, IsEmptyReadableAndWritableAndLeavesNothingBehind) {
  FILE *first = temp_file_open();
  FILE *second = temp_file_open();
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(EOF, std::fgetc(first));
  ASSERT_EQ(5u, std::fwrite("hello", 1, 5, first));
  // C requires repositioning between writing and reading the same stream.
  std::rewind(first);
  char text[6] = {};
  ASSERT_EQ(5u, std::fread(text, 1, 5, first));
  EXPECT_STREQ("hello", text);
  EXPECT_EQ(EOF, std::fgetc(second));  // the two are different files
  // Both files are still open here, yet neither has a name in the directory.
  EXPECT_TRUE(dir_is_empty());
  EXPECT_EQ(0, temp_file_close(first));
  EXPECT_EQ(0, temp_file_close(second));
  EXPECT_TRUE(dir_is_empty());
  EXPECT_EQ(-1, temp_file_close(nullptr));
}

TEST_F(TempFile, AMissingTemporaryDirectoryGivesNull) {
  setenv("TMPDIR", (dir_ / "missing").c_str(), 1);
  EXPECT_EQ(nullptr, temp_file_open());
}

}  // namespace
