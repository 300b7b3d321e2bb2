// Row edits between processes: a tag edit's read transaction in another process keeps every
// edit out, and two processes that insert into one table at once leave every row in it.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <set>

#include "cmlock_peer.h"
#include "msg_catalogue.h"
#include "plant_fixture.h"
#include "reader_process.h"
#include "session/lock_registry.h"

namespace {

using Names = std::vector<std::string>;

class RowProcesses : public PlantTest {};

TEST_F(RowProcesses, AReadTransactionElsewhereRefusesEveryEditAndNothingIsWritten) {
    fill_plants();
    Peer reader;
    ASSERT_EQ(reader.run("open " + app()), 0);
    ASSERT_EQ(reader.run("br"), 0);
    // Drops earlier messages, so that the list compared below holds only those of the three
    // refused edits.
    shown().clear();
    EXPECT_EQ(insert(unit_, {{"DOMAIN", "SHARED"}, {"CODE", "A"}, {"UNITNO", "9"}}), QVCFG_E_DBLOCK);
    go_to_plant("P1");
    set(plant_, "CODE", "Q");
    // The selection begun by go_to_plant is still open here, and the refused update does not end
    // it: the delete and the select_end after it run on the same selection.
    EXPECT_EQ(qvCfgCDB_select_update(plant_, err_), QVCFG_E_DBLOCK);
    EXPECT_EQ(qvCfgCDB_select_delete(plant_), QVCFG_E_DBLOCK);
    ASSERT_EQ(qvCfgCDB_select_end(plant_), 0);
    const std::string refused = std::string(msg_text("Error")) + "|" + cmlock_error_text(CMLOCK_E_EXCL);
    // One message for each refused call, in order: insert, update, delete.
    EXPECT_EQ(texts(), (Names{refused, refused, refused}));
    ASSERT_EQ(reader.run("er"), 0);
    // The codes are still A and B, so the Q put into the buffer did not reach the file.
    EXPECT_EQ(codes(plant_), (Names{"A", "B"}));
    EXPECT_EQ(codes(unit_), (Names{"A", "A", "B", "B"}));
    set_all(plant_, {{"DOMAIN", "SHARED"}});
    // Widens the selection from one plant to the whole table; rows() is then called without
    // values, so it keeps these criteria.
    qvCfgCDB_select_truncate(plant_, "DOMAIN");
    EXPECT_EQ(rows(plant_, "NAME"), (Names{"P1", "P2"}));
}

// Starts the insert helper for count units named prefix<n>; its process id.
pid_t start_inserts(const std::string& install, const std::string& app, const char* count, const char* prefix) {
    // Owns the strings that argv points into, so it must not change once argv is filled.
    // posix_spawn wants writable pointers ended by a null one.
    std::vector<std::string> args = {QV_ROW_INSERT_HELPER, install, app, count, prefix};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Gives -1 when the process did not start, could not be waited for or was ended by a signal. A
// real exit status lies between 0 and 255, so the two cannot be confused.
int exit_code(pid_t pid) {
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RowProcesses, TwoProcessesInsertingIntoOneTableLeaveEveryRowInIndexOrder) {
    // The helpers open sessions of their own; this one waits for them.
    qvCfgSess_close(&sess_);
    // Both are started before either is waited for, so that their inserts overlap. The prefixes
    // keep the names apart: A0 to A199 and B0 to B199, 400 in all.
    const pid_t first = start_inserts(install(), app(), "200", "A");
    const pid_t second = start_inserts(install(), app(), "200", "B");
    EXPECT_EQ(exit_code(first), 0);
    EXPECT_EQ(exit_code(second), 0);

    // The earlier pointers belonged to the session closed above, so the AC and the table are
    // looked up again in a new one.
    ac_ = open_ac("plant.ac");
    unit_ = table(ac_, "UNIT");
    const Names walked = codes(unit_);
    EXPECT_EQ(walked.size(), 400u);
    set_all(unit_, {{"DOMAIN", "SHARED"}});
    qvCfgCDB_select_truncate(unit_, "DOMAIN");
    const Names numbers = rows(unit_, "UNITNO");
    ASSERT_EQ(numbers.size(), 400u);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    // A sorted list may still hold equal neighbours; the set shows that no name came twice.
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), 400u);

    // The independent reader walks the index in the same order.
    const auto read = dbase::test::run_reader(
        {"/usr/bin/perl", dbase::test::perl_reader(), app() + "/unit.cdb", app() + "/unit.mdx", "UNITNDX"});
    ASSERT_EQ(read.exit_code, 0) << read.output;
    Names keys;
    const size_t tag = read.output.find("TAG UNITNDX\n");
    ASSERT_NE(tag, std::string::npos) << read.output;
    // The heading with its line break is 12 characters long, so reading starts at the first key.
    // Each line gives the text before its '|'.
    for (size_t at = tag + 12; at < read.output.size();) {
        const size_t end = read.output.find('\n', at);
        const std::string line = read.output.substr(at, end - at);
        keys.push_back(line.substr(0, line.find('|')));
        at = end + 1;
    }
    ASSERT_EQ(keys.size(), 400u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // The domain and the code are padded to eight characters each, then comes the unit. Units sort
    // as text, so the last is B99 and not B199, because '9' follows '1'.
    EXPECT_EQ(keys.front(), "SHARED  C       A0");
    EXPECT_EQ(keys.back(), "SHARED  C       B99");
}

}  // namespace
