#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "com/registration.h"
#include "com/testing/com_environment.h"
#include "sessions/ErrorCodes.h"
#include "settings/settings.h"

namespace {

using cdbserver::ErrorDescription;
using com::Variant;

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

// The table lives as long as the process, and a test before this one may have loaded it: the
// calls run in the test program started afresh for this test alone (the thread-safe style of a
// death test), which tells what went wrong on its error output.
void ExpectNoProblemsWhileUnloaded(std::string (*calls)()) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string problems = calls();
        std::fputs(problems.c_str(), stderr);
        std::exit(problems.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST(ErrorCodesUnloaded, WithoutAStoreABoxAndError999AndTheNextCallTriesAgain) {
  ExpectNoProblemsWhileUnloaded(calls_without_a_store);
}

// With a store of the locale's own beside the default store, what went otherwise than the
// descriptions coming from the locale's: a copy of the resource library with tables of its own,
// where 517 reads otherwise, registered under the ProgID of German in the private settings.
std::string calls_with_a_store_of_the_locale() {
  namespace fs = std::filesystem;
  com::testing::ComEnvironment environment;
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  // The class of the English store, whose entry the copy takes over: the default store's stays.
  const com::ClassLocation strings = com::find_class("Lumitext.Default409");
  const fs::path library(strings.path), copy = fs::path(environment.runtime_dir()) / "de";
  fs::create_directories(copy / "tables");
  fs::copy_file(library, copy / library.filename());
  const std::string german = "Keine Konfigurationsaufgabe dieses Namens";
  std::ifstream texts(library.parent_path() / "tables" / "Lumitext.txt");
  std::ofstream localized(copy / "tables" / "Lumitext.txt");
  for (std::string line; std::getline(texts, line);) {
    localized << (line.starts_with("1081\t") ? "1081\t" + german : line) << "\n";
  }
  localized.close();
  com::Registration((copy / library.filename()).string())
      .add({.clsid = strings.clsid, .description = "Lumitext Default Strings 407", .progid = "Lumitext.Default407"})
      .write();

  std::string problems;
  if (ErrorDescription(517) != german) problems += "517 reads " + ErrorDescription(517) + "\n";
  const Variant store = com::CreateObject("Lumitext.Default");
  const std::string fallback = com::CStr(com::call(store, "getresourcestring", int16_t{1081}));
  if (fallback != "No configuration task of that name") problems += "the default store reads " + fallback + "\n";
  return problems;
}

TEST(ErrorCodesUnloaded, TheLocalesOwnStoreComesBeforeTheDefaultStore) {
  ExpectNoProblemsWhileUnloaded(calls_with_a_store_of_the_locale);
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
