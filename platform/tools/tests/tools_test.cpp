#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "ct_file.h"
#include "ctbytes/ct_bytes.h"
#include "tools/testing/sample_install.h"

namespace {

class ToolsTest : public ::testing::Test {
protected:
    // Collects output until read_line gives an empty string, so a blank line printed by the
    // program would end the collection early.
    int run(const std::vector<std::string>& argv, std::string* output = nullptr) {
        ChildProcess child(argv);
        std::string line;
        if (output != nullptr) {
            while (!(line = child.read_line(10000)).empty()) *output += line + "\n";
        }
        return child.wait(20000);
    }
    // Returns the text that starts at byte offset at in each record of the table with the given
    // type. A text that reaches the end of the record still stops there, because std::string keeps
    // a NUL behind its last byte.
    std::vector<std::string> rows(const std::string& dir, const std::string& name, uint16_t type, size_t at) {
        std::vector<std::string> out;
        CT_FILE ct = {};
        EXPECT_EQ(0, ct_open(&ct, dir.c_str(), name.c_str())) << dir << "/" << name;
        EXPECT_EQ(0, ct_select_match(&ct, nullptr, &type, 1));
        std::string record(ct.table.record_length, '\0');
        for (uint32_t i = 0; i < ct.table.record_count; ++i) {
            EXPECT_EQ(0, ct_read_record(&ct, record.data(), static_cast<int32_t>(i)));
            out.emplace_back(record.c_str() + at);
        }
        EXPECT_EQ(0u, ct.table.header_length);
        ct_close(&ct);
        return out;
    }

    SampleInstall sample_;
};

TEST_F(ToolsTest, TblforgeWritesTheDomainAndLogicTables) {
    ASSERT_EQ(0, run({sample_.bin("tblforge"), "-drxi.ctg", "-A" + sample_.app(), "-v"}));
    EXPECT_EQ((std::vector<std::string>{"SHARED", "USER"}), rows(sample_.app() + "/ct", "domain.ct", 0, 0));
    EXPECT_EQ((std::vector<std::string>{"pump", "valve"}), rows(sample_.app() + "/SHARED/ct", "rxi.ct", 2, 8));
    // USER has no procedures, yet its table must exist: rows also expects the open and the
    // selection to succeed.
    EXPECT_TRUE(rows(sample_.app() + "/USER/ct", "rxi.ct", 2, 8).empty());
    CT_FILE ct = {};
    ASSERT_EQ(0, ct_open(&ct, (sample_.app() + "/SHARED/ct").c_str(), "rxi.ct"));
    ASSERT_EQ(0, ct_select_table(&ct, 0));
    EXPECT_EQ(26u, ct.table.record_length);
    char row[26];
    ASSERT_EQ(0, ct_read_record(&ct, row, 0));
    // The shift binds before the or, so this reads bytes 6 and 7 as one number, low byte first.
    // The value 1 is one of the two modes that count_logic_rows counts.
    EXPECT_EQ(1, row[6] | row[7] << 8);
    ct_close(&ct);
    std::string listing;
    // Backslashes and a different case of shared and CT make tblpeek map the path to the one on
    // disk.
    ASSERT_EQ(0, run({sample_.bin("tblpeek"), sample_.app() + "\\shared\\CT\\rxi.ct"}, &listing));
    EXPECT_EQ("RXI 2 26 2\n", listing);
    EXPECT_EQ(1, run({sample_.bin("tblforge"), "-A" + sample_.dir() / "nowhere"}));
    EXPECT_EQ(1, run({sample_.bin("tblforge"), "-x"}));
}

// Each tool is tried before its input exists: rxlscan fails until tblforge has written the tables,
// and rxlbuild fails until rxlscan has written cshared.scan.
TEST_F(ToolsTest, TheLogicToolsNeedTheirInputAndReplaceARunningProgram) {
    const std::string rxl = sample_.app() + "/SHARED/rxl";
    EXPECT_EQ(1, run({sample_.bin("rxlscan"), "-A" + sample_.app(), "-nshared"}));
    ASSERT_EQ(0, run({sample_.bin("tblforge"), "-drxi.ctg", "-a" + sample_.app()}));
    EXPECT_EQ(1, run({sample_.bin("rxlbuild"), "-A" + sample_.app(), "-nshared", "-v3", "-c"}));
    ASSERT_EQ(0, run({sample_.bin("rxlscan"), "-A" + sample_.app(), "-nshared", "-v3", "-c"}));
    EXPECT_EQ("scan shared\nprocedure pump\nprocedure valve\n", sample_.dir().read("app/SHARED/rxl/cshared.scan"));
    ASSERT_EQ(0, run({sample_.bin("rxlbuild"), "-A" + sample_.app(), "-nshared"}));
    struct stat info {};
    ASSERT_EQ(0, ::stat((rxl + "/cshared").c_str(), &info));
    EXPECT_TRUE(info.st_mode & S_IXUSR);

    // The program runs and stays while it is built again.
    sample_.dir().write("app/SHARED/rxl/cshared.steer", "stay\n");
    ChildProcess program({rxl + "/cshared", "one"});
    // The program records its start some time after the launch, so this polls for about 5 seconds
    // (500 times 10 ms). Running out of time shows as a failed comparison below, not as a hang.
    for (int i = 0; i < 500 && sample_.dir().read("app/SHARED/rxl/cshared.runs").empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ("start " + std::to_string(program.pid()) + " " + std::filesystem::current_path().string() + "\narg " +
                  rxl + "/cshared\narg one\n",
              sample_.dir().read("app/SHARED/rxl/cshared.runs"));
    // Linux refuses to open a running program's file for writing, so the build has to put a new
    // file in its place.
    EXPECT_EQ(0, run({sample_.bin("rxlbuild"), "-A" + sample_.app(), "-nshared"}));
    // With no time to wait, -1 means that the program has not ended, so the rebuild left it
    // running.
    EXPECT_EQ(-1, program.wait(0));
    program.terminate();
    // An exit code of 0 shows that the program ended by itself on request; an end by a signal
    // would give -1, as in the steering test below.
    EXPECT_EQ(0, program.wait());
}

TEST_F(ToolsTest, ParallelRunsLeaveWholeRecords) {
    std::vector<std::unique_ptr<ChildProcess>> runs;
    // All twenty are started before the first wait, so that their appends to the one .calls file
    // can overlap.
    for (int i = 0; i < 20; ++i) {
        runs.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{sample_.bin("ioboot"), "-A" + sample_.app(), "run" + std::to_string(i)}));
    }
    for (auto& child : runs) EXPECT_EQ(0, child->wait(20000));
    std::istringstream calls(sample_.dir().read("install/bin/ioboot.calls"));
    int records = 0, exits = 0;
    std::vector<std::string> record;
    for (std::string line; std::getline(calls, line);) {
        // The exit line comes after the block's end line and may follow another process's block,
        // so it is counted apart and kept out of the record.
        if (line == "exit 0") {
            ++exits;
            continue;
        }
        record.push_back(line);
        if (line != "end") continue;
        ++records;
        // Call, cwd, three arguments and end make six lines; stopping here also keeps the indexes
        // below within the record.
        ASSERT_GE(record.size(), 6u);
        EXPECT_EQ("call", record[0]);
        EXPECT_EQ(0u, record[1].rfind("cwd ", 0));
        EXPECT_EQ("arg " + sample_.bin("ioboot"), record[2]);
        EXPECT_EQ("arg -A" + sample_.app(), record[3]);
        EXPECT_EQ(0u, record[4].rfind("arg run", 0));
        // A second call line would mean that two processes' blocks had mixed.
        EXPECT_EQ(1, std::count_if(record.begin(), record.end(), [](const std::string& l) { return l == "call"; }));
        record.clear();
    }
    // Lines left over would be a block that never got its end line.
    EXPECT_TRUE(record.empty());
    EXPECT_EQ(20, records);
    EXPECT_EQ(20, exits);
}

