#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "dbase/dbase.h"
#include "table/engine_start.h"
#include "cmlock_peer.h"
#include "session/lock_registry.h"
#include "temp_dir.h"

namespace {

// The LOCKNUM values of the registry's live records, in record order, read through an open of
// their own without record locks (the registry may be locked meanwhile).
std::vector<std::string> live_records(const std::string& directory) {
    std::vector<std::string> values;
    dbase::Code4* context = table_engine_start();
    const bool read_lock = context->read_lock;
    context->read_lock = false;
    dbase::Data4* file = dbase::d4open(context, (directory + "/qvcmlock.cdb").c_str());
    context->read_lock = read_lock;
    if (file == nullptr) return values;
    context->read_lock = false;
    for (int32_t n = 1; n <= dbase::d4reccount(file); ++n) {
        dbase::d4go(file, n);
        if (!dbase::d4deleted(file)) values.emplace_back(dbase::f4str(dbase::d4field(file, "LOCKNUM")));
    }
    context->read_lock = read_lock;
    dbase::d4close(file);
    for (auto& v : values) v.erase(v.find_last_not_of(' ') + 1);
    return values;
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

class LockRegistry : public ::testing::Test {
protected:
    void TearDown() override {
        cmlock_set_end_wait_limit(0);
        cmlock_close();
    }
    std::string file(const std::string& name) const { return dir_ / name; }

    TempDir dir_;
};

TEST_F(LockRegistry, FirstWriteTakesANumberAndItsMarker) {
    ASSERT_EQ(cmlock_open(dir_.path().c_str()), 0);
    EXPECT_EQ(cmlock_open(dir_.path().c_str()), -1);
    ASSERT_EQ(cmlock_begin_write(), 0);
    EXPECT_TRUE(exists(file("qvcmlock.1")));
    EXPECT_EQ(live_records(dir_.path()), std::vector<std::string>{"1"});
    EXPECT_EQ(cmlock_begin_write(), 0);  // nested
    EXPECT_EQ(cmlock_end_write(5), 1);   // one level remains
    EXPECT_EQ(cmlock_end_write(5), 0);
    EXPECT_EQ(live_records(dir_.path()), std::vector<std::string>{"0"});
    EXPECT_EQ(cmlock_end_write(5), 5);   // no level left: the status itself

    ASSERT_EQ(cmlock_begin_write(), 0);
    EXPECT_EQ(live_records(dir_.path()), std::vector<std::string>{"1"});
    EXPECT_EQ(cmlock_end_write(0), 0);

    // A process's own read transaction is refused inside its write, and the reverse.
    ASSERT_EQ(cmlock_begin_write(), 0);
    EXPECT_EQ(cmlock_begin_read(), -7);
    EXPECT_EQ(cmlock_end_write(0), 0);
    ASSERT_EQ(cmlock_begin_read(), 0);  // its own idle marker does not count as a dead process
    EXPECT_EQ(live_records(dir_.path()), std::vector<std::string>{"0"});
    EXPECT_EQ(cmlock_begin_write(), -4);
    EXPECT_EQ(cmlock_query(), 1);
    EXPECT_EQ(cmlock_end_read(), 0);
    EXPECT_EQ(cmlock_query(), 0);

    // Closing gives the number back.
    cmlock_close();
    EXPECT_FALSE(exists(file("qvcmlock.1")));
    EXPECT_TRUE(live_records(dir_.path()).empty());
}

TEST_F(LockRegistry, WritersAndReadersOfTwoProcessesExcludeEachOther) {
    Peer a;
    ASSERT_EQ(a.run("open " + dir_.path()), 0);
    ASSERT_EQ(cmlock_open(dir_.path().c_str()), 0);

    ASSERT_EQ(a.run("bw"), 0);
    EXPECT_EQ(cmlock_begin_read(), -7);
    EXPECT_EQ(cmlock_query(), -7);
    ASSERT_EQ(a.run("ew"), 0);

    ASSERT_EQ(cmlock_begin_read(), 0);
    EXPECT_EQ(a.run("bw"), -4);
    EXPECT_EQ(a.run("br"), -4);
    EXPECT_EQ(cmlock_end_read(), 0);
    EXPECT_EQ(a.run("bw"), 0);

    // Writers do not exclude each other; each has its own number.
    ASSERT_EQ(cmlock_begin_write(), 0);
    EXPECT_TRUE(exists(file("qvcmlock.2")));
    EXPECT_EQ(live_records(dir_.path()), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(cmlock_end_write(0), 0);
    EXPECT_EQ(a.run("ew"), 0);
}

TEST_F(LockRegistry, EndOfAWriteWaitsForTheRegistryWithinTheTestBound) {
    ASSERT_EQ(cmlock_open(dir_.path().c_str()), 0);
    ASSERT_EQ(cmlock_begin_write(), 0);
    // Another holder of the registry lock: a second open has a lock of its own.
    dbase::Data4* holder = dbase::d4open(table_engine_start(), file("qvcmlock.cdb").c_str());
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(cmlock_try_lock(holder), 0);

    cmlock_set_end_wait_limit(200);
    EXPECT_EQ(cmlock_end_write(0), -4);  // the bound expired: the level stays
    EXPECT_EQ(cmlock_begin_read(), -7);
    dbase::d4unlock(holder);
    dbase::d4close(holder);
    EXPECT_EQ(cmlock_end_write(0), 0);
    EXPECT_EQ(live_records(dir_.path()), std::vector<std::string>{"0"});
}

TEST_F(LockRegistry, AReaderSweepsDeadProcesses) {
    Peer writer;
    Peer idle;
    ASSERT_EQ(writer.run("open " + dir_.path()), 0);
    ASSERT_EQ(idle.run("open " + dir_.path()), 0);
    ASSERT_EQ(idle.run("bw"), 0);
    ASSERT_EQ(idle.run("ew"), 0);
    ASSERT_EQ(writer.run("bw"), 0);
    writer.kill();
    idle.kill();
    ASSERT_TRUE(exists(file("qvcmlock.1")));
    ASSERT_TRUE(exists(file("qvcmlock.2")));

    ASSERT_EQ(cmlock_open(dir_.path().c_str()), 0);
    EXPECT_EQ(cmlock_begin_read(), 0);
    EXPECT_TRUE(live_records(dir_.path()).empty());
    EXPECT_TRUE(exists(file("qvcmlock.1")));   // died idle: its marker stays for reuse
    EXPECT_FALSE(exists(file("qvcmlock.2")));  // died inside a write
    EXPECT_EQ(cmlock_end_read(), 0);

    ASSERT_EQ(cmlock_begin_write(), 0);  // takes the first freed record and its old marker
    EXPECT_EQ(live_records(dir_.path()), std::vector<std::string>{"1"});
    EXPECT_EQ(cmlock_end_write(0), 0);
}

TEST_F(LockRegistry, DamagedOrForeignRegistries) {
    // Not a data file at all: replaced by an empty registry.
    dir_.write("qvcmlock.cdb", "garbage that is no table");
    ASSERT_EQ(cmlock_open(dir_.path().c_str()), 0);
    EXPECT_EQ(cmlock_begin_write(), 0);
    EXPECT_EQ(cmlock_end_write(0), 0);
    cmlock_close();

    // A table without LOCKNUM is kept but refuses both transactions.
    std::remove(file("qvcmlock.cdb").c_str());
    const dbase::Field4Info other[] = {{"OTHER", 'C', 6, 0}, {nullptr, 0, 0, 0}};
    dbase::Data4* table = dbase::d4create(table_engine_start(), file("qvcmlock.cdb").c_str(), other, nullptr);
    ASSERT_NE(table, nullptr);
    dbase::d4close(table);
    ASSERT_EQ(cmlock_open(dir_.path().c_str()), 0);
    EXPECT_EQ(cmlock_begin_read(), -8);
    EXPECT_EQ(cmlock_begin_write(), -8);
    cmlock_close();

    // A directory that cannot hold the registry.
    EXPECT_EQ(cmlock_open((dir_ / "missing").c_str()), -3);
    EXPECT_EQ(cmlock_begin_read(), -1);
    EXPECT_EQ(cmlock_begin_write(), -1);
}

TEST_F(LockRegistry, MarkerFilesFollowTheirNumbers) {
    dbase::Data4* file = nullptr;
    EXPECT_EQ(cmlock_open_file(dir_.path().c_str(), 1000, 1, &file), -2);
    EXPECT_EQ(cmlock_open_file(dir_.path().c_str(), 7, 0, &file), -5);
    dir_.write("qvcmlock.7", "not a table");
    EXPECT_EQ(cmlock_open_file(dir_.path().c_str(), 7, 0, &file), -5);
    EXPECT_FALSE(exists(this->file("qvcmlock.7")));  // a damaged marker is removed
    ASSERT_EQ(cmlock_open_locked(dir_.path().c_str(), 7, 1, &file), 0);
    dbase::Data4* probe = nullptr;
    EXPECT_EQ(cmlock_open_locked(dir_.path().c_str(), 7, 0, &probe), -4);  // own lock holds
    EXPECT_EQ(probe, nullptr);
    dbase::d4close(file);
    EXPECT_EQ(cmlock_remove_marker(dir_.path().c_str(), 7), 0);
    EXPECT_EQ(cmlock_remove_marker(dir_.path().c_str(), 1000), -1);

    EXPECT_STREQ(cmlock_error_text(-8), "elock_e_schema");
    EXPECT_STREQ(cmlock_error_text(-99), "elock_e_gen");
}

}  // namespace
