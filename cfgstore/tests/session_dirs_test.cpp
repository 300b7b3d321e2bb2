// The directories of a session: QORV, the remembered local forms, and texts too long to keep.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "session/session_dirs.h"
#include "session_fixture.h"

namespace {

std::string upper_with_backslashes(std::string text) {
    for (char& c : text) c = c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    return text;
}

}  // namespace

using SessionDirsTest = SessionTest;

TEST_F(SessionDirsTest, QorvNamesTheInstallationAfterClose) {
    unsetenv("QORV");
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);
    ASSERT_NE(std::getenv("QORV"), nullptr);
    EXPECT_EQ(std::string(std::getenv("QORV")), install());
}

// A text that differs only in case and slash direction takes the local form of the first
// opening, so QORV keeps the first spelling (the second names no directory on this system).
TEST_F(SessionDirsTest, SameDirectoriesInOtherSpellingReuseTheLocalForms) {
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);
    std::string install_other = upper_with_backslashes(install());
    std::string app_other = upper_with_backslashes(app());
    ASSERT_EQ(qvCfgSess_open(install_other.c_str(), app_other.c_str(), &sess_), QVCFG_E_GOOD);
    EXPECT_EQ(std::string(std::getenv("QORV")), install());
}

// Texts longer than the buffers are refused before anything is remembered: the next opening
// in another spelling still finds the first local forms.
TEST_F(SessionDirsTest, TooLongDirectoriesAreRefusedAndForgotten) {
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    ASSERT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);
    std::string longest = install() + "/" + std::string(127 - install().size() - 1, 'x');
    std::string too_long = longest + "x";
    EXPECT_EQ(qvCfgSess_open(too_long.c_str(), app().c_str(), &sess_), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgSess_open(install().c_str(), too_long.c_str(), &sess_), QVCFG_E_INVARG);
    EXPECT_EQ(sess_, nullptr);

    std::string install_other = upper_with_backslashes(install());
    ASSERT_EQ(qvCfgSess_open(install_other.c_str(), app().c_str(), &sess_), QVCFG_E_GOOD);
    EXPECT_EQ(std::string(std::getenv("QORV")), install());
    ASSERT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);

    // 127 characters fit: the opening goes on and fails only for want of qvbuild.id there.
    EXPECT_EQ(qvCfgSess_open(longest.c_str(), app().c_str(), &sess_), QVCFG_E_ACLOAD);
}

TEST(SharePath, TakesNativeSeparatorsAndKeepsEveryOtherText) {
    EXPECT_STREQ(cfg_local_share_path("\\\\host\\share\\app"), "//host/share/app");
    EXPECT_STREQ(cfg_local_share_path("C:\\qv\\app"), "C:/qv/app");
    EXPECT_STREQ(cfg_local_share_path("/srv/qv/app"), "/srv/qv/app");
    EXPECT_EQ(cfg_local_share_path(std::string(128, 'a').c_str()), nullptr);
}
