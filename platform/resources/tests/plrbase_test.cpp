/*
 * Checks how numbered texts are found by module and language, how a thread's language follows the
 * environment, and how a program's own texts load from a file. The LocaleTest cases mostly go
 * through lookup, which asks a fresh CStrEx and returns both its answer and the text it then
 * holds. They share the process environment, so the fixture fixes the locale variables before a
 * test and restores them after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "resources/plrbase.h"
#include "temp_dir.h"

namespace {

constexpr const char *kModule = "PlrTest";

// Sets the locale variables for one test and puts the old values back.
class LocaleTest : public ::testing::Test {
 protected:
  LocaleTest() {
    for (const char *name : {"LC_ALL", "LANG"}) {
      const char *old = std::getenv(name);
      // The value is copied because a later setenv may invalidate the pointer from getenv. An
      // empty optional marks a variable that was not set, so the destructor unsets it instead of
      // leaving it empty.
      saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    }
    // LC_ALL takes precedence over LANG by POSIX convention, so it has to go for LANG alone to
    // steer the tests.
    unsetenv("LC_ALL");
    setenv("LANG", "en_US.UTF-8", 1);
  }
  ~LocaleTest() override {
    for (const auto &[name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

  static std::pair<bool, std::string> lookup(int32_t id, int32_t language, const char *module = kModule,
                                             const plrbase::OwnStrings *own = nullptr) {
    CStrEx text;
    bool found = text.QVResGetString(1, module, id, language, own);
    return {found, text.text()};
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

using Found = std::pair<bool, std::string>;

TEST_F(LocaleTest, TextsComeFromTheLanguagesTableThenTheModulesThenTheOwnTable) {
  // Text 1 is also in the module's table and must win over "own open"; text 3 is found in this
  // table alone.
  const plrbase::OwnStrings own{{1, "own open"}, {3, "Own only"}};
  EXPECT_EQ(Found(true, "Open"), lookup(1, plrbase::kEnglish, kModule, &own));
  // The literal is split because a hex escape takes all hex digits that follow it, and the two
  // letters f would become part of \xD6.
  EXPECT_EQ(Found(true,
                  "\xD6"
                  "ffnen"),
            lookup(1, plrbase::kGerman, kModule, &own));
  EXPECT_EQ(Found(true, "Ouvrir"), lookup(1, plrbase::kFrench));
  EXPECT_EQ(Found(true, "Close"), lookup(2, plrbase::kGerman));
  EXPECT_EQ(std::string(3000, 'L'), lookup(10, plrbase::kEnglish).second);
  EXPECT_EQ(Found(true, "Own only"), lookup(3, plrbase::kEnglish, kModule, &own));
  EXPECT_EQ(Found(false, ""), lookup(99, plrbase::kEnglish, kModule, &own));
  EXPECT_EQ(Found(false, ""), lookup(99, plrbase::kEnglish, nullptr, nullptr));
  // A module that is not a plain name has no table: only the own table answers.
  EXPECT_EQ(Found(true, "own open"), lookup(1, plrbase::kEnglish, "../x", &own));
  EXPECT_EQ(Found(true, "own open"), lookup(1, plrbase::kEnglish, "../PlrTest", &own));
  EXPECT_EQ(Found(true, "own open"), lookup(1, plrbase::kEnglish, "nosuch", &own));
}

TEST_F(LocaleTest, AFailedLookupEmptiesTheText) {
  CStrEx text;
  // The text is filled first, so that its being empty below can be put down to the failed lookup.
  ASSERT_TRUE(text.QVResGetModuleString(3, kModule, 1, plrbase::kEnglish, nullptr));
  EXPECT_FALSE(text.QVResGetModuleString(3, kModule, 99, plrbase::kEnglish, nullptr));
  EXPECT_EQ("", text.text());
  text.QVResGetString(1, kModule, 1, plrbase::kGerman, nullptr);
  EXPECT_EQ(u"\u00D6ffnen", text.wide());
}

TEST_F(LocaleTest, LanguageZeroIsTheThreadsLanguageFromTheUsersLocale) {
  EXPECT_EQ(Found(true, "Open"), lookup(1, 0));
  setenv("LANG", "de_DE.UTF-8", 1);
  QVSetThreadLocaleFromQVBase();
  // LANG goes back to English after the thread's language is set, so the German answer below must
  // come from the stored language and not from the environment.
  setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(Found(true,
                  "\xD6"
                  "ffnen"),
            lookup(1, 0));
  // Another thread that never set its language takes the user's locale as it is now.
  Found other;
  std::thread([&] { other = lookup(1, 0); }).join();
  EXPECT_EQ(Found(true, "Open"), other);
  setenv("LANG", "de_CH.UTF-8", 1);
  int32_t never_set = 0;
  std::thread([&] { never_set = plrbase::thread_language(); }).join();
  EXPECT_EQ(plrbase::kGerman, never_set);
  struct Case {
    const char *lang;
    int32_t language;
  };
  for (const Case &c : {Case{"fr_BE", plrbase::kFrench}, Case{"it_IT", plrbase::kEnglish}, Case{"C", plrbase::kEnglish},
                        Case{"de", plrbase::kGerman}}) {
    setenv("LANG", c.lang, 1);
    QVSetThreadLocaleFromQVBase();
    EXPECT_EQ(c.language, plrbase::thread_language()) << c.lang;
  }
}

TEST_F(LocaleTest, ThreadsAskingAtOnceGetWholeTexts) {
  // Each thread marks mismatches in its own string, which needs no lock; the strings are read
  // after the joins.
  std::string bad[4];
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        // Even rounds ask for the 3000-character text and odd ones for the short one, so lengths
        // alternate within a thread while languages differ between threads. Text 10 is expected to
        // be the same in German.
        Found got = lookup(i % 2 == 0 ? 10 : 1, t % 2 == 0 ? plrbase::kEnglish : plrbase::kGerman);
        const std::string expected = i % 2 == 0   ? std::string(3000, 'L')
                                     : t % 2 == 0 ? std::string("Open")
                                                  : std::string(
                                                        "\xD6"
                                                        "ffnen");
        if (got.second != expected) bad[t] += "!";
      }
    });
  }
  for (std::thread &thread : threads) thread.join();
  for (const std::string &b : bad) EXPECT_EQ("", b);
}

TEST(OwnStrings, LoadsAFileInTheTablesFormat) {
  TempDir dir;
  // Covers both line endings, a comment and a line without a tab, which is skipped without failing
  // the load. The first tab ends the number, so 131 keeps its second tab as text.
  dir.write("own.txt", "# the program's texts\r\n130\tTag Editor\r\nnot a line\r\n131\tA\tB\n");
  plrbase::OwnStrings own;
  ASSERT_TRUE(own.load(dir / "own.txt"));
  EXPECT_EQ("Tag Editor", own.text(130).value_or("?"));
  EXPECT_EQ("A\tB", own.text(131).value_or("?"));
  EXPECT_FALSE(own.text(132));
  EXPECT_FALSE(own.load(dir / "missing.txt"));
}

TEST(OwnStrings, EscapesStandForLineEndsTabsAndBackslashes) {
  TempDir dir;
  // The file itself holds backslashes followed by letters. Known escapes are replaced, while \p
  // and \x in text 2 and the single backslash ending text 3 stay as written.
  dir.write("own.txt", "1\t\\r\\nLine\\tA\\\\B\n2\tC:\\path\\x\n3\tend\\\n");
  plrbase::OwnStrings own;
  ASSERT_TRUE(own.load(dir / "own.txt"));
  EXPECT_EQ("\r\nLine\tA\\B", own.text(1).value_or("?"));
  EXPECT_EQ("C:\\path\\x", own.text(2).value_or("?"));
  EXPECT_EQ("end\\", own.text(3).value_or("?"));
}

}  // namespace
