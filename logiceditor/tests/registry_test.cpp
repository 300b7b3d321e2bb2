// The editor's registry helpers and its registration, as functions and as the program writes it
// into a private settings directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "com/testing/com_environment.h"
#include "registry_functions.h"
#include "settings/settings.h"

namespace exprit {
namespace {

// Reads the classes through the settings library and starts the real program, so that the tests
// check what another process stored.
class Registry : public com::testing::ComTest {
 protected:
  // Answers nullopt when the key itself cannot be opened, so a test can tell a key that is gone
  // from one that holds other text.
  std::optional<settings::Value> value(const std::string &key, const char *name) const {
    settings::Key found;
    if (settings::open_key(settings::Scope::machine, "Software\\Classes\\" + key, found) != settings::Status::ok) {
      return std::nullopt;
    }
    return found.typed_value(name);
  }
  int run(const char *flag) const { return run(std::vector<std::string>{flag}); }
  // Takes the arguments by value because the program's path is put in front of them; the answer is
  // the program's exit status.
  int run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), QV_EXPRIT_PROGRAM);
    ChildProcess program(arguments);
    return program.wait();
  }
};

TEST_F(Registry, ValuesOfEveryTypeReadBackAsTheirBytes) {
  std::vector<uint8_t> font(92);
  // Runs from 255 down to 164, so no two bytes are equal and a shifted or shortened copy would
  // show.
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(255 - i);
  const std::string key = "Software\\Haldrex\\Quorvane\\Exprit";
  ASSERT_EQ(0, WriteRegistryDword(RegistryRoot::current_user, key, "Font", font.data(), 92));
  ASSERT_EQ(0, WriteRegistryString(RegistryRoot::current_user, key, "", "text"));
  uint32_t number = 0x01020304;
  ASSERT_EQ(0, WriteRegistryDword(RegistryRoot::current_user, key, "Four", reinterpret_cast<uint8_t *>(&number), 4));

  uint8_t buffer[200] = {};
  EXPECT_EQ(92, ReadRegistryValue(RegistryRoot::current_user, key, "Font", buffer, sizeof buffer));
  EXPECT_EQ(font, std::vector<uint8_t>(buffer, buffer + 92));
  // One byte too few for the 92 stored: the read answers 0 instead of handing over a part.
  EXPECT_EQ(0, ReadRegistryValue(RegistryRoot::current_user, key, "Font", buffer, 91));
  // The length counts the terminating zero: four letters and one more.
  EXPECT_EQ(5, ReadRegistryValue(RegistryRoot::current_user, key, "", buffer, sizeof buffer));
  EXPECT_STREQ("text", reinterpret_cast<char *>(buffer));
  // The value was written under the current user, and the machine's root does not fall back to it.
  EXPECT_EQ(0, ReadRegistryValue(RegistryRoot::local_machine, key, "Font", buffer, sizeof buffer));
  settings::Key stored;
  settings::open_key(settings::Scope::user, key, stored);
  EXPECT_EQ(4u, stored.typed_value("Four")->registry_type);
  // Type 4 is REG_DWORD. The 92 bytes carry it as well, so a reader must go by the length and not
  // expect four bytes from the type.
  EXPECT_EQ(4u, stored.typed_value("Font")->registry_type);
}

TEST_F(Registry, EnumerationLeavesOutWhatIsTooLongAndDeletionFollowsItsFlag) {
  const std::string key = "Software\\Test";
  settings::Changes changes;
  changes.set_value(key, "short", "a");
  // One value has a long name, one has long data and one subkey has a long name; each is to be
  // left out for its own length.
  changes.set_value(key, std::string(401, 'n'), "b");
  changes.set_binary(key, "big", std::vector<uint8_t>(601, 1));
  changes.create_key(key + "\\One\\Deep");
  changes.create_key(key + "\\" + std::string(401, 'k'));
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));

  std::vector<std::string> names;
  std::vector<std::vector<uint8_t>> data;
  // A last argument of 1 lists the values and 0 the subkeys. The data of "short" comes with its
  // terminating zero.
  EXPECT_EQ(1, EnumRegistryEntries(RegistryRoot::local_machine, key, names, &data, 1));
  EXPECT_EQ(std::vector<std::string>{"short"}, names);
  EXPECT_EQ((std::vector<uint8_t>{'a', 0}), data[0]);
  // Without a place for the data its size does not matter, so "big" is counted beside "short"; the
  // value with the long name is still left out.
  EXPECT_EQ(2, EnumRegistryEntries(RegistryRoot::local_machine, key, names, nullptr, 1));
  EXPECT_EQ(1, EnumRegistryEntries(RegistryRoot::local_machine, key, names, nullptr, 0));
  // The names replace those of the call before, and only direct subkeys are listed, so "Deep" does
  // not appear.
  EXPECT_EQ(std::vector<std::string>{"One"}, names);

  // A single-part path with flag 0 loses its subkeys only.
  changes = settings::Changes();
  changes.create_key("Top");
  changes.create_key("Top\\Child");
  settings::apply(settings::Scope::machine, changes);
  EXPECT_EQ(0, DeleteRegistryTree(RegistryRoot::local_machine, "Top", 0));
  settings::Key top;
  EXPECT_EQ(settings::Status::ok, settings::open_key(settings::Scope::machine, "Top", top));
  EXPECT_EQ(0, EnumRegistryEntries(RegistryRoot::local_machine, "Top", names, nullptr, 0));
  // With the same flag a path of several parts loses the key itself, unlike "Top" above.
  EXPECT_EQ(0, DeleteRegistryTree(RegistryRoot::local_machine, key, 0));
  EXPECT_EQ(settings::Status::missing, settings::open_key(settings::Scope::machine, key, top));
}

