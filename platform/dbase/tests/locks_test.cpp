// Locks across processes and handles, and what one process sees of another's writes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "test_tables.h"

using namespace dbase;

namespace {

const Field4Info kLockedColumns[] = {{"NAME", 'C', 8, 0}, {nullptr, 0, 0, 0}};
const Tag4Info kLockedTags[] = {{"NAME", "NAME", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};

// A second process, forked before it opens any engine file, that runs `work` and then waits
// for a byte on its pipe before it ends.
class Helper {
public:
    // Both pipes are made before the fork so that the two processes share them: `up` carries the
    // one-byte result of `work` to the test, `down` carries the byte that lets the child end.
    // `work` runs on the child's own copy of `code`, so settings the test changes afterwards do
    // not reach it.
    template <typename Work>
    Helper(Code4& code, Work work) {
        int up[2], down[2];
        EXPECT_EQ(pipe(up), 0);
        EXPECT_EQ(pipe(down), 0);
        pid_ = fork();
        if (pid_ == 0) {
            close(up[0]);
            // If the child kept this write end, its read below could never meet the end of the
            // pipe.
            close(down[1]);
            int rc = work(code);
            char done = static_cast<char>(rc == 0 ? 'y' : 'n');
            if (write(up[1], &done, 1) != 1) _exit(2);
            char release;
            // An end of the pipe (0) counts as a release too; only a failed read ends with 2.
            if (read(down[0], &release, 1) < 0) _exit(2);
            // The child must never return from the constructor, or it would run the rest of the
            // test a second time. Whatever `work` left open or locked stays so until this point.
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        from_ = up[0];
        to_ = down[1];
    }
    ~Helper() {
        // The release has to come before the wait, as the child is otherwise still blocked in its
        // read.
        release();
        waitpid(pid_, nullptr, 0);
    }
    // Blocks until `work` has returned in the child. Only one byte is ever sent, so call it once;
    // a child that died first gives end of pipe and the answer is false.
    bool ready() {
        char done = 0;
        return read(from_, &done, 1) == 1 && done == 'y';
    }
    void release() {
        // A second call does nothing, so a test may release early and leave the destructor to call
        // this again.
        if (to_ < 0) return;
        char go = 'g';
        EXPECT_EQ(write(to_, &go, 1), 1);
        close(to_);
        to_ = -1;
    }
    void kill_now() {
        kill(pid_, SIGKILL);
        // Waiting here makes sure the process is gone before the test tries the lock again.
        waitpid(pid_, nullptr, 0);
        close(to_);
        // Keeps the destructor's release from writing to a pipe that no longer has a reader, which
        // would raise SIGPIPE.
        to_ = -1;
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int from_ = -1;
    int to_ = -1;
};

class LocksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        file = path("l.cdb");
        Data4* data = d4create(&code, file.c_str(), kLockedColumns, kLockedTags);
        ASSERT_NE(data, nullptr);
        append_row(data, {"FIRST"});
        d4close(data);
    }
    // Work for a Helper that takes the file lock and leaves the table open, so the lock lasts
    // until the child ends. A null table is not checked for here.
    auto holder() {
        std::string name = file;
        return [name](Code4& c) { return d4lock_file(d4open(&c, name.c_str())); };
    }
    std::string file;
};

TEST_F(LocksTest, HeldFileLockRefusesASingleTryAndAWaitingTryGetsItOnRelease) {
    Helper other(code, holder());
    ASSERT_TRUE(other.ready());
    Data4* data = d4open(&code, file.c_str());
    // With `lock_wait` off a held lock is answered at once with r4locked.
    code.lock_wait = false;
    EXPECT_EQ(d4lock_file(data), r4locked);
    EXPECT_EQ(d4lock_index(data), 0);  // the index lock is another lock
    ASSERT_EQ(d4unlock(data), 0);
    code.lock_wait = true;
    auto start = std::chrono::steady_clock::now();
    // The release needs a thread of its own because d4lock_file blocks this one until the other
    // process lets go.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.release();
    });
    EXPECT_EQ(d4lock_file(data), 0);
    releaser.join();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

TEST_F(LocksTest, SecondHandleInTheSameProcessIsAnotherOwner) {
    Data4* first = d4open(&code, file.c_str());
    Data4* second = d4open(&code, file.c_str());
    code.lock_wait = false;
    ASSERT_EQ(d4lock_file(first), 0);
    // Locking again through the handle that already holds the lock succeeds.
    EXPECT_EQ(d4lock_file(first), 0);
    EXPECT_EQ(d4lock_file(second), r4locked);
    // append_row accepts any answer of zero or more from d4append, so the refusal shows in the
    // record count, which stays at 1.
    append_row(second, {"REFUSED"});
    EXPECT_EQ(d4reccount(second), 1);
    ASSERT_EQ(d4unlock(first), 0);
    EXPECT_EQ(d4lock_file(second), 0);
}

TEST_F(LocksTest, PackKeepsTheLocksOfItsHandleOnTheNewFiles) {
    Data4* data = d4open(&code, file.c_str());
    append_row(data, {"SECOND"});
    ASSERT_EQ(d4go(data, 1), 0);
    d4delete(data);
    ASSERT_EQ(d4lock_file(data), 0);
    ASSERT_EQ(d4lock_index(data), 0);
    ASSERT_EQ(d4pack(data), 0);
    // Opened after the pack, this handle meets the files as the pack left them: one of two records
    // remains, and both locks must still refuse it.
    Data4* other = d4open(&code, file.c_str());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(d4reccount(other), 1);
    code.lock_wait = false;
    EXPECT_EQ(d4lock_file(other), r4locked);
    EXPECT_EQ(d4lock_index(other), r4locked);
    // One unlock gives up the file lock and the index lock together.
    ASSERT_EQ(d4unlock(data), 0);
    EXPECT_EQ(d4lock_file(other), 0);
    EXPECT_EQ(d4lock_index(other), 0);
}

TEST_F(LocksTest, KilledHoldersLockIsGone) {
    Helper other(code, holder());
    ASSERT_TRUE(other.ready());
    Data4* data = d4open(&code, file.c_str());
    code.lock_wait = false;
    EXPECT_EQ(d4lock_file(data), r4locked);
    other.kill_now();
    EXPECT_EQ(d4lock_file(data), 0);
}

TEST_F(LocksTest, ReadingARecordLocksItUntilUnlock) {
    code.read_lock = true;
    code.lock_wait = false;
    Data4* reader = d4open(&code, file.c_str());
    Data4* writer = d4open(&code, file.c_str());
    ASSERT_EQ(d4top(reader), 0);
    // The lock d4top took on a single record is enough to refuse the whole file to another handle.
    EXPECT_EQ(d4lock_file(writer), r4locked);
    ASSERT_EQ(d4unlock(reader), 0);
    EXPECT_EQ(d4lock_file(writer), 0);
    // The other way round, a held file lock refuses the record lock that a read needs.
    EXPECT_EQ(d4top(reader), r4locked);
}

TEST_F(LocksTest, ReaderWaitingForTheFileLockGivesUpItsReadLocks) {
    code.read_lock = true;
    Data4* data = d4open(&code, file.c_str());
    // Both processes read the first record and hold read locks side by side; if each then waited
    // for the file lock without letting go, neither would get it.
    ASSERT_EQ(d4top(data), 0);
    std::string name = file;
    Helper other(code, [name](Code4& c) {
        c.read_lock = true;
        Data4* theirs = d4open(&c, name.c_str());
        if (d4top(theirs) != 0) return 1;
        return d4lock_file(theirs);  // waits for this process's read lock
    });
    // ready() cannot be used here: the child's `work` does not return before this process unlocks,
    // so the test gives it time to reach its wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    code.lock_wait = false;
    EXPECT_EQ(d4lock_file(data), 0);  // the other reader gave its read lock up while it waits
    ASSERT_EQ(d4unlock(data), 0);
    EXPECT_TRUE(other.ready());
}

TEST_F(LocksTest, WritesOfAnotherProcessAreSeen) {
    Data4* data = d4open(&code, file.c_str());
    d4tag_select(data, d4tag(data, "NAME"));
    // Seeking first makes this handle use the tag before the other process changes it. FIRST sorts
    // before SECOND, so nothing lies at or after the key.
    EXPECT_EQ(d4seek(data, "SECOND"), r4eof);
    std::string name = file;
    Helper other(code, [name](Code4& c) {
        Data4* theirs = d4open(&c, name.c_str());
        for (int i = 0; i < 200; ++i) {
            d4append_start(theirs);
            f4assign(d4field(theirs, "NAME"), i == 199 ? "SECOND" : "OTHER");
            if (d4append(theirs) != 0) return 1;
        }
        return d4close(theirs);
    });
    ASSERT_TRUE(other.ready());
    // One row from SetUp and 200 appended make 201, and SECOND was the last of them.
    EXPECT_EQ(d4reccount(data), 201);
    EXPECT_EQ(d4seek(data, "SECOND"), 0);
    EXPECT_EQ(d4recno(data), 201);
}

}  // namespace
