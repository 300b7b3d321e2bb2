// The rebuilds through the launcher's own process: the batch files it writes into bin, the tools
// that tabrun and its batch runner start from them, and the texts it refuses to put there.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "com/error.h"
#include "ctbytes/ct_bytes.h"
#include "error_expect.h"
#include "launcher_client.h"

namespace {

namespace fs = std::filesystem;
using namespace launcher::testing;
using Strings = std::vector<std::string>;

class LauncherRebuilds : public LauncherTest {
 protected:
  std::string batch(const std::string &name) const { return sample_.dir().read("install/bin/" + name); }
  bool called(const std::string &program) const { return fs::exists(sample_.bin(program) + ".calls"); }
  // Removes the records of earlier runs, so that called() and calls() tell of one case only.
  void clear_calls() const {
    for (const char *program : {"tabrun", "tblforge", "tblpeek", "ioboot", "netforge", "drvforge", "STOWMAP"}) {
      fs::remove(sample_.bin(program) + ".calls");
    }
  }
  // Runs a rebuild and waits for its event: the event's arguments.
  std::string rebuilt(const Client &c,
                      com::HResult (qv::ILauncher::*rebuild)(const std::string &, const std::string &, int32_t &),
                      const std::string &qvapp, const std::string &arguments) {
    int32_t id = 0;
    // Events already received are counted first, so an earlier one is not taken for this
    // rebuild's.
    size_t before = c.sink->exits().size();
    EXPECT_EQ(com::S_OK, ((*c.launcher).*rebuild)(qvapp, arguments, id));
    EXPECT_NE(0, id);
    // The placeholder matches no expected text, so a missing event shows up in the caller's
    // comparison.
    if (!exits(c, before + 1)) return "(no event)";
    Exit last = c.sink->exits().back();
    EXPECT_EQ(id, last.id);
    // The tools run through tabrun, so the event names tabrun and the tool appears only in the
    // arguments.
    EXPECT_EQ("tabrun.exe", last.program);
    return last.arguments;
  }
};

// A well-formed directory that the tests never create: it serves where only the batch text counts,
// and as the valid half of refused cases.
const std::string plant = "C:\\Apps\\Plant";

TEST_F(LauncherRebuilds, TheConfigTableBatchFileHasItsLinesByteForByte) {
  Client c = client();
  EXPECT_EQ("TblForge ~QVRBldCT.bat", rebuilt(c, &qv::ILauncher::RebuildConfigTable, plant, "-v"));
  // Without a host the SET line is still written, with nothing after the equals sign. The option
  // and the directory stand in one pair of quotes, so a directory with blanks stays one argument.
  EXPECT_EQ(
      "@rem This always generated file should not be deleted while running\r\n"
      "@SET QVOUTPUTHOST=\r\n"
      "@tabrun TblForge tblforge.exe \"-aC:\\Apps\\Plant\" -v\r\n",
      batch("~QVRBldCT.bat"));
  EXPECT_EQ((Strings{sample_.bin("tabrun"), "TblForge", "~QVRBldCT.bat"}), calls("tabrun").at(0).argv);

  // The second rebuild replaces the file, and only its SET line differs.
  EXPECT_EQ(com::S_OK, c.launcher->SetQVOutputHost("opsnode"));
  rebuilt(c, &qv::ILauncher::RebuildConfigTable, plant, "-v");
  EXPECT_EQ(
      "@rem This always generated file should not be deleted while running\r\n"
      "@SET QVOUTPUTHOST=opsnode\r\n"
      "@tabrun TblForge tblforge.exe \"-aC:\\Apps\\Plant\" -v\r\n",
      batch("~QVRBldCT.bat"));
}

TEST_F(LauncherRebuilds, TheDriverTableBatchFileHasItsFifteenLinesByteForByte) {
  Client c = client();
  EXPECT_EQ("IoBoot ~QVRBldDCT.bat", rebuilt(c, &qv::ILauncher::RebuildDriverConfigTable, plant, "-v"));
  // A find that matches nothing sets errorlevel 1, and the jump then skips the tool. Without
  // NETDTL the batch goes on at gen_ktdtl, so the check for KTDTL is made in either case.
  EXPECT_EQ(
      "@rem This always generated file should not be deleted while running\r\n"
      "@SET QVOUTPUTHOST=\r\n"
      "@SET QORV=" +
          sample_.install() +
          "\r\n"
          "@SET QVAPP=C:\\Apps\\Plant\r\n"
          "@tabrun IoBoot ioboot.exe \"-AC:\\Apps\\Plant\" -v\r\n"
          "@\"%QORV%\\bin\\tblpeek\" \"%QVAPP%\\shared\\ct\\sys.ct\" | find \"NETDTL\" > nul:\r\n"
          "@if errorlevel 1 goto gen_ktdtl\r\n"
          "@tabrun NetForge netforge.exe \"-AC:\\Apps\\Plant\" -v\r\n"
          "\r\n"
          ":gen_ktdtl\r\n"
          "@\"%QORV%\\bin\\tblpeek\" \"%QVAPP%\\shared\\ct\\sys.ct\" | find \"KTDTL\" > nul:\r\n"
          "@if errorlevel 1 goto gen_done\r\n"
          "@tabrun DrvForge drvforge.exe \"-AC:\\Apps\\Plant\" -v\r\n"
          "\r\n"
          ":gen_done\r\n",
      batch("~QVRBldDCT.bat"));
  EXPECT_EQ((Strings{sample_.bin("tabrun"), "IoBoot", "~QVRBldDCT.bat"}), calls("tabrun").at(0).argv);
}

TEST_F(LauncherRebuilds, TheConfigTableRebuildRunsTblforgeForTheApplication) {
  Client c = client();
  c.launcher->SetQVOutputHost("opsnode");
  rebuilt(c, &qv::ILauncher::RebuildConfigTable, sample_.app(), "-v");
  // Read after tabrun's event, by which time the tool must have recorded its end as well. The
  // quotes of the batch line are gone from its arguments.
  std::vector<Call> tblforge = calls("tblforge");
  ASSERT_EQ(1u, tblforge.size());
  EXPECT_EQ((Strings{sample_.bin("tblforge"), "-a" + sample_.app(), "-v"}), tblforge[0].argv);
  EXPECT_EQ("opsnode", tblforge[0].env["QVOUTPUTHOST"]);
  EXPECT_EQ(0, tblforge[0].exit);
  EXPECT_TRUE(fs::exists(sample_.app() + "/ct/domain.ct"));
  // An empty host clears the variable for the programs started later.
  c.launcher->SetQVOutputHost("");
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgramWait("ioboot", ""));
  ASSERT_EQ(1u, calls("ioboot").size());
  EXPECT_FALSE(calls("ioboot")[0].env.contains("QVOUTPUTHOST"));
}

