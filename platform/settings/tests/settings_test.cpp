/*
 * Checks reading through open_key: each test writes small settings files into a temporary
 * directory, which an environment variable makes the library use, and compares values and
 * statuses. The cases cover matching without regard to case, the difference between missing and
 * unreadable, and a kept reading never outliving a change of the file. The default directory is
 * tested with the variable unset.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { setenv("QV_SETTINGS_DIR", dir_.path().c_str(), 1); }
  void TearDown() override { unsetenv("QV_SETTINGS_DIR"); }
  void write(const char *name, const char *text) { dir_.write(name, text); }

  TempDir dir_;
};

TEST_F(SettingsFile, ReadsTheValuesOfOneKeyWithoutRegardToCase) {
  // The file mixes CRLF ends, a different case of the key, blanks around name and value, and an
  // sDate under another key that must not be picked up.
  write("user.ini",
        "# international settings\r\n"
        "[Other]\r\nsDate=x\r\n"
        "[control panel\\INTERNATIONAL]\r\n"
        "  sDate = / \r\n"
        "sTime=\" : \"\r\n"
        "; iDate missing\r\n");
  write("machine.ini", "[Control Panel\\International]\nsDate=.\n");
  settings::Key key;
  ASSERT_EQ(settings::Status::ok, settings::open_key(settings::Scope::user, "Control Panel\\International", key));
  EXPECT_EQ("/", key.value("SDATE").value_or("?"));
  // Quotes keep the blanks that an unquoted value such as sDate loses.
  EXPECT_EQ(" : ", key.value("sTime").value_or("?"));
  // A name inside a comment line is no value.
  EXPECT_FALSE(key.value("iDate").has_value());

  ASSERT_EQ(settings::Status::ok, settings::open_key(settings::Scope::machine, "Control Panel\\International", key));
  EXPECT_EQ(".", key.value("sDate").value_or("?"));
}

TEST_F(SettingsFile, AbsentFileOrKeyIsMissingAndABadFileIsUnreadable) {
  settings::Key key;
  EXPECT_EQ(settings::Status::missing, settings::open_key(settings::Scope::user, "A", key));
  write("user.ini", "[B]\nx=1\n");
  EXPECT_EQ(settings::Status::missing, settings::open_key(settings::Scope::user, "A", key));

  // In order: a value before any key, a line without an equals sign, an unclosed header, and an
  // empty name.
  const char *malformed[] = {"x=1\n[A]\n", "[A]\nno equals sign\n", "[A\nx=1\n", "[A]\n=1\n"};
  for (const char *text : malformed) {
    write("user.ini", text);
    EXPECT_EQ(settings::Status::unreadable, settings::open_key(settings::Scope::user, "A", key)) << text;
  }
  fs::remove(dir_ / "user.ini");
  // A directory under the file's name exists but cannot be read as a file, so it must not count as
  // missing.
  dir_.mkdir("user.ini");
  EXPECT_EQ(settings::Status::unreadable, settings::open_key(settings::Scope::user, "A", key));
}

TEST_F(SettingsFile, EveryReadSeesTheFileAsItIsNow) {
  settings::Key key;
  // Opens the key anew on each call, so that a stale reading would show up in the value.
  auto x = [&] {
    EXPECT_EQ(settings::Status::ok, settings::open_key(settings::Scope::user, "A", key));
    return key.value("x").value_or("?");
  };
  write("user.ini", "[A]\nx=1\n");
  EXPECT_EQ("1", x());
  // In place, at once and of the same size: its times may not have changed.
  write("user.ini", "[A]\nx=2\n");
  EXPECT_EQ("2", x());
  // Left alone long enough for its reading to be kept, then changed in place or replaced.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ("2", x());
  write("user.ini", "[A]\nx=3\n");
  EXPECT_EQ("3", x());
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  EXPECT_EQ("3", x());
  write("other.ini", "[A]\nx=4\n");
  // The rename puts a different file under the same name, unlike the writes in place above.
  fs::rename(dir_ / "other.ini", dir_ / "user.ini");
  EXPECT_EQ("4", x());
  fs::remove(dir_ / "user.ini");
  EXPECT_EQ(settings::Status::missing, settings::open_key(settings::Scope::user, "A", key));
}

TEST_F(SettingsFile, DefaultDirectoryIsUnderHome) {
  // TearDown unsets the variable again, which is harmless when it is already gone.
  unsetenv("QV_SETTINGS_DIR");
  const char *home = std::getenv("HOME");
  if (home == nullptr) GTEST_SKIP() << "HOME is not set";
  EXPECT_EQ(std::string(home) + "/.config/quorvane/machine.ini", settings::scope_file(settings::Scope::machine));
}

}  // namespace
