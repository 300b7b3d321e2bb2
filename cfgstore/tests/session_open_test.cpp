// What an opening answers for each kind of damaged installation or application, and that
// nothing of a failed opening stays behind.
#include <functional>
#include <string>
#include <vector>

#include "msg_catalogue.h"
#include "session_fixture.h"

namespace {

struct FailureCase {
    const char* what;
    std::function<void()> damage;
    int32_t expected;
    const char* message_key;  // a message whose catalogue text must have been shown, or null
};

bool shown_text(const std::vector<ShownMessage>& shown, const char* text) {
    for (const ShownMessage& m : shown) {
        if (m.message.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

using SessionOpenTest = SessionTest;

TEST_F(SessionOpenTest, NullArgumentsAreRefused) {
    EXPECT_EQ(qvCfgSess_open(nullptr, app().c_str(), &sess_), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgSess_open(install().c_str(), nullptr, &sess_), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgSess_open(install().c_str(), app().c_str(), nullptr), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgSess_close(nullptr), QVCFG_E_INVARG);
    QVCFG_SESS* none = nullptr;
    EXPECT_EQ(qvCfgSess_close(&none), QVCFG_E_INVARG);
}

TEST_F(SessionOpenTest, SampleApplicationOpensAndCloses) {
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    ASSERT_NE(sess_, nullptr);
    EXPECT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);
    EXPECT_EQ(sess_, nullptr);
    EXPECT_TRUE(shown().empty()) << texts()[0];
}

// Each failure answers its code with its message and leaves no session, no open table and no
// open lock registry: the same process then opens a sound copy.
TEST_F(SessionOpenTest, FailuresAnswerTheirCodeAndLeaveNothingOpen) {
    const std::vector<FailureCase> cases = {
        {"qvapp.id missing", [this] { remove("app/qvapp.id"); },
         QVCFG_E_ACLOAD, nullptr},
        {"qvbuild.id missing",
         [this] { remove("install/qvbuild.id"); },
         QVCFG_E_ACLOAD, nullptr},
        {"empty table map",
         [this] { dir_.write("install/ac/ac2ct.map", ""); },
         QVCFG_E_ACMAP, nullptr},
        {"type.ac missing",
         [this] { remove("install/ac/type.ac"); },
         QVCFG_E_ACLOAD, "noactype"},
        {"domain table missing",
         [this] { remove("app/domain.cdb"); },
         QVCFG_E_CDBOPEN, "notag"},
        {"reserved column missing from the definition and the table",
         [this] {
             edit("install/ac/object.ac", "field \"TAGCHGBITS\"", "* field \"TAGCHGBITS\"");
             rebuild_tables();
         },
         QVCFG_E_APPOPEN, nullptr},
        {"reserved column missing from the table only",
         [this] {
             edit("install/ac/object.ac", "field \"TAGCHGBITS\"", "* field \"TAGCHGBITS\"");
             rebuild_tables();
             edit("install/ac/object.ac", "* field \"TAGCHGBITS\"", "field \"TAGCHGBITS\"");
         },
         QVCFG_E_CDBOPEN, "notag"},
        {"lock registry cannot be made",
         [this] { dir_.mkdir("app/qvcmlock.cdb/x"); },
         QVCFG_E_APPOPEN, nullptr},
    };
    TempDir sound;
    fresh_copy(sound);
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_copy(dir_);
        c.damage();
        shown().clear();
        EXPECT_EQ(open(), c.expected);
        EXPECT_EQ(sess_, nullptr);
        if (sess_ != nullptr) qvCfgSess_close(&sess_);
        if (c.message_key != nullptr) {
            EXPECT_TRUE(shown_text(shown(), msg_text(c.message_key))) << c.message_key;
        }
        ASSERT_EQ(qvCfgSess_open((sound / "install").c_str(), (sound / "app").c_str(), &sess_),
                  QVCFG_E_GOOD);
        EXPECT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);
    }
}

// Only the release majors are compared; whatever major a readable marker file names, the
// session opens and is usable.
TEST_F(SessionOpenTest, ReleaseMismatchOpensAUsableSession) {
    struct Case {
        const char* app_release;
        int32_t expected;
    };
    for (const Case& c : {Case{"6.2.0", QVCFG_E_NOTCOMP}, Case{"7.5.1", QVCFG_E_GOOD},
                          Case{"-1.0.0", QVCFG_E_NOTCOMP}, Case{"0.0.0", QVCFG_E_NOTCOMP}}) {
        SCOPED_TRACE(c.app_release);
        fresh_copy(dir_);
        edit("app/qvapp.id", "Release: 7.0.0", std::string("Release: ") + c.app_release);
        ASSERT_EQ(open(), c.expected);
        ASSERT_NE(sess_, nullptr);
        EXPECT_EQ(qvCfgSess_num_ac(sess_), 10);
        EXPECT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);
        EXPECT_EQ(open(), c.expected);
        EXPECT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);
    }
}

TEST_F(SessionOpenTest, SecondOpeningLeavesTheFirstUntouched) {
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    QVCFG_SESS* first = sess_;
    EXPECT_EQ(open(), QVCFG_E_MULTSESS);
    EXPECT_EQ(sess_, first);
    QVCFG_SESS* other = nullptr;
    EXPECT_EQ(qvCfgSess_open(install().c_str(), app().c_str(), &other), QVCFG_E_MULTSESS);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(qvCfgSess_num_ac(sess_), 10);
    QVCFG_AC* ac = nullptr;
    EXPECT_EQ(qvCfgSess_nth_ac(sess_, 0, &ac), QVCFG_E_GOOD);
    EXPECT_STREQ(qvCfgAC_get_filename(ac), "alarm.ac");

    // A second opening on another installation is refused without moving the open session's
    // catalogue to that installation.
    namespace fs = std::filesystem;
    fs::copy(dir_ / "install", dir_ / "other", fs::copy_options::recursive);
    dir_.write("install/msg/en/probe.txt", "WHERE \"first\"\n");
    dir_.write("other/msg/en/probe.txt", "WHERE \"other\"\n");
    const std::string other_install = dir_ / "other";
    EXPECT_EQ(qvCfgSess_open(other_install.c_str(), app().c_str(), &other), QVCFG_E_MULTSESS);
    ASSERT_GE(msg_load_domain("probe"), 0);
    EXPECT_STREQ(msg_text("WHERE"), "first");

    // The build files are read before the open session is noticed.
    remove("app/qvapp.id");
    EXPECT_EQ(open(), QVCFG_E_ACLOAD);
    EXPECT_EQ(sess_, first);
    EXPECT_EQ(qvCfgSess_close(&sess_), QVCFG_E_GOOD);
}
