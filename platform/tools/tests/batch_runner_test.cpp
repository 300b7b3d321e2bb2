#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "child_process.h"
#include "ctbytes/ct_bytes.h"
#include "tools/testing/sample_install.h"

namespace {

// The driver table rebuild file as the launcher writes it.
std::string driver_file(const std::string& install, const std::string& app) {
    const std::string quoted_app = "\"-A" + app + "\" -v";
    // The null entries depend on the arguments and are filled by index in the loop below, so a
    // line added or removed here shifts the indexes 2, 3, 4, 7 and 12.
    const char* lines[] = {
        "@rem This always generated file should not be deleted while running",
        "@SET QVOUTPUTHOST=host1",
        nullptr,
        nullptr,
        nullptr,
        "@\"%QORV%\\bin\\tblpeek\" \"%QVAPP%\\shared\\ct\\sys.ct\" | find \"NETDTL\" > nul:",
        "@if errorlevel 1 goto gen_ktdtl",
        nullptr,
        "",
        ":gen_ktdtl",
        "@\"%QORV%\\bin\\tblpeek\" \"%QVAPP%\\shared\\ct\\sys.ct\" | find \"KTDTL\" > nul:",
        "@if errorlevel 1 goto gen_done",
        nullptr,
        "",
        ":gen_done",
    };
    std::string text;
    for (size_t i = 0; i < std::size(lines); ++i) {
        std::string line = lines[i] != nullptr ? lines[i] : "";
        if (i == 2) line = "@SET QORV=" + install;
        if (i == 3) line = "@SET QVAPP=" + app;
        if (i == 4) line = "@tabrun IoBoot ioboot.exe " + quoted_app;
        if (i == 7) line = "@tabrun NetForge netforge.exe " + quoted_app;
        if (i == 12) line = "@tabrun DrvForge drvforge.exe " + quoted_app;
        // This file ends its lines with CR LF while other tests write a bare LF, so the runner has
        // to take both.
        text += line + "\r\n";
    }
    return text;
}

// The batch file searches the listing for the table's name alone, so the content of the row does
// not matter.
CtTable table(const std::string& name) {
    CtTable t;
    t.name = name;
    t.record_length = 8;
    t.records = {"row"};
    return t;
}

class BatchRunnerTest : public ::testing::Test {
protected:
    int run_tabrun(const std::string& program) {
        ChildProcess tabrun({sample_.bin("tabrun"), "Caption", program});
        return tabrun.wait(20000);
    }
    // The record outlives the run that made it, so a false result means that the program has not
    // run since the last clear_calls.
    bool called(const std::string& program) const { return std::filesystem::exists(sample_.bin(program) + ".calls"); }
    void write_sys_ct(const std::vector<CtTable>& tables) {
        // The directory is SHARED on disk but shared in the batch file, so these runs also need a
        // path lookup that ignores case.
        sample_.dir().write("app/SHARED/ct/sys.ct", ct_bytes(CT_VERSION_CURRENT, tables));
    }
    void write_batch(const std::string& name, const std::string& text) {
        sample_.dir().write("install/bin/" + name, text);
    }
    void clear_calls() {
        for (const char* program : {"ioboot", "netforge", "drvforge", "tblforge", "tblpeek"}) {
            // Removing a missing file is no error, so programs that did not run need no check.
            std::filesystem::remove(sample_.bin(program) + ".calls");
        }
    }

