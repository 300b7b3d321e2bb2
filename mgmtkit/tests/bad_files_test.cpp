/*
 * Feeds malformed files to the library and checks that it answers with defaults or failures and
 * does not lose existing data. bad_files supplies the byte strings; one test uses them as
 * admin.dat, the other as operator.dat beside a sound admin.dat.
 */
#include "admin_fixture.h"

namespace mgmtkit::testing {
namespace {

class SecurityBadFiles : public AdminFixture {
 protected:
  // Malformed files, each beside a sound copy of the other file.
  std::vector<std::pair<std::string, std::string>> bad_files() const {
    const std::string sound = admin_text();
    std::string no_line_ends = sound;
    std::erase(no_line_ends, '\r');
    std::erase(no_line_ends, '\n');
    return {
        {"truncated", sound.substr(0, 5)},
        {"garbage", "\x8f\xff\x01 ?!\r\n\xfe\xfd\r\n%%%\r\n"},
        {"NULs", std::string("\0\0\0\r\n\0\r\n\0\r\n", 11)},
        {"a 200-character line", std::string(200, 'I') + "\r\n" + sound},
        {"no line ends", no_line_ends},
        {"empty", ""},
    };
  }
};

TEST_F(SecurityBadFiles, ABadAdminFileVerifiesNothingAndAnswersTheDefaults) {
  for (const auto &[what, bytes] : bad_files()) {
    write_admin(bytes);
    EXPECT_EQ(lib_->VerifyAdminPassword(password), 0) << what;
    EXPECT_EQ(security(), 1) << what;
    EXPECT_EQ(verification_type(), -1) << what;
    EXPECT_EQ(set_security(0), failure(-1, "Invalid administrator password")) << what;
    EXPECT_EQ(add_user("New", "x"), failure(-1, "Invalid administrator password")) << what;
    EXPECT_EQ(admin_file(), bytes) << what;
  }
}

TEST_F(SecurityBadFiles, AChangeOfABadUserFileRefusesOrKeepsEveryEarlierLine) {
  write_admin(admin_text());
  for (const auto &[what, bytes] : bad_files()) {
    const std::vector<Line> old = SplitLines(bytes);
    for (std::string_view change : {"add", "delete", "password"}) {
      // Written anew for each change, so that one change does not hand its result to the next.
      app_.write("admin/operator.dat", bytes);
      Outcome answer = change == "add"      ? add_user("New", "x")
                       : change == "delete" ? delete_user("New")
                                            : set_user_password("New", "y");
      const std::string after = operator_file();
      // A refusal has to leave the very same bytes. A success may add lines, but each old line
      // must keep its text and place; line ends are not compared.
      if (answer.success == 0) {
        EXPECT_EQ(after, bytes) << what << ", " << change << ": " << answer;
        continue;
      }
      std::vector<Line> lines = SplitLines(after);
      ASSERT_GE(lines.size(), old.size()) << what << ", " << change;
      for (size_t i = 0; i < old.size(); ++i) EXPECT_EQ(lines[i].text, old[i].text) << what << ", line " << i;
    }
    app_.write("admin/operator.dat", bytes);
    EXPECT_EQ(user_password("New"), "") << what;
  }
}

}  // namespace
}  // namespace mgmtkit::testing
