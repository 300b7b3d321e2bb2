#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "com/error.h"
#include "com/registration.h"
#include "com/testing/com_environment.h"
#include "sessions/ErrorCodes.h"
#include "settings/settings.h"

namespace {

using cdbserver::ErrorDescription;

void unregister(std::initializer_list<const char *> progids) {
  settings::Changes changes;
  for (const char *progid : progids) changes.remove_key(com::classes_key(progid));
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
}

using ErrorCodes = com::testing::ComTest;

TEST_F(ErrorCodes, NumbersGiveTheTextsOfTheirResourceIdentifiers) {
  const std::pair<int16_t, const char *> cases[] = {
      {512, ""},
      {513, "The configuration database server failed"},           // 1077
      {515, "The application's session cannot be opened"},         // 1079
      {543, "The file cannot be deleted"},                         // 1107
      {544, "The references of the tag cannot be read"},           // 1109
      {545, "The tag cannot be renamed in its references"},        // 1110
      {546, ""},
      {552, ""},
  };
  for (const auto &[number, text] : cases) EXPECT_EQ(text, ErrorDescription(number)) << number;
  for (int16_t outside : {int16_t{511}, int16_t{553}, int16_t{999}}) {
    try {
      ErrorDescription(outside);
      ADD_FAILURE() << outside << " gave a text";
    } catch (const com::Error &error) {
      EXPECT_EQ(com::err::subscript, error.number());
    }
  }
}

// Two calls without a store, each of which must find the table unloaded: what went otherwise
// than both raising 999 and asking a box, "" when nothing did.
std::string calls_without_a_store() {
  com::testing::ComEnvironment environment;
  unregister({"Lumitext.Default", "Lumitext.Default409"});
  std::string problems;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    try {
      ErrorDescription(515);
      problems += "a text without a store\n";
    } catch (const com::Error &error) {
      if (error.number() != 999 || error.source() != "ErrorCodes:SetErrorDescriptions" ||
          error.description() != "Error creating object Lumitext.Default") {
        problems += "error " + std::to_string(error.number()) + " " + error.source() + ": " + error.description();
        problems += "\n";
      }
    }
  }
  const std::string log = environment.log();
  const std::string box =
      "msgbox \"ErrorCodes:SetErrorDescriptions - Error creating object Lumitext.Default\" style=48";
  const size_t first = log.find(box);
  if (first == std::string::npos || log.find(box, first + 1) == std::string::npos) {
    problems += "not a box for each call: " + log;
  }
  return problems;
}

TEST(ErrorCodesUnloaded, WithoutAStoreABoxAndError999AndTheNextCallTriesAgain) {
  // The table lives as long as the process, and a test before this one may have loaded it: the
  // calls run in the test program started afresh for this test alone (the thread-safe style of a
  // death test), which tells what went wrong on its error output.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string problems = calls_without_a_store();
        std::fputs(problems.c_str(), stderr);
        std::exit(problems.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(ErrorCodes, ALocaleWithoutAStoreOfItsOwnTakesTheDefaultStore) {
  const char *saved = std::getenv("LANG");
  std::string kept = saved != nullptr ? saved : "";
  ::unsetenv("LC_ALL");
  ::setenv("LANG", "de_DE.UTF-8", 1);
  unregister({"Lumitext.Default409"});
  EXPECT_EQ("No configuration task of that name", ErrorDescription(517));
  if (saved != nullptr) ::setenv("LANG", kept.c_str(), 1); else ::unsetenv("LANG");
}

}  // namespace