TEST_F(Registry, TheProgramRegistersItsClassAndFileTypesAndRemovesOnlyItsOwn) {
  ASSERT_EQ(0, run("-regserver"));
  for (const char *extension : {".prg", ".$us", ".fmt", ".mak"}) {
    EXPECT_EQ("Quorvane.MathAndLogic", value(extension, "@")->text) << extension;
  }
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 1, 0}), value("Quorvane.MathAndLogic", "EditFlags")->bytes);
  EXPECT_EQ("{2B4B5773-BCF6-11D1-A256-00C04FD63A76}", value("Quorvane.MathAndLogic\\CLSID", "@")->text);
  const std::string clsid = "CLSID\\{2B4B5773-BCF6-11D1-A256-00C04FD63A76}";
  EXPECT_EQ("Math and Logic Document", value(clsid, "@")->text);
  EXPECT_EQ(QV_EXPRIT_PROGRAM, value(clsid + "\\LocalServer32", "@")->text);
  EXPECT_EQ("SingleUse", value(clsid + "\\LocalServer32", "Instancing")->text);

  // Another program takes over .mak after the registration, so the removal has to look at who owns
  // an extension before deleting it.
  settings::Changes other;
  other.set_value("Software\\Classes\\.mak", "@", "OtherMake.File");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, other));
  // The flag is given with a slash and other capitals than before; both spellings must work.
  ASSERT_EQ(0, run("/UnregServer"));
  for (const char *gone : {".prg", ".$us", ".fmt", "Quorvane.MathAndLogic", clsid.c_str()}) {
    settings::Key key;
    EXPECT_EQ(settings::Status::missing,
              settings::open_key(settings::Scope::machine, std::string("Software\\Classes\\") + gone, key))
        << gone;
  }
  EXPECT_EQ("OtherMake.File", value(".mak", "@")->text);
  std::vector<std::string> classes;
  settings::subkeys(settings::Scope::machine, "Software\\Classes\\CLSID", classes);
  // The editor's own class is gone by now, so whatever is listed belongs to others: the removal
  // must not take the whole CLSID key.
  EXPECT_FALSE(classes.empty());
}

TEST_F(Registry, AStartOfItsOwnWritesTheClassAgainAndSaysWhenTheLanguageDataCannotBeRead) {
  const std::string clsid = "CLSID\\{2B4B5773-BCF6-11D1-A256-00C04FD63A76}";
  // Removes the registration first, so that the entries found afterwards can only come from the
  // start below.
  ASSERT_EQ(0, run("-UnregServer"));
  ASSERT_FALSE(value(clsid + "\\LocalServer32", "@"));
  // Offscreen nobody answers the window, which closes as its close box would.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Neither directory exists, which makes the language data unreadable. The program must still end
  // with 0, as the failure only turns validation off.
  EXPECT_EQ(0, run({"pump.prg", environment_.runtime_dir() + "/no qorv", environment_.runtime_dir() + "/no app"}));
  EXPECT_EQ(QV_EXPRIT_PROGRAM, value(clsid + "\\LocalServer32", "@")->text);
  EXPECT_EQ("Quorvane.MathAndLogic", value(".prg", "@")->text);
  EXPECT_NE(std::string::npos, environment_.log().find("An error occurred while trying to access the data needed to do "
                                                       "Validation.  Validation will be disabled."))
      << environment_.log();
}

TEST_F(Registry, SettingsThatCannotBeWrittenEndTheRegistrationWithOne) {
  // A plain file stands where the settings directory's parent should be, so the directory cannot
  // be created whatever rights the test runs with.
  std::string blocked = environment_.runtime_dir() + "/plain";
  std::ofstream(blocked) << "a file";
  setenv("QV_SETTINGS_DIR", (blocked + "/settings").c_str(), 1);
  EXPECT_EQ(1, run("-RegServer"));
  EXPECT_EQ(1, run("-UnregServer"));
  // The variable belongs to the whole test process, so it is put back for whatever runs after
  // this.
  setenv("QV_SETTINGS_DIR", environment_.settings_dir().c_str(), 1);
}

}  // namespace
}  // namespace exprit
