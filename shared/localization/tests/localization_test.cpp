/*
 * Checks the filling of texts, the store lookup with its fallback, and the locale number in hex.
 * The store tests do their lookups on new threads, since a thread keeps its store state until it
 * ends and would carry it into the next test. OwnString is the fallback table here; its text for
 * 1004 differs from the store's, which shows where a result came from.
 */
#include "localization/localization_functions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <functional>
#include <thread>

#include "com/registration.h"
#include "com/testing/com_environment.h"
#include "settings/settings.h"

namespace localization {

// The string table of this test program, as a deliverable has its own.
std::string OwnString(int32_t id) {
  switch (id) {
    case 1004: return "own %s";
    case 1017: return "Reload Task";
    case 2000: return "First\\nSecond";
    default: return {};
  }
}

namespace {

TEST(FormatResString, FillsNumberedAndPlainPlaceholders) {
  struct Case {
    const char *text;
    std::vector<std::string> args;
    const char *filled;
  };
  // In "%s1 %s" the number does not use up its argument, so both places get A. "%s2 only" has no
  // second argument, so the plain pass takes the "%s" and leaves the 2. In "%s1%s1" only the first
  // is filled by number; the second becomes A followed by its 1.
  const Case cases[] = {
      {"Error %s1 in %s2", {"A", "B"}, "Error A in B"},
      {"%s and %s", {"A", "B"}, "A and B"},
      {"%s1 %s", {"A", "B"}, "A A"},
      {"%s, %s and %s", {"A"}, "A,  and "},
      {"%s2 only", {"A"}, "A2 only"},
      {"a\\tb\\nc", {"x"}, "a\tb\r\nc"},
      {"%s1%s1", {"A"}, "AA1"},
  };
  for (const Case &c : cases) EXPECT_EQ(FormatResString(c.text, c.args), c.filled) << c.text;
  EXPECT_EQ(ReplaceAll("aXbXc", "X", "--"), "a--b--c");
}

// Runs body on a thread of its own, which starts without a store.
void on_new_thread(const std::function<void()> &body) { std::thread(body).join(); }

class LocalizationStore : public com::testing::ComTest {
 protected:
  std::filesystem::path machine() const { return std::filesystem::path(environment_.settings_dir()) / "machine.ini"; }
  // Takes the store's registration away, keeping the file to put back.
  void unregister_store() {
    saved_ = machine().string() + ".saved";
    std::filesystem::copy_file(machine(), *saved_, std::filesystem::copy_options::overwrite_existing);
    settings::Changes changes;
    changes.remove_key(com::classes_key("QVRESOURCESTORE.QVResources.1"));
    ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  }
  // Needs unregister_store to have run first, as that sets saved_.
  void register_store() { std::filesystem::copy_file(*saved_, machine(), std::filesystem::copy_options::overwrite_existing); }

  std::optional<std::string> saved_;
};

TEST_F(LocalizationStore, TheStoresTextsComeFirstThenTheOwnTable) {
  on_new_thread([] {
    EXPECT_EQ(LoadModuleString("QorvCDBServer", 1004, "7"), "Writing Record  7 ");
    EXPECT_EQ(LoadModuleString("QorvCDBServer", 1003), "Formatting Records ...   %s ");
    // The store has no such text: the own table answers, by id alone.
    EXPECT_EQ(LoadModuleString("ConfigWorkbench", 1017), "Reload Task");
    // The own table has no 1050 either, so the blank text turns into the id message.
    EXPECT_EQ(LoadModuleString("QorvCDBServer", 1050), "1050 Not Found");
    EXPECT_EQ(LoadGlobalString(77777), "");
  });
}

TEST_F(LocalizationStore, WithoutTheStoreTheOwnTableAnswersForAnyModule) {
  unregister_store();
  on_new_thread([] {
    EXPECT_EQ(LoadModuleString("ConfigWorkbench", 1017), "Reload Task");
    EXPECT_EQ(LoadModuleString("QorvCDBServer", 1004, "7"), "own 7");
    EXPECT_EQ(LoadModuleString("QorvTreeLib", 1050), "1050 Not Found");
    // Without arguments the text skips FormatResString, so the backslash and the n stay two
    // characters. The argument in the next call brings the line break, although no placeholder
    // takes it.
    EXPECT_EQ(LoadModuleString("QorvTreeLib", 2000), "First\\nSecond");
    EXPECT_EQ(LoadModuleString("QorvTreeLib", 2000, "x"), "First\r\nSecond");
    EXPECT_EQ(LoadGlobalString(1050), "");
  });
}

TEST_F(LocalizationStore, AThreadThatFailedToMakeTheStoreNeverTriesAgain) {
  unregister_store();
  on_new_thread([this] {
    EXPECT_EQ(LoadModuleString("QorvCDBServer", 1004, "1"), "own 1");
    register_store();
    EXPECT_EQ(LoadModuleString("QorvCDBServer", 1004, "2"), "own 2");
    // The store is registered again by now, so a thread with fresh state gets its text while the
    // outer one keeps to the own table.
    on_new_thread([] { EXPECT_EQ(LoadModuleString("QorvCDBServer", 1004, "3"), "Writing Record  3 "); });
  });
}

class UserLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char *name : {"LC_ALL", "LANG"}) {
      const char *value = std::getenv(name);
      // An unset variable is kept as nullopt, apart from an empty one, so that TearDown can unset
      // it again.
      saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto &[name, value] : saved_) set(name.c_str(), value);
  }
  static void set(const char *name, const std::optional<std::string> &value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(UserLocale, MapsTheLocaleSettingToItsIdentifierInHex) {
  struct Case {
    std::optional<std::string> lc_all, lang;
    const char *hex;
  };
  // An empty LC_ALL counts as unset, so LANG decides and de_AT gives C07. What follows the "."
  // does not matter, and an unknown name gives 409.
  const Case cases[] = {
      {std::nullopt, "en_US.UTF-8", "409"}, {std::nullopt, "de_DE", "407"}, {std::nullopt, "C", "409"},
      {std::nullopt, "POSIX", "409"},       {std::nullopt, std::nullopt, "409"}, {std::nullopt, "de", "407"},
      {std::nullopt, "xx_YY.UTF-8", "409"}, {std::nullopt, "fr_CA.UTF-8@euro", "C0C"},
      {"en_GB.UTF-8", "de_DE.UTF-8", "809"}, {"", "de_AT", "C07"},
  };
  for (const Case &c : cases) {
    set("LC_ALL", c.lc_all);
    set("LANG", c.lang);
    EXPECT_EQ(UserLocaleHex(), c.hex) << c.lc_all.value_or("(unset)") << " " << c.lang.value_or("(unset)");
  }
}

}  // namespace
}  // namespace localization
