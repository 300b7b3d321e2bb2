#include <gtest/gtest.h>

#include <cstdlib>

#include "com/error.h"
#include "com/registration.h"
#include "com/testing/com_environment.h"
#include "sessions/ErrorCodes.h"
#include "settings/settings.h"

namespace {

using cdbserver::ErrorDescription;

class ErrorCodes : public com::testing::ComTest {
 protected:
  void unregister(std::initializer_list<const char *> progids) {
    settings::Changes changes;
    for (const char *progid : progids) changes.remove_key(com::classes_key(progid));
    ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  }
};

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

TEST_F(ErrorCodes, WithoutAStoreABoxAndError999AndTheNextCallTriesAgain) {
  unregister({"Lumitext.Default", "Lumitext.Default409"});
  for (int attempt = 1; attempt <= 2; ++attempt) {
    try {
      ErrorDescription(515);
      ADD_FAILURE() << "a text without a store";
    } catch (const com::Error &error) {
      EXPECT_EQ(999, error.number());
      EXPECT_EQ("ErrorCodes:SetErrorDescriptions", error.source());
      EXPECT_EQ("Error creating object Lumitext.Default", error.description());
    }
  }
  std::string log = environment_.log();
  const std::string box = "msgbox \"ErrorCodes:SetErrorDescriptions - Error creating object Lumitext.Default\" style=48";
  size_t first = log.find(box);
  ASSERT_NE(std::string::npos, first) << log;
  EXPECT_NE(std::string::npos, log.find(box, first + 1)) << "the second call asked no box: " << log;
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
