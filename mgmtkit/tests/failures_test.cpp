/*
 * Forces failures from outside the security files and checks that they are reported and change
 * nothing on disk. The fixture writes two sound files and keeps a copy of their bytes, which
 * expect_files_unchanged compares after each case. The causes are refused temporary files, texts
 * and paths that are too long, a missing AdminRetVal class and missing cipher values.
 */
#include "admin_fixture.h"
#include "files/file_update.h"
#include "settings/settings.h"

namespace mgmtkit::testing {
namespace {

// Refuses every temporary file, as a full or read-only directory would.
class NoTemporaryFiles : public UpdateEnv {
 public:
  int CreateTemporary(std::string &) override {
    // The count lets the test prove that each change really got as far as asking for a temporary
    // file.
    ++asked;
    return -1;
  }
  int asked = 0;
};

class SecurityFailures : public AdminFixture {
 protected:
  SecurityFailures() {
    write_admin(admin_text());
    write_users({{"Operator1", "pw"}, {"Operator2", "pw2"}});
    admin_before_ = admin_file();
    operators_before_ = operator_file();
  }
  // SetUpdateEnv takes the address of a test's local object. Resetting it here also covers a test
  // that an assertion ended early, so the next test does not inherit the setting.
  ~SecurityFailures() override { SetUpdateEnv(nullptr); }

  void expect_files_unchanged(const std::string &what) const {
    EXPECT_EQ(admin_file(), admin_before_) << what;
    EXPECT_EQ(operator_file(), operators_before_) << what;
    size_t entries = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(app_ / "admin")) ++entries;
    // An upper bound, since the lock need not exist yet. A temporary file left beside the two
    // files and the lock would make four.
    EXPECT_LE(entries, 3u) << what << ": only the two files and the lock";
  }

  std::string admin_before_, operators_before_;
};

TEST_F(SecurityFailures, ATemporaryFileThatCannotBeMadeChangesNothing) {
  NoTemporaryFiles refusing;
  SetUpdateEnv(&refusing);
  // The same refusal is reported by operation: -3 for changes of admin.dat, -12 for adding or
  // deleting a user, and -5 for setting a user's password.
  const struct {
    const char *what;
    std::function<Outcome()> change;
    Outcome expected;
  } cases[] = {
      {"admin password", [&] { return outcome_of(lib_->SetAdminPassword(password, "new")); },
       failure(-3, "Unable to create temp admin file")},
      {"verification type", [&] { return set_verification_type(1); }, failure(-3, "Unable to create temp admin file")},
      {"security", [&] { return set_security(0); }, failure(-3, "Unable to create temp admin file")},
      {"add", [&] { return add_user("New", "x"); }, failure(-12, "Unable to create temp operator file")},
      {"delete", [&] { return delete_user("Operator1"); }, failure(-12, "Unable to create temp operator file")},
      {"set password", [&] { return set_user_password("Operator1", "x"); },
       failure(-5, "User password encryption failed")},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.change(), c.expected) << c.what;
    expect_files_unchanged(c.what);
  }
  // Six cases, one request each: no change gives up before asking, and none tries again.
  EXPECT_EQ(refusing.asked, 6);
}

TEST_F(SecurityFailures, TextsLongerThanALineAreRefusedWithNothingWritten) {
  const std::string longest(text_limit, 'n'), too_long(text_limit + 1, 'n');
  EXPECT_EQ(outcome_of(lib_->SetAdminPassword(password, too_long)),
            failure(-2, "Administrator password encryption failed"));
  EXPECT_EQ(add_user(too_long, "x"), failure(-11, "User encryption failed"));
  // The name is enciphered before it is looked up, so an over-long name answers with -11 and not
  // with "User not found".
  EXPECT_EQ(set_user_password(too_long, "x"), failure(-11, "User encryption failed"));
  EXPECT_EQ(delete_user(too_long), failure(-11, "User encryption failed"));
  std::string answer = "x";
  lib_->EncryptUserName(password, too_long, answer);
  EXPECT_EQ(answer, "");
  expect_files_unchanged("over-long texts");

  // Forty characters fit, and a password of any length is a block cut to 32.
  EXPECT_EQ(add_user(longest, std::string(100, 'p')), success);
  // The password comes back in capitals as well as cut: 100 times 'p' is read as 32 times 'P'.
  EXPECT_EQ(user_password(longest), std::string(32, 'P'));
  EXPECT_EQ(outcome_of(lib_->SetAdminPassword(password, longest)), success);
  EXPECT_EQ(lib_->VerifyAdminPassword(longest), 1);
}

TEST_F(SecurityFailures, APathLongerThanTheFilesTakeFailsEveryMember) {
  std::string deep = "d";
  while (app_.path().size() + deep.size() + std::string("/\\admin\\admin.dat").size() <= path_limit) deep += "/d";
  // The loop adds two characters at a time and stops at the first path over path_limit. A sound
  // file is put there, so the failures below come from the length and not from a missing file.
  app_.write(deep + "/admin/admin.dat", admin_text());
  lib_->put_QvappDir(app_ / deep);
  EXPECT_EQ(error_of([&] { lib_->VerifyAdminPassword(password); }), com::E_FAIL);
  EXPECT_EQ(error_of([&] { add_user("New", "x"); }), com::E_FAIL);
  EXPECT_EQ(error_of([&] { security(); }), com::E_FAIL);
  expect_files_unchanged("long path");
}

TEST_F(SecurityFailures, WithoutAdminRetValTheChangesFailWith429) {
  settings::Changes changes;
  // Removing the registration of the class makes com::create fail inside Change, while the files
  // and the password stay valid.
  changes.remove_key("Software\\Classes\\CLSID\\{9AFDD575-E389-11D1-AFAE-00C04FD8E2D5}");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  com::Ptr<com::IDispatch> result;
  EXPECT_EQ(error_of([&] { lib_->SetAdminPassword(password, "new"); }), com::err::cannot_create);
  EXPECT_EQ(error_of([&] { lib_->AddUser(password, "New", "x", result); }), com::err::cannot_create);
  EXPECT_EQ(error_of([&] { lib_->DeleteUser(password, "Operator1", result); }), com::err::cannot_create);
  EXPECT_EQ(error_of([&] { lib_->SetSecurity(password, 0, result); }), com::err::cannot_create);
  EXPECT_FALSE(result);
  // Unchanged files show that Change makes its result object before it runs the change.
  expect_files_unchanged("no AdminRetVal");
  // Verifying needs no AdminRetVal, so it still works.
  EXPECT_EQ(lib_->VerifyAdminPassword(password), 1);
}

TEST_F(SecurityFailures, WithoutTheCipherValuesEveryMemberFails) {
  settings::Changes changes;
  changes.delete_value(cipher_settings_key, "Material");
  ASSERT_EQ(settings::Status::ok, settings::apply(settings::Scope::machine, changes));
  try {
    lib_->VerifyAdminPassword(password);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(error.number(), com::E_FAIL);
    // The description has to name the missing value, since the error number is the same E_FAIL as
    // for other causes.
    EXPECT_NE(error.description().find("Material"), std::string::npos) << error.description();
  }
  std::string answer = "x";
  EXPECT_EQ(error_of([&] { lib_->DecryptUserPassword(password, "Operator1", answer); }), com::E_FAIL);
  // The output was cleared before the error was raised, so the caller does not keep the old "x".
  EXPECT_EQ(answer, "");
  EXPECT_EQ(error_of([&] { delete_user("Operator1"); }), com::E_FAIL);
  expect_files_unchanged("no cipher values");
}

}  // namespace
}  // namespace mgmtkit::testing
