/*
 * Checks how users are added, found, changed and deleted in operator.dat, which holds a name line
 * followed by a password line for each user. The tests act on the library through the fixture's
 * helpers, then compare the reported result with the user list or with the raw bytes of the file.
 * Where the reason for a failed lookup matters, a SecurityFiles is built on the same two paths,
 * because the client's call answers an empty text for each of those failures.
 */
#include "admin_fixture.h"

namespace mgmtkit::testing {
namespace {

class OperatorFile : public AdminFixture {
 protected:
  // operator.dat does not exist until a test writes it or adds the first user.
  OperatorFile() { write_admin(admin_text()); }
};

TEST_F(OperatorFile, UsersAreAddedInOrderAndNamesAreUniqueInAnyCase) {
  EXPECT_EQ(add_user("Operator1", "pw1"), success);
  EXPECT_EQ(add_user("Operator2", "pw2"), success);
  // Duplicates are judged by the name alone, whatever its case: another password gives the same
  // -13.
  EXPECT_EQ(add_user("OPERATOR1", "other"), failure(-13, "Duplicate user"));
  EXPECT_EQ(add_user("operator1", "PW1"), failure(-13, "Duplicate user"));
  EXPECT_EQ(users(), (std::vector<std::string>{"Operator1", "Operator2"}));
  // Operator3 is a new name, so only the wrong administrator password can cause this refusal.
  EXPECT_EQ(add_user("Operator3", "x", "wrong"), failure(-1, "Invalid administrator password"));
  EXPECT_EQ(users(), (std::vector<std::string>{"Operator1", "Operator2"}));
}

TEST_F(OperatorFile, PasswordsAreStoredInUpperCaseAndFoundByNameInAnyCase) {
  EXPECT_EQ(add_user("Operator1", "pass word"), success);
  EXPECT_EQ(user_password("Operator1"), "PASS WORD");
  EXPECT_EQ(user_password("OPERATOR1"), "PASS WORD");
  EXPECT_EQ(user_password("Nobody"), "");
  EXPECT_EQ(user_password("Operator1", "wrong"), "");
  SecurityFiles files(values_, app_ / "admin/admin.dat", app_ / "admin/operator.dat");
  EXPECT_EQ(files.FindUser("operator1", "PASS word"), user_and_password);
  // "pass" is a leading part of the stored "PASS WORD"; the whole password has to match.
  EXPECT_EQ(files.FindUser("Operator1", "pass"), other_password);
  EXPECT_EQ(files.FindUser("Nobody", ""), no_such_user);
  std::filesystem::remove(app_ / "admin/operator.dat");
  EXPECT_EQ(files.FindUser("Operator1", "pass word"), no_user_file);
  EXPECT_EQ(user_password("Operator1"), "");
}

TEST_F(OperatorFile, SetPasswordAndDeleteMatchOnlyTheSameSpelling) {
  write_users({{"Operator1", "old"}});
  const std::string before = operator_file();
  // Lookups ignore case but changes do not: OPERATOR1 would find this user's password, yet it
  // cannot set it.
  EXPECT_EQ(set_user_password("OPERATOR1", "new"), failure(-6, "User not found"));
  EXPECT_EQ(delete_user("operator1"), failure(-6, "User not found"));
  EXPECT_EQ(operator_file(), before);
  EXPECT_EQ(set_user_password("Operator1", "new"), success);
  EXPECT_EQ(user_password("operator1"), "NEW");
  EXPECT_EQ(delete_user("Operator1"), success);
  EXPECT_EQ(users(), std::vector<std::string>{});
}

TEST_F(OperatorFile, SettingAPasswordReplacesOnlyThatUsersLine) {
  write_users({{"A", "a"}, {"B", "b"}, {"C", "c"}});
  const std::vector<Line> old = SplitLines(operator_file());
  EXPECT_EQ(set_user_password("B", "bee"), success);
  std::vector<Line> lines = SplitLines(operator_file());
  ASSERT_EQ(lines.size(), 6u);
  for (size_t i : {0, 1, 2, 4, 5}) EXPECT_EQ(lines[i].text, old[i].text) << i;
  EXPECT_EQ(user_password("B"), "BEE");
}

TEST_F(OperatorFile, DeletingTheMiddleUserKeepsTheOrder) {
  write_users({{"First", "1"}, {"Middle", "2"}, {"Last", "3"}});
  EXPECT_EQ(delete_user("Middle"), success);
  EXPECT_EQ(users(), (std::vector<std::string>{"First", "Last"}));
  EXPECT_EQ(operator_file(), pair("First", "1") + pair("Last", "3"));
}

TEST_F(OperatorFile, DeletingWithoutTheFileFindsNoUser) {
  EXPECT_EQ(delete_user("Operator1"), failure(-6, "User not found"));
  // A delete that finds nothing must not create the file either.
  EXPECT_FALSE(std::filesystem::exists(app_ / "admin/operator.dat"));
}

TEST_F(OperatorFile, ANameLineWithoutItsPasswordLineStopsTheChanges) {
  // Two whole pairs and then a name alone: five lines.
  const std::string lone = pair("A", "a") + pair("B", "b") + line("C", values_.keys.name);
  app_.write("admin/operator.dat", lone);
  // Appended after C, the name line of D would stand where C's password belongs.
  EXPECT_EQ(add_user("D", "d"), failure(-7, "Can't write user password to file"));
  // A is a whole pair ahead of the damage, but the delete is still refused and the bytes stay as
  // they were.
  EXPECT_EQ(delete_user("A"), failure(-8, "Can't read user password from file"));
  EXPECT_EQ(operator_file(), lone);
  EXPECT_EQ(SecurityFiles(values_, app_ / "admin/admin.dat", app_ / "admin/operator.dat").FindUser("D", "d"),
            name_without_password);
}

TEST_F(OperatorFile, NamesAndClassNamesAreEncipheredForTheClient) {
  std::string name_line, plain, class_line, class_name;
  lib_->EncryptUserName(password, "Operator1", name_line);
  // The expected line is cut to the length of the answer, so whatever the helper puts after it is
  // not compared.
  EXPECT_EQ(name_line, line("Operator1", values_.keys.name).substr(0, name_line.size()));
  lib_->DecryptUserName(password, name_line, plain);
  EXPECT_EQ(plain, "Operator1");
  lib_->EncryptClassName(password, "Operator1", "Supervisors", class_line);
  lib_->DecryptClassName(password, "OPERATOR1", class_line, class_name);
  EXPECT_EQ(class_name, "SUPERVISORS");

  const struct {
    const char *admin, *text;
  } refused[] = {{"wrong", "Operator1"}, {password, "not a line!"}};
  for (const auto &c : refused) {
    // The preset "x" shows that a refusal empties the answer instead of leaving it untouched.
    std::string answer = "x";
    lib_->DecryptUserName(c.admin, c.text, answer);
    EXPECT_EQ(answer, "") << c.text;
    answer = "x";
    lib_->DecryptClassName(c.admin, "Operator1", c.text, answer);
    EXPECT_EQ(answer, "") << c.text;
  }
  std::string answer = "x";
  lib_->EncryptClassName("wrong", "Operator1", "Supervisors", answer);
  EXPECT_EQ(answer, "");
  lib_->EncryptUserName("wrong", "Operator1", answer);
  EXPECT_EQ(answer, "");
}

}  // namespace
}  // namespace mgmtkit::testing
