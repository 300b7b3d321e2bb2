/*
 * Exercises the members of AdminDataLib that work on admin.dat, from password checks to the
 * security switch and the verification type. The tests write the file with the fixture's own
 * cipher, call the library, then compare both the answers and the bytes or lines left on disk.
 * Line comparisons matter because the file has three lines, and a change to one must leave the
 * others alone.
 */
#include <sys/stat.h>

#include "admin_fixture.h"
#include "com/create.h"

namespace mgmtkit::testing {
namespace {

class AdminFile : public AdminFixture {};

// The fixture's lib_ has already set QVAPP for the process, yet a fresh object still fails, so the
// variable does not stand in for put_QvappDir.
TEST_F(AdminFile, EveryMemberThatNeedsTheFilesFailsBeforeTheApplicationDirectory) {
  com::Ptr<CAdminDataLib> fresh = com::make<CAdminDataLib>();
  write_admin(admin_text());
  com::Ptr<com::IDispatch> result;
  std::string text;
  int16_t type = 0;
  int32_t enabled = 0;
  const std::function<void()> calls[] = {
      [&] { fresh->VerifyAdminPassword(password); },
      [&] { fresh->SetAdminPassword(password, "new"); },
      [&] { fresh->SetUserPassword(password, "u", "p", result); },
      [&] { fresh->DecryptUserName(password, "x", text); },
      [&] { fresh->DecryptUserPassword(password, "u", text); },
      [&] { fresh->EncryptUserName(password, "u", text); },
      [&] { fresh->AddUser(password, "u", "p", result); },
      [&] { fresh->DeleteUser(password, "u", result); },
      [&] { fresh->DecryptClassName(password, "u", "x", text); },
      [&] { fresh->EncryptClassName(password, "u", "c", text); },
      [&] { fresh->SetVerificationType(password, 1, result); },
      [&] { fresh->GetVerificationType(password, type); },
      [&] { fresh->SetSecurity(password, 0, result); },
      [&] { fresh->GetSecurity(password, enabled); },
  };
  for (const auto &call : calls) EXPECT_EQ(error_of(call), com::E_FAIL);
  EXPECT_EQ(admin_file(), admin_text());
  // Change raises before the assignment, so the shared result is still null after all the calls.
  EXPECT_FALSE(result);
}

TEST_F(AdminFile, ThePasswordIsVerifiedInAnyCase) {
  write_admin(admin_text("SeCrEt"));
  for (const char *given : {"secret", "SECRET", "SeCrEt"}) EXPECT_EQ(lib_->VerifyAdminPassword(given), 1) << given;
  // One letter short, one letter over and empty: ignoring case must not turn into matching a
  // prefix.
  for (const char *given : {"secre", "secrets", ""}) EXPECT_EQ(lib_->VerifyAdminPassword(given), 0) << given;
}

TEST_F(AdminFile, WithoutTheFileNothingVerifiesAndTheGettersAnswerTheirDefaults) {
  EXPECT_EQ(lib_->VerifyAdminPassword(""), 0);
  EXPECT_EQ(security(), 1);
  EXPECT_EQ(verification_type(), -1);
  // An empty old password does not open a way to create the first administrator password: the
  // change is refused and no content is written.
  com::Ptr<com::IDispatch> result = lib_->SetAdminPassword("", "first");
  EXPECT_EQ(outcome_of(result), failure(-1, "Invalid administrator password"));
  EXPECT_FALSE(app_.read("admin/admin.dat").size());
}

TEST_F(AdminFile, ASuccessAndAFailureAnswerTheirAdminRetVal) {
  write_admin(admin_text());
  EXPECT_EQ(set_security(1), success);
  EXPECT_EQ(set_security(1, "wrong"), failure(-1, "Invalid administrator password"));
  com::Ptr<qv::IAdminRetVal> ret = com::query<qv::IAdminRetVal>(lib_->SetAdminPassword(password, password));
  ASSERT_TRUE(ret);
  // Late-bound clients read the same through the result's dispatch ids.
  com::Variant args[1];
  // The dispatch ids 1, 2 and 3 read Description, Value and Success. The args array only supplies
  // an address; its count is 0, as a property get takes no arguments.
  EXPECT_EQ(com::CStr(ret->Invoke(1, com::invoke_get, {args, 0})), "Success");
  EXPECT_EQ(ret->Invoke(2, com::invoke_get, {args, 0}).type(), com::VarType::Long);
  EXPECT_EQ(com::CLng(ret->Invoke(3, com::invoke_get, {args, 0})), 1);
}

TEST_F(AdminFile, SecuritySwitchAndVerificationTypeFollowTheirChanges) {
  write_admin(admin_text());
  // admin_text defaults to security_enabled and own_user_list, which the getters report as 1 and
  // 0.
  EXPECT_EQ(security(), 1);
  EXPECT_EQ(verification_type(), 0);
  EXPECT_EQ(set_security(0), success);
  EXPECT_EQ(security(), 0);
  EXPECT_EQ(security("Secret"), 0);
  EXPECT_EQ(set_verification_type(1), success);
  EXPECT_EQ(verification_type(), 1);
  EXPECT_EQ(security(), 0);
  EXPECT_EQ(set_security(7), success);
  EXPECT_EQ(security(), 1);
  // The bytes can be compared because enciphering the same text under the same key gives the same
  // line. After 0 and then 7, the switch is back at enabled while the verification type stays at
  // 1.
  EXPECT_EQ(admin_file(), admin_text(password, security_enabled, system_users));
}

// A type other than 0 or 1 is accepted but leaves the file without its third line, so the getter
// falls back to -1. Security can then not be changed and fails with -19, until a valid type
// supplies the line again.
TEST_F(AdminFile, AnotherVerificationTypeLeavesTwoLines) {
  write_admin(admin_text());
  EXPECT_EQ(set_verification_type(2), success);
  EXPECT_EQ(SplitLines(admin_file()).size(), 2u);
  EXPECT_EQ(verification_type(), -1);
  const std::string two_lines = admin_file();
  EXPECT_EQ(set_security(0), failure(-19, "Can't read security from file"));
  EXPECT_EQ(admin_file(), two_lines);
  EXPECT_EQ(set_verification_type(0), success);
  EXPECT_EQ(verification_type(), 0);

  // With the password line alone, the security line is missing too, and setting the type is
  // refused with -16.
  write_admin(line(password, values_.keys.admin));
  EXPECT_EQ(set_verification_type(0), failure(-16, "Can't read verification type from file"));
}

TEST_F(AdminFile, AWrongPasswordChangesNothingAndGetsTheDefaults) {
  // The stored values are the opposite of the security default and differ from the type default: 0
  // against 1, and 1 against -1. The answers below can therefore only be the presets.
  write_admin(admin_text(password, security_disabled, system_users));
  const std::string before = admin_file();
  EXPECT_EQ(outcome_of(lib_->SetAdminPassword("wrong", "new")), failure(-1, "Invalid administrator password"));
  EXPECT_EQ(set_security(1, "wrong"), failure(-1, "Invalid administrator password"));
  EXPECT_EQ(set_verification_type(0, "wrong"), failure(-1, "Invalid administrator password"));
  EXPECT_EQ(security("wrong"), 1);
  EXPECT_EQ(verification_type("wrong"), -1);
  EXPECT_EQ(admin_file(), before);
}

TEST_F(AdminFile, ANewAdministratorPasswordKeepsTheOtherLinesAndTheFileMode) {
  write_admin(admin_text(password, security_disabled, system_users));
  // 0640 differs from the 0600 a new file gets, so a rewrite that dropped the old mode would show.
  ASSERT_EQ(::chmod((app_ / "admin/admin.dat").c_str(), 0640), 0);
  const std::vector<Line> old = SplitLines(admin_file());
  EXPECT_EQ(outcome_of(lib_->SetAdminPassword("secret", "Other Pass")), success);
  EXPECT_EQ(lib_->VerifyAdminPassword("other pass"), 1);
  EXPECT_EQ(lib_->VerifyAdminPassword(password), 0);
  std::vector<Line> lines = SplitLines(admin_file());
  ASSERT_EQ(lines.size(), 3u);
  // Only the first line may differ: the other two have keys of their own and do not depend on the
  // password.
  EXPECT_EQ(lines[1].text, old[1].text);
  EXPECT_EQ(lines[2].text, old[2].text);
  struct stat info {};
  ASSERT_EQ(::stat((app_ / "admin/admin.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // A file of one line takes the default second and third lines.
  write_admin(line(password, values_.keys.admin));
  EXPECT_EQ(outcome_of(lib_->SetAdminPassword(password, password)), success);
  EXPECT_EQ(admin_file(), admin_text(password));
}

TEST_F(AdminFile, ANewFileIsReadableByItsOwnerOnly) {
  write_admin(admin_text());
  // The fixture writes no operator.dat here, so adding the first user creates it.
  EXPECT_EQ(add_user("Operator1", "pw"), success);
  struct stat info {};
  ASSERT_EQ(::stat((app_ / "admin/operator.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AdminFile, TheFilesAreFoundInAnyCaseOfTheirNames) {
  app_.write("ADMIN/Admin.DAT", admin_text());
  // With the fixture's lower-case directory gone, only ADMIN/Admin.DAT is left to be found.
  std::filesystem::remove_all(app_ / "admin");
  EXPECT_EQ(lib_->VerifyAdminPassword(password), 1);
  // A trailing slash must not disturb the lookup, and the getter and QVAPP return it just as it
  // was given.
  lib_->put_QvappDir(app_.path() + "/");
  EXPECT_EQ(lib_->VerifyAdminPassword(password), 1);
  EXPECT_EQ(lib_->get_QvappDir(), app_.path() + "/");
  EXPECT_STREQ(std::getenv("QVAPP"), (app_.path() + "/").c_str());
  lib_->put_QorvDir("/opt/qorv");
  EXPECT_EQ(lib_->get_QorvDir(), "/opt/qorv");
  EXPECT_STREQ(std::getenv("QORV"), "/opt/qorv");
}

TEST_F(AdminFile, LinesEndedWithLineFeedsAloneAreReadAndKeptAsTheyAre) {
  std::string text = admin_text(password, security_disabled, system_users);
  // Removing the carriage returns leaves lines that end in a bare line feed.
  std::erase(text, '\r');
  write_admin(text);
  EXPECT_EQ(lib_->VerifyAdminPassword(password), 1);
  EXPECT_EQ(security(), 0);
  EXPECT_EQ(verification_type(), 1);
  EXPECT_EQ(set_security(1), success);
  std::vector<Line> old = SplitLines(text), lines = SplitLines(admin_file());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text + lines[0].end, old[0].text + "\n");
  // The rewritten security line gets a carriage return and line feed, while its two neighbours
  // keep their bare line feeds, so the file ends up with mixed ends.
  EXPECT_EQ(lines[1].end, "\r\n");
  EXPECT_EQ(lines[2].text + lines[2].end, old[2].text + "\n");
  EXPECT_EQ(security(), 1);
}

}  // namespace
}  // namespace mgmtkit::testing
