/*
 * Checks how error codes become descriptions, which resource class is chosen, and what happens
 * when none can be made. The table belongs to a thread and stays loaded, so each check runs on a
 * new thread after the registrations and the locale have been set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "com/error.h"
#include "com/testing/com_environment.h"
#include "settings/settings.h"
#include "templatelib/ao_errors.h"

namespace {

// Each thread keeps its own descriptions: every check runs on a new one, so the table is loaded
// from the classes registered at that moment.
void on_new_thread(const std::function<void()> &check) {
  std::thread worker(check);
  // Waiting here keeps the locals that a check refers to alive and makes its results count before
  // the test goes on.
  worker.join();
}

// ErrorDescription takes a reference to a variable, so the by-value parameter lets the tests pass
// plain numbers.
std::string description(int16_t code) { return templatelib::ErrorDescription(code); }

// 0 means that no error was raised.
int error_of(int16_t code) {
  try {
    description(code);
  } catch (const com::Error &error) {
    return error.number();
  }
  return 0;
}

class ErrorDescriptions : public com::testing::ComTest {
 protected:
  ErrorDescriptions() {
    const char *locale = std::getenv("LC_ALL");
    if (locale != nullptr) saved_locale_ = locale;
  }
  // An unset LC_ALL is unset again and not left as an empty string, which is why the saved value
  // is optional.
  ~ErrorDescriptions() override {
    if (saved_locale_) {
      ::setenv("LC_ALL", saved_locale_->c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
  }
  static void unregister(const std::string &progid) {
    settings::Changes changes;
    changes.remove_key("Software\\Classes\\" + progid);
    ASSERT_EQ(settings::apply(settings::Scope::machine, changes), settings::Status::ok);
  }
  std::optional<std::string> saved_locale_;
};

// 1024 and 1034 lie just outside the nine described slots, and 1054 is the last slot. 1055 and
// 1023 miss the table by one on either side.
TEST_F(ErrorDescriptions, CodesAreDescribedFromTheResourceStrings) {
  on_new_thread([] {
    EXPECT_EQ(description(1025), "Template name is blank");
    EXPECT_EQ(description(1026), "Template ID is blank");
    EXPECT_EQ(description(1033), "Template library error 1033 (not used)");
    EXPECT_EQ(description(1024), "");
    EXPECT_EQ(description(1034), "");
    EXPECT_EQ(description(1054), "");
    EXPECT_EQ(error_of(1055), 9);
    EXPECT_EQ(error_of(1023), 9);
    EXPECT_EQ(error_of(-32768), 6);
  });
}

TEST_F(ErrorDescriptions, TheClassOfTheUsersLocaleComesFirst) {
  // Only the locale's class is left: the table still loads.
  ::setenv("LC_ALL", "en_US.UTF-8", 1);
  unregister("Lumitext.Default");
  on_new_thread([] { EXPECT_EQ(description(1025), "Template name is blank"); });
  // A locale without a class of its own takes the plain one.
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  // German has no class here and the plain one was removed above, so both attempts fail and 999
  // follows.
  on_new_thread([] { EXPECT_EQ(error_of(1025), 999); });
}

TEST_F(ErrorDescriptions, NoResourceClassShowsWhyAndRaises999) {
  unregister("Lumitext.Default");
  // 409 is the suffix of the en_US class. Both must go, or one of them could still fill the table.
  unregister("Lumitext.Default409");
  on_new_thread([] {
    int16_t code = 1025;
    try {
      templatelib::ErrorDescription(code);
      ADD_FAILURE() << "no error";
    } catch (const com::Error &error) {
      EXPECT_EQ(error.number(), 999);
      EXPECT_EQ(error.source(), "ErrorCodes:SetErrorDescriptions");
      EXPECT_EQ(error.description(), "Error creating object Lumitext.Default");
    }
  });
  EXPECT_NE(environment_.log().find("msgbox \"ErrorCodes:SetErrorDescriptions - Error creating object "
                                    "Lumitext.Default\" style=48 title=\"TemplateLib\""),
            std::string::npos)
      << environment_.log();
}

}  // namespace