TEST_F(LauncherRebuilds, TheDriverTableRebuildRunsTheToolsThatTheSystemTableLists) {
  // Makes a table with a single record; the batch file looks only for the names.
  auto table = [](const std::string &name) {
    CtTable t;
    t.name = name;
    t.record_length = 8;
    t.records = {"row"};
    return t;
  };
  struct Case {
    std::vector<CtTable> tables;
    bool netforge, drvforge;
  } cases[] = {
      {{table("NETDTL"), table("IOTAB")}, true, false},
      {{table("KTDTL")}, false, true},
      {{table("NETDTL"), table("KTDTL")}, true, true},
      {{table("IOTAB")}, false, false},
  };
  Client c = client();
  // ioboot must run whatever the table lists. The case with both names shows that running netforge
  // does not keep drvforge from its turn.
  for (const Case &k : cases) {
    clear_calls();
    // The file lies under SHARED while the batch file asks for "shared", so the lookup must ignore
    // case.
    sample_.dir().write("app/SHARED/ct/sys.ct", ct_bytes(CT_VERSION_CURRENT, k.tables));
    rebuilt(c, &qv::ILauncher::RebuildDriverConfigTable, sample_.app(), "-v");
    const std::string shown = k.tables[0].name + (k.tables.size() > 1 ? "+" + k.tables[1].name : "");
    ASSERT_TRUE(called("ioboot")) << shown;
    EXPECT_EQ((Strings{sample_.bin("ioboot"), "-A" + sample_.app(), "-v"}), calls("ioboot")[0].argv);
    EXPECT_EQ(k.netforge, called("netforge")) << shown;
    EXPECT_EQ(k.drvforge, called("drvforge")) << shown;
  }
}

TEST_F(LauncherRebuilds, ThePersistenceRebuildStartsStowmapForTheApplication) {
  Client c = client();
  // No batch file stands between the launcher and this tool, so %PATH% reaches it unexpanded. The
  // event shows the quoted command line, the record the split arguments.
  EXPECT_EQ("StowMap STOWMAP.EXE \"-A" + sample_.app() + "\" -x %PATH%",
            rebuilt(c, &qv::ILauncher::RebuildPersistenceFiles, sample_.app(), "-x %PATH%"));
  ASSERT_EQ(1u, calls("STOWMAP").size());
  EXPECT_EQ((Strings{sample_.bin("STOWMAP"), "-A" + sample_.app(), "-x", "%PATH%"}), calls("STOWMAP")[0].argv);
}

