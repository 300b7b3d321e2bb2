/*
 * Checks writing: the tests collect changes, apply them to the machine scope in a temporary
 * directory, and then look at the raw text, the values read back or the list of subkeys. Raw text
 * is compared where layout, order and line ends matter. Child processes serve for writers running
 * at once and for a limit on file size that must not reach the test program. The snapshot tests
 * compare pointers to tell a kept reading from a new one.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "settings/settings.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using settings::Scope;
using settings::Status;

namespace {

class SettingsWriter : public ::testing::Test {
 protected:
  // The directory settings is not made here, so tests that write no file first also check that
  // apply creates it.
  void SetUp() override { setenv("QV_SETTINGS_DIR", (dir_ / "settings").c_str(), 1); }
  void TearDown() override { unsetenv("QV_SETTINGS_DIR"); }
  std::string machine_text() const { return dir_.read("settings/machine.ini"); }
  // The markers tell an absent key from an absent value, so one string comparison covers both.
  std::string value(const char *key, const char *name) const {
    settings::Key found;
    if (settings::open_key(Scope::machine, key, found) != Status::ok) return "<no key>";
    return found.value(name).value_or("<no value>");
  }
  std::vector<std::string> subkeys(const char *key) const {
    std::vector<std::string> names;
    EXPECT_EQ(Status::ok, settings::subkeys(Scope::machine, key, names));
    return names;
  }

  TempDir dir_;
};

// Runs work in a child process; true when it answered true.
bool in_child(const std::function<bool()> &work) {
  pid_t child = fork();
  // _exit skips the exit handlers and buffered output inherited from the parent, and keeps the
  // child from going on with the remaining tests.
  if (child == 0) _exit(work() ? 0 : 1);
  int status = -1;
  // A child killed by a signal, or one that could not be started, counts as false.
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SettingsWriter, WritesValuesAndKeysAndKeepsTheRestOfTheFile) {
  dir_.write("settings/machine.ini", "# kept\r\n[Software\\Other]\r\nx=1\r\n\r\n[Software\\Classes\\A]\r\nold=1\r\n");
  settings::Changes changes;
  // The key is spelled in lower case to show that the existing section is found and no second one
  // is added.
  changes.set_value("software\\classes\\a", "@", "A Class");
  changes.set_value("Software\\Classes\\A", "OLD", "2");
  changes.set_value("Software\\Classes\\A\\CLSID", "@", "{X}");
  // Blanks at the ends and literal quotes are the strings that must be written in quotes to be
  // read back unchanged.
  changes.set_value("Software\\Classes\\A\\CLSID", "Spaced", "  both ends ");
  changes.set_value("Software\\Classes\\A\\CLSID", "Quoted", "\"q\"");
  changes.create_key("Software\\Classes\\A\\Programmable");
  ASSERT_EQ(Status::ok, settings::apply(Scope::machine, changes));

  EXPECT_EQ("A Class", value("Software\\Classes\\A", "@"));
  EXPECT_EQ("2", value("Software\\Classes\\A", "old"));
  EXPECT_EQ("{X}", value("Software\\Classes\\A\\CLSID", "@"));
  EXPECT_EQ("  both ends ", value("Software\\Classes\\A\\CLSID", "Spaced"));
  EXPECT_EQ("\"q\"", value("Software\\Classes\\A\\CLSID", "Quoted"));
  EXPECT_EQ("<no value>", value("Software\\Classes\\A\\Programmable", "@"));
  EXPECT_EQ("1", value("Software\\Other", "x"));
  std::string text = machine_text();
  // OLD replaced the value in its place but kept the spelling "old", and @ was put after it. The
  // comment, the other key and the CRLF ends are unchanged.
  EXPECT_EQ(0u, text.find("# kept\r\n[Software\\Other]\r\nx=1\r\n\r\n[Software\\Classes\\A]\r\nold=2\r\n@=A Class\r\n"))
      << text;
  EXPECT_FALSE(fs::exists(dir_ / "settings/machine.ini.XXXXXX"));
}

TEST_F(SettingsWriter, RemovesAKeyWithItsSubkeysOnly) {
  settings::Changes changes;
  // S\CLSID\{A}x shares its beginning with S\CLSID\{A} without lying below it, which a plain
  // prefix comparison would get wrong.
  for (const char *key : {"S\\CLSID\\{A}", "S\\CLSID\\{A}\\ProgID", "S\\CLSID\\{A}x", "S\\AppID\\Q"}) {
    changes.set_value(key, "@", key);
  }
  // S\CLSID is already implied by the keys below it; giving it a section of its own must not list
  // it twice.
  changes.create_key("S\\CLSID");
  ASSERT_EQ(Status::ok, settings::apply(Scope::machine, changes));
  EXPECT_EQ((std::vector<std::string>{"CLSID", "AppID"}), subkeys("s"));
  EXPECT_EQ((std::vector<std::string>{"{A}", "{A}x"}), subkeys("S\\clsid"));
  EXPECT_EQ((std::vector<std::string>{"S"}), subkeys(""));

  settings::Changes removal;
  removal.remove_key("s\\clsid\\{a}");
  removal.remove_key("S\\AppID\\Q");
  ASSERT_EQ(Status::ok, settings::apply(Scope::machine, removal));
  EXPECT_EQ((std::vector<std::string>{"{A}x"}), subkeys("S\\CLSID"));
  EXPECT_EQ("<no key>", value("S\\CLSID\\{A}\\ProgID", "@"));
  // AppID existed only through its subkey Q, so it goes when Q is removed.
  EXPECT_EQ((std::vector<std::string>{"CLSID"}), subkeys("S"));
}

TEST_F(SettingsWriter, RefusesWhatTheFileCannotHoldAndLeavesABadFileAlone) {
  dir_.write("settings/machine.ini", "[A]\nx=1\n");
  struct Case {
    // Empty key, blank before the key, line break in the key, equals sign in the name, empty name,
    // line break in the value, and a key and a name that would read as a header and a comment.
    const char *key, *name, *value;
  } cases[] = {{"", "x", "1"}, {" A", "x", "1"}, {"A\nB", "x", "1"}, {"A", "x=y", "1"},
               {"A", "", "1"}, {"A", "x", "line\nbreak"}, {"[A", "x", "1"}, {"A", "#x", "1"}};
  for (const Case &c : cases) {
    settings::Changes changes;
    changes.set_value(c.key, c.name, c.value);
    EXPECT_EQ(Status::invalid, settings::apply(Scope::machine, changes)) << c.key << " " << c.name;
  }
  EXPECT_EQ("[A]\nx=1\n", machine_text());

  // The change itself is valid here; the malformed line in the file is what stops it, since
  // writing back a half-understood file could lose data.
  dir_.write("settings/machine.ini", "[A]\nno equals sign\n");
  settings::Changes changes;
  changes.set_value("B", "x", "1");
  EXPECT_EQ(Status::unreadable, settings::apply(Scope::machine, changes));
  EXPECT_EQ("[A]\nno equals sign\n", machine_text());
}

TEST_F(SettingsWriter, MovesAKeyWithItsSubkeysAfterEveryOtherKey) {
  dir_.write("settings/machine.ini", "[A\\B]\n@=x\nv=1\n\n[A\\B\\C]\nw=2\n\n[A\\Bee]\nz=3\n\n[A\\D]\n");
  settings::Changes changes;
  // A\Bee must stay, as it only begins like A\B, while A\B\C moves along.
  changes.move_key("a\\b", "A\\E");
  ASSERT_EQ(Status::ok, settings::apply(Scope::machine, changes));
  // The moved keys follow A\D in their old order, with one blank line between sections and none at
  // the end.
  EXPECT_EQ("[A\\Bee]\nz=3\n\n[A\\D]\n\n[A\\E]\n@=x\nv=1\n\n[A\\E\\C]\nw=2\n", machine_text());
  EXPECT_EQ((std::vector<std::string>{"Bee", "D", "E"}), subkeys("A"));
}

TEST_F(SettingsWriter, ChangesWhoseConditionsFailWriteNothing) {
  const std::string before = "[A\\B\\C]\nw=2\n";
  dir_.write("settings/machine.ini", before);
  struct Case {
    bool require_present;
    const char *key;
    Status expected;
  } cases[] = {
      {true, "a\\b", Status::ok},       // implied by a key below it
      {true, "A\\X", Status::conflict},
      {false, "A\\X", Status::ok},
      {false, "A\\b\\c", Status::conflict},
  };
  for (const Case &c : cases) {
    settings::Changes changes;
    if (c.require_present) {
      changes.require_key(c.key);
    } else {
      changes.require_no_key(c.key);
    }
    changes.set_value("Other", "n", "1");
    EXPECT_EQ(c.expected, settings::apply(Scope::machine, changes)) << c.key;
    if (c.expected == Status::conflict) {
      // The new value comes in the same batch as the failed condition, so its absence shows that
      // the batch was dropped as a whole.
      EXPECT_EQ("<no key>", value("Other", "n")) << c.key;
    }
    // Brings the file back to its first keys for the next case. After a conflict there is nothing
    // to remove, and that is ok too.
    settings::Changes undo;
    undo.remove_key("Other");
    ASSERT_EQ(Status::ok, settings::apply(Scope::machine, undo));
  }
}

TEST_F(SettingsWriter, ASnapshotListsKeysInFileOrderAndStaysWhileTheFileIsUnchanged) {
  dir_.write("settings/machine.ini", "[B]\nx=1\n[a]\ny=2\n[b]\nz=3\n");
  // A file read within its first seconds is read again each time (and parsed again when its text
  // changed); an older one is kept.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  std::shared_ptr<const settings::Snapshot> first, again, second;
  ASSERT_EQ(Status::ok, settings::read_snapshot(Scope::machine, first));
  ASSERT_EQ(Status::ok, settings::read_snapshot(Scope::machine, again));
  // The same pointer means that the second read returned the kept snapshot.
  EXPECT_EQ(first.get(), again.get());
  // [B] and [b] are one key: it keeps the first spelling and place and holds the values of both
  // sections.
  ASSERT_EQ(2u, first->keys().size());
  EXPECT_EQ("B", first->keys()[0].path);
  EXPECT_EQ((std::vector<std::string>{"x", "z"}), first->keys()[0].key.names());
  EXPECT_EQ("a", first->keys()[1].path);
  settings::Changes changes;
  changes.set_value("C", "w", "4");
  ASSERT_EQ(Status::ok, settings::apply(Scope::machine, changes));
  ASSERT_EQ(Status::ok, settings::read_snapshot(Scope::machine, second));
  // first still holds the old snapshot, so its address cannot have been reused for the new one.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(3u, second->keys().size());
}

TEST_F(SettingsWriter, ProgramsWritingAtOnceLoseNoEntry) {
  constexpr int writers = 4, entries = 40;
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    // Separate processes compete for the lock here, with 4 writers making 40 changes each, all to
    // the same file.
    pid_t child = fork();
    if (child == 0) {
      bool ok = true;
      for (int e = 0; e < entries; ++e) {
        settings::Changes changes;
        changes.set_value("Writer" + std::to_string(w), "Entry" + std::to_string(e), std::to_string(e));
        // apply stands before ok, so the remaining entries are still written after one has failed.
        ok = settings::apply(Scope::machine, changes) == Status::ok && ok;
      }
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // All 160 entries must be there; a writer starting from outdated text would have erased some of
  // another's.
  for (int w = 0; w < writers; ++w) {
    for (int e = 0; e < entries; ++e) {
      EXPECT_EQ(std::to_string(e), value(("Writer" + std::to_string(w)).c_str(), ("Entry" + std::to_string(e)).c_str()));
    }
  }
}

TEST_F(SettingsWriter, AFailedWriteKeepsTheOldFile) {
  dir_.write("settings/machine.ini", "[A]\nx=1\n");
  EXPECT_TRUE(in_child([] {
    // Exceeding the size limit raises this signal, which by default ends the process. Ignored, it
    // lets write fail with an error that apply can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit bound{};
    getrlimit(RLIMIT_FSIZE, &bound);
    // The new text is longer than 4 bytes, so the temporary file cannot be completed and the
    // rename is not reached.
    bound.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &bound);
    settings::Changes changes;
    changes.set_value("A", "y", "a value longer than the limit");
    return settings::apply(Scope::machine, changes) == Status::failed;
  }));
  EXPECT_EQ("[A]\nx=1\n", machine_text());
  int files = 0;
  // The lock file remains after a write by design. Anything else beside machine.ini would be a
  // temporary file left behind.
  for (const auto &entry : fs::directory_iterator(dir_ / "settings")) files += entry.path().filename() != "machine.ini.lock";
  EXPECT_EQ(1, files);
}


TEST_F(SettingsWriter, ImportsAFileWithItsTypesAndKeepsTheOtherKeys) {
  settings::Changes changes;
  changes.set_value("Software\\Kept", "a", "1");
  changes.set_value("Software\\Shared", "old", "x");
  ASSERT_EQ(Status::ok, settings::apply(Scope::machine, changes));
  // One value of each kind, a quoted string that looks like bytes, and a key without values.
  dir_.write("install.ini",
             "# installation data\r\n[Software\\Shared]\r\nname=text\r\nn=dword:0000001e\r\nb=hex:01,ff\r\n"
             "q=\"hex:00\"\r\n[Software\\Empty]\r\n");
  ASSERT_EQ(Status::ok, settings::import_file(Scope::machine, dir_ / "install.ini"));
  settings::Key shared;
  ASSERT_EQ(Status::ok, settings::open_key(Scope::machine, "Software\\Shared", shared));
  // The import merges into an existing key: a value the imported file does not mention survives.
  EXPECT_EQ(shared.value("old"), "x");
  EXPECT_EQ(shared.typed_value("name")->text, "text");
  EXPECT_EQ(shared.typed_value("n")->number, 0x1eu);
  EXPECT_EQ(shared.typed_value("b")->bytes, (std::vector<uint8_t>{0x01, 0xff}));
  // The quotes make hex:00 a string, although the same text unquoted would be bytes.
  EXPECT_EQ(shared.typed_value("q")->type, settings::ValueType::string);
  EXPECT_EQ(value("Software\\Kept", "a"), "1");
  // Keys new to the file come after those already there, and an empty key is imported too.
  EXPECT_EQ(subkeys("Software"), (std::vector<std::string>{"Kept", "Shared", "Empty"}));

  dir_.write("bad.ini", "[Software\\Shared]\nno equals sign\n");
  std::string before = machine_text();
  EXPECT_EQ(Status::unreadable, settings::import_file(Scope::machine, dir_ / "bad.ini"));
  EXPECT_EQ(Status::missing, settings::import_file(Scope::machine, dir_ / "none.ini"));
  // Neither the malformed file nor the absent one may change the settings, not even in part.
  EXPECT_EQ(machine_text(), before);
}

TEST_F(SettingsWriter, AFileReadInItsFirstSecondsIsParsedAgainOnlyWhenItsTextChanged) {
  dir_.write("settings/machine.ini", "[A]\nx=1\n");
  std::shared_ptr<const settings::Snapshot> first, again, changed;
  ASSERT_EQ(Status::ok, settings::read_snapshot(Scope::machine, first));
  ASSERT_EQ(Status::ok, settings::read_snapshot(Scope::machine, again));
  // No wait comes before these reads, so the file is still new; equal text is enough to get the
  // same snapshot back.
  EXPECT_EQ(first.get(), again.get());
  // In place, at once and of the same size: its times may not have changed, its text has.
  dir_.write("settings/machine.ini", "[A]\nx=2\n");
  ASSERT_EQ(Status::ok, settings::read_snapshot(Scope::machine, changed));
  // Had only size and times been compared, the old x=1 could have been returned here.
  EXPECT_NE(first.get(), changed.get());
  EXPECT_EQ("2", value("A", "x"));
}

}  // namespace