TEST_F(ToolsTest, TabrunStartsOnlyProgramsOfItsOwnDirectory) {
    // The steer file carries the program's name as it is on disk, STOWMAP, although tabrun is
    // given stowmap.EXE.
    sample_.dir().write("install/bin/STOWMAP.steer", "stdout saved\nexit 3\n");
    std::string output;
    EXPECT_EQ(3, run({sample_.bin("tabrun"), "StowMap", "stowmap.EXE", "-A" + sample_.app()}, &output));
    EXPECT_EQ("saved\n", output);
    EXPECT_NE(std::string::npos, sample_.dir().read("install/bin/STOWMAP.calls").find("arg -A" + sample_.app() + "\n"));
    sample_.dir().write("x", "");
    // The full path and bin\ioboot both point at a program that exists, yet they are refused:
    // tabrun takes a bare name only.
    for (const std::string& name : {std::string("../x"), std::string(".."), sample_.bin("ioboot"),
                                    std::string("bin\\ioboot"), std::string("nosuch"), std::string("io boot")}) {
        EXPECT_EQ(1, run({sample_.bin("tabrun"), "X", name})) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(sample_.bin("ioboot") + ".calls"));
}

TEST_F(ToolsTest, SteeringEndsAStandInBySignal) {
    sample_.dir().write("install/bin/netforge.steer", "sleep 10\nsignal\nexit 4\n");
    EXPECT_EQ(-1, run({sample_.bin("netforge")}));
    const std::string calls = sample_.dir().read("install/bin/netforge.calls");
    // The end line shows that the call was recorded whole before the signal, and the missing exit
    // line that the steps after it were not reached.
    EXPECT_NE(std::string::npos, calls.find("end\n"));
    EXPECT_EQ(std::string::npos, calls.find("exit"));
}

}  // namespace
