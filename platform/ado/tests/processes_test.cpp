// Connections of separate processes on one file: the engine's locks with the busy timeout,
// and recordsets that hold no lock while they sit open.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using fixture::ErrorOf;
using fixture::Rows;

// A second process that runs work(tell_ready, wait_for_go) and ends with its result (0: the
// work went as it should). It is forked while this process has no connection open on the file:
// the engine's record of its locks would come along.
class Process {
public:
    using Step = std::function<void()>;
    explicit Process(std::function<int(const Step& ready, const Step& wait)> work) {
        ::signal(SIGPIPE, SIG_IGN);  // a process that ended before Go is no failure of the test
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            const Step ready = [&] { (void)!::write(up[1], "r", 1); };
            const Step wait = [&] {
                char go;
                (void)!::read(down[0], &go, 1);
            };
            int rc = 1;
            try {
                rc = work(ready, wait);
            } catch (const com::Error& error) {
                std::fprintf(stderr, "second process: %s\n", error.description().c_str());
                rc = 2;
            }
            ::_exit(rc);
        }
        ::close(up[1]);
        ::close(down[0]);
        from_ = up[0];
        to_ = down[1];
    }
    ~Process() {
        if (pid_ > 0) Finish();
    }
    // Waits until the process says it is ready.
    bool Ready() {
        char ready = 0;
        return ::read(from_, &ready, 1) == 1;
    }
    void Go() { (void)!::write(to_, "g", 1); }
    // Lets it go on and waits for its end; its exit code.
    int Finish() {
        Go();
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        ::close(from_);
        ::close(to_);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    }

private:
    pid_t pid_ = -1;
    int from_ = -1, to_ = -1;
};

// The disk's syncs would make the thousands of commits below slow; the engine's locks are the
// same on a file system in memory.
struct InMemoryTemp {
    InMemoryTemp() {
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec)) ::setenv("TMPDIR", "/dev/shm", 1);
    }
};

class Processes : public ::testing::Test {
protected:
    void SetUp() override { fixture::Create(path); }
    void Insert(const ado::Connection& db, const char* id) {
        fixture::Run(db, "INSERT INTO Stock (FruitID, Amount) VALUES (?, 0)", {id});
    }
    InMemoryTemp in_memory;
    TempDir dir;
    const std::string path = dir / "AOInstances.mdb";
};

// Holds a write transaction with one row written, from when it says ready until hold ends.
std::function<int(const Process::Step&, const Process::Step&)> holder(const std::string& path,
                                                                      std::chrono::milliseconds hold) {
    return [path, hold](const Process::Step& ready, const Process::Step& wait) {
        ado::Connection db = fixture::Open(path);
        db.BeginTrans();
        fixture::Run(db, "INSERT INTO Stock (FruitID, Amount) VALUES ('A', 0)");
        ready();
        if (hold.count() > 0) std::this_thread::sleep_for(hold); else wait();
        db.CommitTrans();
        return 0;
    };
}

TEST_F(Processes, AWriterWaitsForAnotherProcessesTransaction) {
    Process a(holder(path, std::chrono::milliseconds(300)));
    ASSERT_TRUE(a.Ready());
    ado::Connection b = fixture::Open(path);
    const auto start = Clock::now();
    Insert(b, "B");
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_EQ(a.Finish(), 0);
    // B's row landed after A's commit.
    EXPECT_EQ(Rows(b, "SELECT FruitID FROM Stock WHERE FruitID IN ('A', 'B') ORDER BY rowid"),
              (std::vector<std::string>{"A", "B"}));
}

