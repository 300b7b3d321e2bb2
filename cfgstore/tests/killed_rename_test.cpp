// A rename killed part way, in another process: the next session completes it, or finds that
// nothing was written, and every reference, cross reference and the tag table agree.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cmlock_peer.h"
#include "msg_catalogue.h"
#include "session/lock_registry.h"
#include "reader_process.h"
#include "row_fixture.h"
#include "tags/tgedit_intent.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr int kAlarms = 400;
constexpr int kLogs = 600;
// 400 alarms + 600 logs + 2 from the sample = 1002. The same total is expected of the cross
// references, one for each reference.
constexpr int kReferences = kAlarms + kLogs + 2;  // the sample names MOTOR in two alarms besides

// How often each name stands where a tag can be named.
struct Counts {
    int old_refs = 0, new_refs = 0, old_xrefs = 0, new_xrefs = 0;
    bool old_tag = false, new_tag = false;
};

// Each test works on its own copy of the application, while the filled one is built once and only
// copied from afterwards. A helper process does the rename that gets killed; the fixture's own
// session then opens the same directory and counts what is left.
class KilledRename : public RowTest {
protected:
    // The sample with 1,000 more references to MOTOR in the alarms and the logging, made once.
    static void SetUpTestSuite() {
        RowTest::SetUpTestSuite();
        filled_ = new TempDir;
    }
    static void TearDownTestSuite() {
        delete filled_;
        filled_ = nullptr;
    }
    void SetUp() override {
        RowTest::SetUp();
        // Whichever test runs first does the filling; later ones find the directory and skip it.
        // Filling uses this test's own copy and session, which is why it follows the base SetUp.
        if (!fs::exists(*filled_ / "app")) fill();
        fs::create_directories(dir_ / "install/bin");
        fs::copy_file(QV_TGEDIT_STANDIN, dir_ / "install/bin/lgtgedit");
    }

    void fill() {
        QVCFG_AC* alarm = open_ac("alarm.ac");
        QVCFG_AC* logging = open_ac("logging.ac");
        ASSERT_TRUE(alarm != nullptr && logging != nullptr);
        QVCFG_CDB* alarms = table(alarm, "ALMDEF");
        QVCFG_CDB* logs = table(logging, "LOGDEF");
        for (int i = 0; i < kAlarms; ++i) {
            // Alternates between MOTOR[1] and MOTOR[2], so references carry an index after the tag
            // name and the rename has to keep it.
            const std::string tag = "MOTOR[" + std::to_string(i % 2 + 1) + "]";
            ASSERT_EQ(insert(alarms, {{"DOMAIN", "SHARED"}, {"GROUP", "TANKS"}, {"TAGNAME", tag.c_str()},
                                      {"ALMTYPE", "HI"}, {"LIMIT", "50"}, {"DEADBAND", "1"}, {"MESSAGE", "m"}}),
                      0);
        }
        for (int i = 0; i < kLogs; ++i)
            ASSERT_EQ(insert(logs, {{"DOMAIN", "SHARED"}, {"TAGNAME", "MOTOR[2]"}, {"MODE", "PERIODIC"},
                                    {"RATE", "60"}, {"LOGFILE", "DATALOG"}}),
                      0);
        // The session is closed before the copy, so that the files are taken with no session of
        // this process still working on them.
        qvCfgSess_close(&sess_);
        fs::copy(dir_ / "app", *filled_ / "app", fs::copy_options::recursive);
    }

    // The filled application in place of the test's copy, with no session open.
    void use_filled_copy() {
        if (sess_ != nullptr) qvCfgSess_close(&sess_);
        fs::remove_all(dir_ / "app");
        fs::copy(*filled_ / "app", dir_ / "app", fs::copy_options::recursive);
    }