    SampleInstall sample_;
};

TEST_F(BatchRunnerTest, TheDriverRebuildRunsTheToolsThatTheSystemTableCalls) {
    // Started below as ~qvrbldDCT.BAT, so the batch file too must be found whatever the case of
    // its name.
    write_batch("~QVRBldDCT.bat", driver_file(sample_.install(), sample_.app()));
    struct Case {
        std::vector<CtTable> tables;
        bool netforge, drvforge;
    };
    // With NETDTL and IOTAB the first find succeeds and netforge runs; the second fails, jumps to
    // gen_done past drvforge, and its 1 becomes the exit code.
    for (const Case& c : {Case{{table("NETDTL"), table("IOTAB")}, true, false}, Case{{table("KTDTL")}, false, true},
                          Case{{table("IOTAB")}, false, false}, Case{{table("NETDTL"), table("KTDTL")}, true, true}}) {
        // Without this, the netforge record of the first case would fail the two cases after it.
        clear_calls();
        write_sys_ct(c.tables);
        // The result is the last search's: 1 when KTDTL is missing.
        EXPECT_EQ(c.drvforge ? 0 : 1, run_tabrun("~qvrbldDCT.BAT")) << c.tables[0].name;
        EXPECT_TRUE(called("ioboot"));
        EXPECT_EQ(c.netforge, called("netforge")) << c.tables[0].name;
        EXPECT_EQ(c.drvforge, called("drvforge")) << c.tables[0].name;
    }
    // The records were cleared before the last case, so this holds the one ioboot start of that
    // case.
    const std::string calls = sample_.dir().read("install/bin/ioboot.calls");
    // The quotes of the batch line are gone by now, and -A stays joined to the path.
    EXPECT_NE(std::string::npos, calls.find("arg -A" + sample_.app() + "\narg -v\n")) << calls;
    EXPECT_NE(std::string::npos, calls.find("env QVOUTPUTHOST=host1\n")) << calls;
    EXPECT_NE(std::string::npos, calls.find("env QORV=" + sample_.install() + "\n")) << calls;
    EXPECT_NE(std::string::npos, calls.find("env QVAPP=" + sample_.app() + "\n")) << calls;
}

TEST_F(BatchRunnerTest, ASetWithoutValueRemovesTheVariable) {
    // Set here first, so that the batch file has an inherited value to remove.
    setenv("QVOUTPUTHOST", "old", 1);
    write_batch("~QVRBldCT.bat",
                "@rem x\n@SET QVOUTPUTHOST=\n@tabrun TblForge tblforge.exe \"-a" + sample_.app() + "\" -v\n");
    EXPECT_EQ(0, run_tabrun("~QVRBldCT.bat"));
    unsetenv("QVOUTPUTHOST");
    const std::string calls = sample_.dir().read("install/bin/tblforge.calls");
    EXPECT_NE(std::string::npos, calls.find("arg -a" + sample_.app() + "\n")) << calls;
    // Searched by name alone, so an entry left behind with an empty value would fail as well.
    EXPECT_EQ(std::string::npos, calls.find("QVOUTPUTHOST")) << calls;
}

TEST_F(BatchRunnerTest, ALineOfAnyOtherFormStopsTheRunBeforeItRuns) {
    // evil would record its call if it ran.
    std::filesystem::copy_file(sample_.bin("ioboot"), sample_.bin("evil"));
    // The SET line has no ampersand until EVIL_VALUE is expanded, so it is refused only if the
    // check looks at the expanded line.
    for (const std::string& line : {std::string("@tabrun X tblforge.exe -a & evil"), std::string("evil > x"),
                                    std::string("echo x"), std::string("@SET A=%EVIL_VALUE%")}) {
        setenv("EVIL_VALUE", "x & evil", 1);
        // The closing evil line is well formed; a run that merely skipped the refused line would
        // go on and leave evil.calls.
        write_batch("~QVRBldCT.bat", "@rem first\n" + line + "\r\nevil\r\n");
        EXPECT_EQ(1, run_tabrun("~QVRBldCT.bat")) << line;
        EXPECT_FALSE(called("evil")) << line;
        EXPECT_FALSE(called("tblforge")) << line;
    }
    unsetenv("EVIL_VALUE");
}

// An exit status keeps eight bits, so 9009 arrives as 49.
TEST_F(BatchRunnerTest, ProgramsWithADirectoryRunOnlyFromTheBatchFilesOwn) {
    std::filesystem::create_directories(sample_.dir() / "elsewhere");
    std::filesystem::copy_file(sample_.bin("ioboot"), sample_.dir() / "elsewhere/ioboot");
    write_batch("other.bat", "\"" + sample_.dir() / "elsewhere/ioboot" + "\"\n");
    // cmd's 9009 for a program it cannot find, as an exit code.
    EXPECT_EQ(9009 & 0xFF, run_tabrun("other.bat"));
    EXPECT_FALSE(std::filesystem::exists(sample_.dir() / "elsewhere/ioboot.calls"));
    // The file on disk is bin/ioboot, so the directory check must accept another case and
    // backslashes, and the .EXE suffix must be dropped.
    write_batch("own.bat", "\"" + sample_.install() + "\\BIN\\IOBOOT.EXE\" one\n");
    EXPECT_EQ(0, run_tabrun("own.bat"));
    EXPECT_TRUE(called("ioboot"));
}

}  // namespace