TEST_F(Processes, AWriterGivesUpAfterItsBusyTimeout) {
    Process a(holder(path, std::chrono::milliseconds(0)));
    ASSERT_TRUE(a.Ready());
    ado::Connection b = fixture::Open(path);
    b.SetBusyTimeout(100);
    const auto start = Clock::now();
    const com::Error error = ErrorOf([&] { Insert(b, "B"); });
    EXPECT_EQ(error.number(), ado::adErrEngine);
    EXPECT_EQ(b.Errors().at(0).NativeError, 5);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(90));
    ado::Recordset rs;
    rs.OpenTable("Stock", b, ado::adOpenKeyset, ado::adLockPessimistic);
    EXPECT_EQ(ErrorOf([&] { rs.AddNew(); }).number(), ado::adErrEngine);  // the lock is not to be had
    EXPECT_EQ(a.Finish(), 0);
    EXPECT_EQ(Rows(b, "SELECT FruitID FROM Stock WHERE FruitID IN ('A', 'B')"), std::vector<std::string>{"A"});
}

TEST_F(Processes, AnIdleRecordsetNeverDelaysAnotherProcess) {
    Process a([this](const Process::Step& ready, const Process::Step& wait) {
        ado::Connection db = fixture::Open(path);
        ado::Recordset keyset, query;
        keyset.OpenTable("Stock", db, ado::adOpenKeyset, ado::adLockPessimistic);
        keyset.MoveNext();
        query.Open("SELECT * FROM Fruit", db, ado::adOpenForwardOnly);
        ready();
        wait();
        // The row another process changed meanwhile is still the row the recordset holds.
        return keyset.RecordCount() == 4 && !query.IsEOF() ? 0 : 1;
    });
    ASSERT_TRUE(a.Ready());
    ado::Connection b = fixture::Open(path);
    b.SetBusyTimeout(100);
    const auto start = Clock::now();
    Insert(b, "B");
    fixture::Run(b, "UPDATE Stock SET Amount = 5 WHERE FruitID = 'F2'");
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(90));
    EXPECT_EQ(a.Finish(), 0);
}

TEST_F(Processes, OpeningTheFileAgainKeepsThisProcesssLocks) {
    ado::Connection holder = fixture::Open(path);
    holder.BeginTrans();
    for (int i = 0; i < 3; ++i) {
        ado::Connection again = fixture::Open(path);
        again.Close();
        EXPECT_EQ(ErrorOf([&] { fixture::Open(dir / "missing.mdb"); }).number(), ado::adErrEngine);
    }
    // A process of its own kind: a forked one would share this process's view of its locks.
    int status = 0;
    fixture::Sqlite3(path, "INSERT INTO Stock (FruitID) VALUES ('other')", 100, &status);
    EXPECT_NE(status, 0);
    holder.RollbackTrans();
    EXPECT_EQ(Rows(holder, "SELECT count(*) FROM Stock WHERE FruitID = 'other'"), std::vector<std::string>{"0"});
}

TEST_F(Processes, TwoProcessesAppendingLoseNoRow) {
    const auto appender = [this](const char* name) {
        return [this, name](const Process::Step& ready, const Process::Step& wait) {
            ado::Connection db = fixture::Open(path);
            ado::Recordset rs;
            rs.OpenTable("Stock", db, ado::adOpenKeyset, ado::adLockPessimistic, "FruitID = ?", {name});
            ready();
            wait();
            for (int32_t i = 0; i < 1000; ++i) {
                rs.AddNew();
                rs.Fields().Item("FruitID").SetValue(name);
                rs.Fields().Item("Amount").SetValue(i);
                rs.Update();
            }
            return rs.RecordCount() == 1000 ? 0 : 1;
        };
    };
    Process first(appender("P1")), second(appender("P2"));
    ASSERT_TRUE(first.Ready());
    ASSERT_TRUE(second.Ready());
    first.Go();
    second.Go();
    EXPECT_EQ(first.Finish(), 0);
    EXPECT_EQ(second.Finish(), 0);
    EXPECT_EQ(Rows(fixture::Open(path), "SELECT FruitID, count(*), count(DISTINCT Amount) FROM Stock "
                                        "WHERE FruitID LIKE 'P%' GROUP BY FruitID"),
              (std::vector<std::string>{"P1|1000|1000", "P2|1000|1000"}));
}

}  // namespace