// MkRXL is installed as a stand-in that records what it inherited.
class LauncherRxlRebuild : public LauncherRebuilds {
 protected:
  // INCLUDE and LIB are removed from the test's own environment before a launcher starts, so a
  // value that MKRXL records can only have come from the launcher.
  void SetUp() override {
    fs::copy_file(sample_.bin("ioboot"), sample_.bin("MKRXL"));
    ::unsetenv("INCLUDE");
    ::unsetenv("LIB");
  }
  // The environment belongs to the whole test process, so the variable is removed even when a test
  // ends early.
  void TearDown() override { ::unsetenv("QVCOMPILE"); }
};

TEST_F(LauncherRxlRebuild, MkrxlInheritsTheCompilerPathsAndTheServerKeepsNone) {
  ::setenv("QVCOMPILE", "/opt/cc", 1);
  // Created only after QVCOMPILE is set, because the launcher's process gets its environment when
  // it starts.
  Client c = client();
  EXPECT_EQ("MkRXL MKRXL.EXE \"-A" + sample_.app() + "\" -v",
            rebuilt(c, &qv::ILauncher::RebuildRXL, sample_.app(), "-v"));
  // A later launch by the same server shows whether the compiler paths were left behind in its
  // environment.
  EXPECT_EQ(com::S_OK, c.launcher->LaunchProgramWait("ioboot", "after"));
  std::vector<Call> mkrxl = calls("MKRXL");
  ASSERT_EQ(1u, mkrxl.size());
  EXPECT_EQ((Strings{sample_.bin("MKRXL"), "-A" + sample_.app(), "-v"}), mkrxl[0].argv);
  // INCLUDE and LIB are unset here, so their references are expected as plain text behind the
  // compiler's directory.
  EXPECT_EQ("/opt/cc\\Include;%INCLUDE%;", mkrxl[0].env["INCLUDE"]);
  EXPECT_EQ("/opt/cc\\Lib;%LIB%;", mkrxl[0].env["LIB"]);
  ASSERT_EQ(1u, calls("ioboot").size());
  EXPECT_FALSE(calls("ioboot")[0].env.contains("INCLUDE"));
  EXPECT_FALSE(calls("ioboot")[0].env.contains("LIB"));
}

TEST_F(LauncherRxlRebuild, WithoutACompilerMkrxlGetsNoPaths) {
  ::unsetenv("QVCOMPILE");
  Client c = client();
  rebuilt(c, &qv::ILauncher::RebuildRXL, sample_.app(), "");
  ASSERT_EQ(1u, calls("MKRXL").size());
  // Empty arguments add nothing, not even an empty argument, to the command line.
  EXPECT_EQ((Strings{sample_.bin("MKRXL"), "-A" + sample_.app()}), calls("MKRXL")[0].argv);
  EXPECT_FALSE(calls("MKRXL")[0].env.contains("INCLUDE"));
  EXPECT_FALSE(calls("MKRXL")[0].env.contains("LIB"));
}

TEST_F(LauncherRebuilds, TextsThatWouldChangeTheBatchFileAreRefusedAndNothingIsWrittenOrStarted) {
  // Both batch files get a known text first, so that a refused rebuild which still touched one
  // would show.
  const std::string old_ct = "@rem old CT\r\n", old_dct = "@rem old DCT\r\n";
  sample_.dir().write("install/bin/~QVRBldCT.bat", old_ct);
  sample_.dir().write("install/bin/~QVRBldDCT.bat", old_dct);
  // Each row has one text at fault and leaves the others valid. An empty host or installation
  // means that the current one stays.
  struct Case {
    std::string qvapp, arguments, host, installation;
  } cases[] = {
      {"C:\\a\"b", "-v", "", ""}, {"C:\\a&calc", "-v", "", ""},  {"%PATH%", "-v", "", ""},
      {"C:\\a\nb", "-v", "", ""}, {"C:\\x\\", "-v", "", ""},     {plant, "& calc", "", ""},
      {plant, "x|y", "", ""},     {plant, "\"open", "", ""},     {plant, "-v\r\n@calc", "", ""},
      {plant, "-v", "a&b", ""},   {plant, "-v", "", "x & calc"},
  };
  for (const Case &k : cases) {
    Client c = client();
    if (!k.host.empty()) c.launcher->SetQVOutputHost(k.host);
    if (!k.installation.empty()) c.launcher->SetCurQORV(k.installation);
    for (auto rebuild : {&qv::ILauncher::RebuildConfigTable, &qv::ILauncher::RebuildDriverConfigTable}) {
      int32_t id = 0;
      SCOPED_TRACE(k.qvapp + " " + k.arguments + " " + k.host + " " + k.installation);
      EXPECT_COM_ERROR(com::E_INVALIDARG, ((*c.launcher).*rebuild)(k.qvapp, k.arguments, id));
    }
    // These settings live in the server and outlast the client, so they are put back; otherwise
    // the next row could be refused for this row's fault.
    c.launcher->SetQVOutputHost("");
    c.launcher->SetCurQORV(sample_.install());
  }
  EXPECT_EQ(old_ct, batch("~QVRBldCT.bat"));
  EXPECT_EQ(old_dct, batch("~QVRBldDCT.bat"));
  // A program started by mistake would record its call a little later, so it is given time to do
  // so.
  serve_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(called("tabrun"));

  // A quoted argument with a blank passes, and reaches the tool as one.
  Client c = client();
  rebuilt(c, &qv::ILauncher::RebuildConfigTable, sample_.app(), "-o \"C:\\a b\"");
  ASSERT_EQ(1u, calls("tblforge").size());
  EXPECT_EQ((Strings{sample_.bin("tblforge"), "-a" + sample_.app(), "-o", "C:\\a b"}), calls("tblforge")[0].argv);
}

