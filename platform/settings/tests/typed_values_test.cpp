/*
 * Checks typed settings in both directions: tests apply a Changes batch and look at the text in
 * machine.ini as well as the values read through a Key, or write the file by hand and read it
 * back. The last test does the same for the per-user functions. The fixture points QV_SETTINGS_DIR
 * into its own temporary directory, and googletest builds a new fixture for each test, so no test
 * sees another's settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "settings/settings.h"
#include "temp_dir.h"

using settings::Scope;
using settings::Status;
using settings::ValueType;

namespace {

class TypedValues : public ::testing::Test {
 protected:
  // The final 1 replaces a value already in the environment, so the run does not depend on the
  // caller's settings.
  void SetUp() override { setenv("QV_SETTINGS_DIR", (dir_ / "settings").c_str(), 1); }
  void TearDown() override { unsetenv("QV_SETTINGS_DIR"); }
  // EXPECT is needed here because ASSERT can only return from a void function; on failure the test
  // goes on with a default Key.
  settings::Key key(const char *path) const {
    settings::Key found;
    EXPECT_EQ(settings::open_key(Scope::machine, path, found), Status::ok);
    return found;
  }

  TempDir dir_;
};

TEST_F(TypedValues, NumbersBytesAndStringsReadBackWithTheirTypes) {
  settings::Changes changes;
  changes.set_dword("Software\\Q", "Count", 30);
  // The largest 32-bit number shows that nothing on the way clips it or makes it negative.
  changes.set_dword("Software\\Q", "Max", 0xFFFFFFFFu);
  changes.set_binary("Software\\Q", "Bits", {0x01, 0xff});
  changes.set_binary("Software\\Q", "None", {});
  // A string spelled exactly like a stored number must still come back as a string.
  changes.set_value("Software\\Q", "LooksTyped", "dword:0000001e");
  changes.set_value("Software\\Q", "Plain", "hex: not bytes");
  ASSERT_EQ(settings::apply(Scope::machine, changes), Status::ok);
  // 30 is 0x1e, padded to eight digits; the newline in the searched text pins the end of the line.
  EXPECT_NE(dir_.read("settings/machine.ini").find("Count=dword:0000001e\n"), std::string::npos);
  EXPECT_NE(dir_.read("settings/machine.ini").find("Bits=hex:01,ff\n"), std::string::npos);

  settings::Key q = key("Software\\Q");
  // The value was set as "Count", so this lookup also shows that case does not matter.
  EXPECT_EQ(q.typed_value("count")->type, ValueType::dword);
  EXPECT_EQ(q.typed_value("Count")->number, 30u);
  EXPECT_EQ(q.typed_value("Max")->number, 0xFFFFFFFFu);
  EXPECT_EQ(q.typed_value("Bits")->type, ValueType::binary);
  EXPECT_EQ(q.typed_value("Bits")->bytes, (std::vector<uint8_t>{0x01, 0xff}));
  EXPECT_EQ(q.typed_value("None")->type, ValueType::binary);
  EXPECT_TRUE(q.typed_value("None")->bytes.empty());
  EXPECT_EQ(q.typed_value("LooksTyped")->type, ValueType::string);
  EXPECT_EQ(q.typed_value("LooksTyped")->text, "dword:0000001e");
  EXPECT_EQ(q.typed_value("Plain")->type, ValueType::string);
}

TEST_F(TypedValues, BytesOfAnyRegistryTypeKeepTheirTypeAndCount) {
  std::vector<uint8_t> font(92);
  // The cast wraps at 256: index 36 gives 252 and index 37 gives 3, so high and low bytes both
  // occur.
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(i * 7);
  settings::Changes changes;
  changes.set_raw("Software\\Q", "Font", 4, font);
  changes.set_raw("Software\\Q", "Expand", 0x2, {0x41, 0x00});
  changes.set_raw("Software\\Q", "Empty", 11, {});
  changes.set_value("Software\\Q", "LooksRaw", "hex(4):01");
  ASSERT_EQ(settings::apply(Scope::machine, changes), Status::ok);
  EXPECT_NE(dir_.read("settings/machine.ini").find("Expand=hex(2):41,00\n"), std::string::npos);
  // The type number is written in hex, so 11 becomes b, and no bytes leave nothing after the
  // colon.
  EXPECT_NE(dir_.read("settings/machine.ini").find("Empty=hex(b):\n"), std::string::npos);

  settings::Key q = key("Software\\Q");
  EXPECT_EQ(q.typed_value("Font")->type, ValueType::raw);
  EXPECT_EQ(q.typed_value("Font")->registry_type, 4u);
  EXPECT_EQ(q.typed_value("Font")->bytes, font);
  EXPECT_EQ(q.typed_value("Empty")->registry_type, 11u);
  EXPECT_EQ(q.typed_value("LooksRaw")->type, ValueType::string);
  // Each line misses the form by one detail: no type number, no colon, a byte of one digit, a type
  // that is not hex. Such text is a string, not an error.
  dir_.write("settings/machine.ini", "[Software\\Q]\nA=hex():01\nB=hex(4)01\nC=hex(4):1\nD=hex(g):01\n");
  for (const char *name : {"A", "B", "C", "D"}) EXPECT_EQ(key("Software\\Q").typed_value(name)->type, ValueType::string) << name;
}

TEST_F(TypedValues, FilesWrittenByHandReadAsBefore) {
  // Only E is typed: A lacks the eight digits, B has a one-digit byte, C is quoted and D is plain.
  // The carriage returns must not end up in the values.
  dir_.write("settings/machine.ini",
             "[Software\\Q]\r\nA=dword:1e\r\nB=hex:1,ff\r\nC=\"hex:01\"\r\nD=text\r\nE=dword:0000001E\r\n");
  settings::Key q = key("Software\\Q");
  for (const char *name : {"A", "B", "C", "D"}) EXPECT_EQ(q.typed_value(name)->type, ValueType::string) << name;
  EXPECT_EQ(q.value("A"), "dword:1e");
  EXPECT_EQ(q.typed_value("E")->number, 30u);
}

TEST_F(TypedValues, AValueIsThereWhateverItHoldsUntilDeleted) {
  dir_.write("settings/machine.ini", "[Software\\Haldrex\\Quorvane]\nASAPMode=\nOther=1\n");
  EXPECT_TRUE(key("Software\\Haldrex\\Quorvane").has_value("asapmode"));
  EXPECT_FALSE(key("Software\\Haldrex\\Quorvane").has_value("Missing"));

  settings::Changes changes;
  changes.delete_value("Software\\Haldrex\\Quorvane", "ASAPMODE");
  // Deleting a value or key that does not exist must not make apply fail.
  changes.delete_value("Software\\Haldrex\\Quorvane", "NotThere");
  changes.delete_value("Software\\NoKey", "X");
  ASSERT_EQ(settings::apply(Scope::machine, changes), Status::ok);
  EXPECT_FALSE(key("Software\\Haldrex\\Quorvane").has_value("ASAPMode"));
  EXPECT_EQ(key("Software\\Haldrex\\Quorvane").value("Other"), "1");
}

TEST_F(TypedValues, PerUserSettingsByApplicationSectionAndKey) {
  EXPECT_EQ(settings::get_setting("Haldrex", "Grid", "al_def Column Widths", "none"), "none");
  ASSERT_EQ(settings::save_setting("Haldrex", "Grid", "al_def Column Widths", "TAG=1440"), Status::ok);
  ASSERT_EQ(settings::save_setting("Quorvane", "Config Workbench", "HelpWindowPosition_Top", "120"), Status::ok);
  EXPECT_EQ(settings::get_setting("haldrex", "grid", "AL_DEF COLUMN WIDTHS"), "TAG=1440");
  EXPECT_EQ(settings::get_setting("Quorvane", "Config Workbench", "HelpWindowPosition_Top"), "120");
  EXPECT_EQ(dir_.read("settings/machine.ini"), "") << "per-user settings stay in the user scope";

  ASSERT_EQ(settings::delete_setting("Haldrex", "Grid", "al_def Column Widths"), Status::ok);
  // The default "gone" tells a deleted setting from one that holds empty text.
  EXPECT_EQ(settings::get_setting("Haldrex", "Grid", "al_def Column Widths", "gone"), "gone");
  // Without a key name the whole section goes.
  ASSERT_EQ(settings::delete_setting("Quorvane", "Config Workbench"), Status::ok);
  EXPECT_EQ(settings::get_setting("Quorvane", "Config Workbench", "HelpWindowPosition_Top"), "");
}

}  // namespace
