// A writer process killed at any moment: the next process that opens the table finds every tag
// in step with the records, and independent readers still read the files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "reader_process.h"
#include "tags_in_step.h"
#include "test_tables.h"

using namespace dbase;

namespace {

constexpr int kRows = 3000;

// What the writer is doing, shared with the test process.
struct Progress {
    std::atomic<int> writes{0};
    std::atomic<int> flushing{0};
    std::atomic<int> packing{0};
    std::atomic<int> next_id{0};
};

const Field4Info kKilledColumns[] = {{"ID", 'C', 8, 0}, {"VAL", 'C', 10, 0}, {"CHK", 'C', 10, 0}, {nullptr, 0, 0, 0}};
const Tag4Info kKilledTags[] = {{"IDS", "ID", nullptr, e4unique, 0},
                          {"VALS", "VAL", nullptr, 0, 0},
                          {nullptr, nullptr, nullptr, 0, 0}};

// Sets a record's value; CHK repeats it, so that a record written by halves shows.
void set_value(Data4* data, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "V%09u", value % 1000000000u);
    f4assign(d4field(data, "VAL"), text);
    f4assign(d4field(data, "CHK"), text);
}

void append_with_id(Data4* data, int id, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "R%07d", id);
    d4append_start(data);
    f4assign(d4field(data, "ID"), text);
    set_value(data, value);
    d4append(data);
}

// Runs in the child until it is killed: runs of key changes under the file lock with appends,
// deletes and recalls among them, each run settled at d4unlock, and now and then a pack.
[[noreturn]] void write_forever(const std::string& table, Progress* progress) {
    Code4 code;
    code4init(&code);
    code.reports_off = true;
    Data4* data = d4open(&code, table.c_str());
    if (data == nullptr) _exit(2);
    std::mt19937 random(static_cast<unsigned>(getpid()));
    for (int run = 1;; ++run) {
        d4lock_file(data);
        for (int i = 0; i < 40; ++i) {
            const int32_t count = d4reccount(data);
            const int op = static_cast<int>(random() % 10);
            if (op == 0) {
                append_with_id(data, progress->next_id++, random());
            } else {
                d4go(data, static_cast<int32_t>(random() % count) + 1);
                if (op == 1) d4deleted(data) ? d4recall(data) : d4delete(data);
                else set_value(data, random());
                d4write(data, d4recno(data));
            }
            ++progress->writes;
        }
        progress->flushing = 1;
        d4unlock(data);
        progress->flushing = 0;
        if (run % 6 == 0) {
            progress->packing = 1;
            d4pack(data);
            progress->packing = 0;
        }
    }
}

// Every record whole (CHK repeats VAL) and every tag in step with the records.
void expect_in_step(const std::string& table) {
    const int count = test::expect_tags_in_step(table);
    Code4 code;
    code4init(&code);
    Data4* data = d4open(&code, table.c_str());
    ASSERT_NE(data, nullptr);
    for (int32_t record = 1; record <= count; ++record) {
        ASSERT_EQ(d4go(data, record), 0);
        ASSERT_EQ(text_of(data, "VAL"), text_of(data, "CHK")) << "record " << record;
    }
    d4close(data);
    code4init_undo(&code);
}

class KilledWriter : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Data4* data = d4create(&code, table().c_str(), kKilledColumns, kKilledTags);
        ASSERT_NE(data, nullptr);
        d4lock_file(data);
        for (int i = 0; i < kRows; ++i) append_with_id(data, i, static_cast<unsigned>(i) * 7919u);
        ASSERT_EQ(d4unlock(data), 0);
        d4close(data);
        void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(shared, MAP_FAILED);
        progress = new (shared) Progress;
        progress->next_id = kRows;
    }
    void TearDown() override {
        munmap(progress, sizeof(Progress));
        EngineTest::TearDown();
    }
    std::string table() const { return path("t.cdb"); }

    // Starts a writer and kills it once `moment` says so, or after a few seconds at the latest.
    template <typename Moment>
    void kill_writer_when(Moment moment) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) write_forever(table(), progress);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!moment() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
    }

    Progress* progress = nullptr;
};

TEST_F(KilledWriter, EveryTagIsInStepWithTheRecordsAtTheNextOpening) {
    std::mt19937 random(20240611);
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        progress->writes = 0;
        progress->flushing = progress->packing = 0;
        const int after = 1 + static_cast<int>(random() % 400);
        const auto pause = std::chrono::microseconds(random() % 3000);
        switch (kill % 4) {
            case 0:  // inside the settle of a run's pending writes
                kill_writer_when([&] { return progress->writes >= after && progress->flushing == 1; });
                break;
            case 1:  // while a pack builds and copies back its files
                kill_writer_when([&] { return progress->packing == 1; });
                break;
            default:
                kill_writer_when([&] {
                    if (progress->writes < after) return false;
                    std::this_thread::sleep_for(pause);
                    return true;
                });
        }
        expect_in_step(table());
        // The opening finished what the dead writer left: no mark and no new file of a pack.
        EXPECT_EQ(names_in(path("")), (std::vector<std::string>{"t.cdb", "t.mdx"}));
        if (HasFatalFailure() || HasFailure()) return;
        const test::ReaderResult read = test::run_reader({"/usr/bin/python3", test::python_reader(), table()});
        ASSERT_EQ(read.exit_code, 0);
        EXPECT_NE(read.output.find("ID C 8 0\nVAL C 10 0\nCHK C 10 0\n--\n"), std::string::npos);
    }
}

TEST_F(KilledWriter, ATableWhoseWriterEndedNormallyOpensWithoutARebuild) {
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        Code4 theirs;
        code4init(&theirs);
        Data4* data = d4open(&theirs, table().c_str());
        d4lock_file(data);
        for (int i = 0; i < 50; ++i) {
            d4go(data, i + 1);
            set_value(data, static_cast<unsigned>(i));
            d4write(data, i + 1);
        }
        _exit(d4close(data) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(names_in(path("")), (std::vector<std::string>{"t.cdb", "t.mdx"}));
    Data4* data = d4open(&code, table().c_str());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(hooked.code, 0);
    d4close(data);
}

}  // namespace