    // Starts the rename of MOTOR to PUMP in another process and kills it once `moment` says so;
    // false when the rename ended before (a moment too short for this machine's load to catch).
    bool kill_rename_when(const std::function<bool()>& moment) {
        // argv points into these strings, so args must stay alive and unchanged until the spawn.
        // The argument array has to end with a null pointer.
        std::vector<std::string> args = {QV_TAG_RENAME_HELPER, install(), app(), "MOTOR", "PUMP"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        int status = 0;
        // Bounds the wait at 60 seconds. If the moment never comes, the loop ends and the process
        // is killed wherever it stands.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!moment() && std::chrono::steady_clock::now() < deadline) {
            // A helper that ended by itself has been reaped here, so its pid must not be signalled
            // any more. Ending early is accepted only with exit status 0.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::kill(pid, SIGKILL);
        // Waiting for the end makes sure the process is gone before the caller reads the record or
        // opens a session.
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        // The helper can still finish between the moment and the signal. It then exits with 0, and
        // that counts as not killed.
        return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // A missing record and an empty one both give "", so callers can treat "" as no rename
    // pending.
    std::string record() const {
        const fs::path path = dir_ / "app/qvcmlock.ren";
        return fs::exists(path) ? dir_.read("app/qvcmlock.ren") : "";
    }
    // Matches the phase as a whole line after an earlier one. In "MOTOR\nPUMP\nupdate\n" it finds
    // "update", but not while the closing newline is still unwritten.
    bool recorded(const std::string& phase) const { return record().find("\n" + phase + "\n") != std::string::npos; }

    Counts count() {
        Counts counts;
        QVCFG_CDB* tables[] = {table(open_ac("alarm.ac"), "ALMDEF"), table(open_ac("logging.ac"), "LOGDEF")};
        for (QVCFG_CDB* cdb : tables) {
            set_all(cdb, {{"DOMAIN", "SHARED"}});
            qvCfgCDB_select_truncate(cdb, "DOMAIN");
            for (const std::string& name : rows(cdb, "TAGNAME")) {
                // References are matched by prefix with the bracket, as they carry an index, while
                // cross references below hold the bare tag name and are compared whole.
                counts.old_refs += name.rfind("MOTOR[", 0) == 0;
                counts.new_refs += name.rfind("PUMP[", 0) == 0;
            }
        }
        QVCFG_CDB* xref = nullptr;
        QVCFG_XREF* ref = nullptr;
        EXPECT_EQ(qvCfgXREF_get_cdb(sess_, &xref), 0);
        EXPECT_EQ(qvCfgXREF_create(&ref), 0);
        EXPECT_EQ(qvCfgXREF_select_begin(xref), 0);
        for (int32_t rc = qvCfgXREF_select_first(xref, ref); rc == 0; rc = qvCfgXREF_select_next(xref, ref)) {
            // Room for a name of 32 characters and its terminator; the record test below refuses a
            // name of 33.
            char name[33];
            qvCfgXREF_get_attrval(ref, QVCFGXREF_ATTR_NAME, name, sizeof name);
            counts.old_xrefs += std::string(name) == "MOTOR";
            counts.new_xrefs += std::string(name) == "PUMP";
        }
        qvCfgXREF_select_end(xref);
        qvCfgXREF_destroy(&ref);
        QVCFG_CDB* object = nullptr;
        QVCFG_TAG* tag = nullptr;
        EXPECT_EQ(qvCfgObj_get_cdb(sess_, &object), 0);
        EXPECT_EQ(qvCfgTag_create(&tag), 0);
        EXPECT_EQ(qvCfgObj_select_begin(object), 0);
        // A result of 0 means the tag was found, so after a complete rename exactly one of the two
        // flags is set.
        counts.old_tag = qvCfgObj_select_name(object, "MOTOR", tag) == 0;
        counts.new_tag = qvCfgObj_select_name(object, "PUMP", tag) == 0;
        qvCfgObj_select_end(object);
        qvCfgTag_destroy(&tag);
        return counts;
    }

    // Renames through the object table in this process; the result of the update.
    int32_t rename(const char* from, const char* to) {
        QVCFG_CDB* object = nullptr;
        QVCFG_TAG* tag = nullptr;
        EXPECT_EQ(qvCfgObj_get_cdb(sess_, &object), 0);
        EXPECT_EQ(qvCfgTag_create(&tag), 0);
        EXPECT_EQ(qvCfgObj_select_begin(object), 0);
        EXPECT_EQ(qvCfgObj_select_name(object, from, tag), 0);
        // The tag selected under the old name is changed only in its name and written back; the
        // update is what carries out the rename. Its result is returned unchecked, for the caller
        // to judge.
        qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_NAME, to);
        const int32_t rc = qvCfgObj_select_update(object, tag, err_);
        qvCfgObj_select_end(object);
        qvCfgTag_destroy(&tag);
        return rc;
    }

    // Demands all or nothing: 1002 references and cross references under one name, none under the
    // other, and only that name in the tag table. A half-finished rename fails at least one of
    // these checks.
    void expect_all(const Counts& counts, bool renamed) {
        EXPECT_EQ(renamed ? counts.new_refs : counts.old_refs, kReferences);
        EXPECT_EQ(renamed ? counts.old_refs : counts.new_refs, 0);
        EXPECT_EQ(renamed ? counts.new_xrefs : counts.old_xrefs, kReferences);
        EXPECT_EQ(renamed ? counts.old_xrefs : counts.new_xrefs, 0);
        EXPECT_EQ(counts.new_tag, renamed);
        EXPECT_EQ(counts.old_tag, !renamed);
    }

    // Reads the four tables with a separate Python reader, so that a file only this library could
    // still open would be noticed. Called with the session closed.
    void expect_readable() {
        for (const char* file : {"almdef.cdb", "logdef.cdb", "xref.cdb", "object.cdb"}) {
            const auto read = dbase::test::run_reader({"/usr/bin/python3", dbase::test::python_reader(), app() + "/" + file});
            EXPECT_EQ(read.exit_code, 0) << file;
        }
    }

    static TempDir* filled_;
};

TempDir* KilledRename::filled_ = nullptr;


TEST_F(KilledRename, TheNextSessionCompletesItOrFindsNothingWritten) {
    struct Moment {
        const char* name;
        std::function<bool()> reached;
    };
    // Builds a condition that is true a given time after the record first names the phase. The
    // delay moves the kill from the start of the phase into its work. Everything is captured by
    // value because the returned function outlives this call.
    const auto after = [this](const char* phase, int milliseconds) {
        return [this, phase, milliseconds] {
            if (!recorded(phase)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            return true;
        };
    };
    // The moments follow the order of the rename. The first is seen by a file and not by the
    // record, so there the kill may come before any record exists. The delays depend on the phases
    // lasting long enough, which the 1,000 added references provide.
    const Moment moments[] = {
        {"in the check phase", [this] { return fs::exists(dir_ / "app/lgtgedit.tei"); }},
        {"in the update phase", after("update", 20)},
        {"in the cross-reference rename", after("xrefs", 5)},
        {"after the cross-reference rename", after("tags", 0)},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        use_filled_copy();
        const bool killed = kill_rename_when(moment.reached);
        // Must be read before the session opens, since opening completes the rename and clears the
        // record.
        const bool began = !record().empty();
        SCOPED_TRACE(killed ? "killed with the record \"" + record() + "\"" : "the rename ended first");
        shown().clear();
        ASSERT_EQ(open(), QVCFG_E_GOOD);
        // Without a record the rename had written nothing, or had completed before its kill.
        const Counts counts = count();
        // With a record, the opening has to finish the rename. Without one, the tag table tells
        // whether the helper had already completed it.
        const bool renamed = began || counts.new_tag;
        // An unrenamed application is acceptable only after a kill; a helper that ended by itself
        // must have renamed.
        EXPECT_TRUE(renamed || killed);
        expect_all(counts, renamed);
        if (began) {
            char done[256];
            std::snprintf(done, sizeof done, msg_text("tg_rendone"), "MOTOR", "PUMP");
            // Completing the rename is reported in exactly one message that names both tags; when
            // there was nothing to complete, no message may appear.
            EXPECT_EQ(texts(), (Names{std::string(msg_text("CDBTGEDIT")) + "|" + done}));
        } else {
            EXPECT_EQ(texts(), Names{});
        }
        EXPECT_EQ(record(), "");
        qvCfgSess_close(&sess_);
        expect_readable();
        // Once complete, nothing is left to do, and renaming back is a rename like any other.
        shown().clear();
        ASSERT_EQ(open(), QVCFG_E_GOOD);
        EXPECT_EQ(texts(), Names{});
        if (renamed) {
            EXPECT_EQ(rename("PUMP", "MOTOR"), 0) << (texts().empty() ? "" : texts()[0]);
            expect_all(count(), false);
        }
        // Stops at the first failing moment, as an assertion in a called helper does not end the
        // test by itself.
        if (HasFailure()) return;
    }
}

// While another process writes, the opening leaves the record; the same rename asked again
// then completes it, taking the rows that were renamed already as done.
TEST_F(KilledRename, TheSameRenameAskedAgainCompletesIt) {
    use_filled_copy();
    ASSERT_TRUE(kill_rename_when([&] {
        if (!recorded("update")) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return true;
    }));
    ASSERT_NE(record(), "");
    Peer writer;
    ASSERT_EQ(writer.run("open " + app()), 0);
    // A write announcement waits, as every writer's does, while the registry is held.
    int announced = CMLOCK_E_EXCL;
    // Tries again only while the registry is held, up to 500 times with 10 ms between, about 5
    // seconds. Any other result ends the loop and is judged by the assertion below.
    for (int i = 0; i < 500 && (announced = writer.run("bw")) == CMLOCK_E_EXCL; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(announced, 0);
    shown().clear();
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    EXPECT_EQ(texts(), Names{});
    // The record has to outlast the opening, as it is what lets the repeated rename continue the
    // interrupted one.
    EXPECT_NE(record(), "");
    ASSERT_EQ(writer.run("ew"), 0);
    EXPECT_EQ(rename("MOTOR", "PUMP"), 0) << (texts().empty() ? "" : texts()[0]);
    // The full count under the new name shows that rows renamed before the kill and rows renamed
    // now add up, with none left out.
    expect_all(count(), true);
    EXPECT_EQ(record(), "");
}

}  // namespace

namespace {

TEST(RenameRecord, OnlyAWholeRecordOfTwoNamesAndAKnownPhaseIsTaken) {
    TgeditIntent intent;
    ASSERT_TRUE(tgedit_intent_parse("MOTOR\nPUMP\nxrefs\n", intent));
    EXPECT_EQ(intent.old_name, "MOTOR");
    EXPECT_EQ(intent.new_name, "PUMP");
    EXPECT_EQ(intent.phase, TgeditPhase::xrefs);
    const std::string long_name(33, 'A');
    // In order: empty text, no newline after the phase, no phase, an unknown phase, an empty new
    // name, equal names, a line too many, a space in a name, and a name of 33 characters.
    for (const std::string& text : std::vector<std::string>{"", "MOTOR\nPUMP\nupdate", "MOTOR\nPUMP\n", "MOTOR\nPUMP\nlater\n",
                                   "MOTOR\n\nupdate\n", "MOTOR\nMOTOR\nupdate\n", "MOTOR\nPUMP\nupdate\nmore\n",
                                   "MO TOR\nPUMP\nupdate\n", "MOTOR\n" + long_name + "\nupdate\n"}) {
        // Starts from the valid intent, so the check after the refusal shows that the target kept
        // its new name. The empty, equal and overlong names are the telling cases, as their text
        // would put something other than PUMP there.
        TgeditIntent kept = intent;
        EXPECT_FALSE(tgedit_intent_parse(text, kept)) << text;
        EXPECT_EQ(kept.new_name, "PUMP");
    }
}

}  // namespace