TEST_F(LauncherRebuilds, ABatchFileThatCannotBeWrittenFailsAndStartsNothing) {
  Client c = client();
  // A directory with something in it can be neither opened for writing nor replaced by renaming a
  // file over it.
  fs::create_directories(sample_.install() + "/bin/~QVRBldCT.bat/in");
  int32_t id = 0;
  EXPECT_COM_ERROR(com::E_FAIL, c.launcher->RebuildConfigTable(sample_.app(), "-v", id));
  // Here the write fails for another reason: the installation has no bin directory to hold the
  // file.
  c.launcher->SetCurQORV("/nowhere/install");
  EXPECT_COM_ERROR(com::E_FAIL, c.launcher->RebuildDriverConfigTable(sample_.app(), "-v", id));
  serve_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(called("tabrun"));
  EXPECT_TRUE(c.sink->exits().empty());
}

TEST_F(LauncherRebuilds, TextsThatWouldChangeAToolsArgumentsAreRefused) {
  // MKRXL is installed, so a refusal cannot come from a missing program.
  fs::copy_file(sample_.bin("ioboot"), sample_.bin("MKRXL"));
  // These rebuilds write no batch file, yet unbalanced quotes, line breaks, a final backslash and
  // an ampersand are refused here too.
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\a\"b", "-v"}, {"C:\\x\\", "-v"}, {"C:\\a\nb", "-v"}, {plant, "\"open"}, {plant, "& calc"}, {plant, "-v\n"},
  };
  Client c = client();
  for (const auto &[qvapp, arguments] : cases) {
    for (auto rebuild : {&qv::ILauncher::RebuildPersistenceFiles, &qv::ILauncher::RebuildRXL}) {
      int32_t id = 0;
      SCOPED_TRACE(qvapp + " " + arguments);
      EXPECT_COM_ERROR(com::E_INVALIDARG, ((*c.launcher).*rebuild)(qvapp, arguments, id));
    }
  }
  serve_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(called("tabrun"));
}

TEST_F(LauncherRebuilds, AKilledLauncherLeavesItsBatchFileRunningAndWholeAndANewOneRewritesIt) {
  // Keeps the tool running for a second, long enough for the launcher to be killed under it.
  steer("tblforge", "sleep 1000\n");
  Client c = client();
  int32_t id = 0;
  ASSERT_EQ(com::S_OK, c.launcher->RebuildConfigTable(sample_.app(), "-v", id));
  const std::string written = batch("~QVRBldCT.bat");
  // Waits up to 5 s for the tool's first record, since a launcher killed earlier might not have
  // started it yet.
  for (int wait = 0; wait < 500 && calls("tblforge").empty(); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const pid_t server = server_process();
  // Must hold before the kill, as signalling process 0 would hit the test's own process group.
  ASSERT_NE(0, server);
  ::kill(server, SIGKILL);
  ASSERT_TRUE(ends(server));
  // The end is recorded by a program that has outlived its launcher; it gets about 3 s.
  for (int wait = 0; wait < 300 && !(calls("tblforge").size() == 1 && calls("tblforge")[0].exit); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(1u, calls("tblforge").size());
  EXPECT_EQ(0, calls("tblforge")[0].exit);
  EXPECT_EQ(written, batch("~QVRBldCT.bat"));
  // The process that would have reported the exit is gone, so no event may come.
  EXPECT_TRUE(c.sink->exits().empty());

  // Without the steering file the next tblforge ends at once. The new client has to start a new
  // server, as the old one was killed.
  fs::remove(sample_.bin("tblforge") + ".steer");
  Client again = client();
  rebuilt(again, &qv::ILauncher::RebuildConfigTable, sample_.app(), "-o");
  // The closing quote of the directory followed by "-o" and the line end appears only in the new
  // text; the old one had "-v" there.
  EXPECT_NE(std::string::npos, batch("~QVRBldCT.bat").find("\" -o\r\n"));
}

}  // namespace
