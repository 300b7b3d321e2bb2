// MkRXL as its users start it: a process on an installation whose tools record their calls.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "path.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A tool that appends its arguments ("|" after each) to <tool>.calls, its QVCOMPILE and PATH to
// <tool>.env, and ends with the code in <tool>.exit when that file exists.
const char* const kRecordingTool =
    "#!/bin/sh\n"
    "f=\"$(dirname \"$0\")/$(basename \"$0\")\"\n"
    "for a in \"$@\"; do printf '%s|' \"$a\" >> \"$f.calls\"; done; echo >> \"$f.calls\"\n"
    "printf 'QVCOMPILE=%s\\nPATH=%s\\n' \"$QVCOMPILE\" \"$PATH\" > \"$f.env\"\n"
    "[ -f \"$f.exit\" ] && exit \"$(cat \"$f.exit\")\"\n"
    "exit 0\n";

// Low byte first: 0x300 is written as 00 03.
void put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}
void put32(std::string& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}

struct Table {
  uint16_t type;
  uint32_t width;
  std::vector<std::string> records;  // each padded to the width
};

// A run-time table file of the current layout.
std::string ct_file(const std::vector<Table>& tables) {
  std::string out = "CT";
  put16(out, 0x300);
  put32(out, static_cast<uint32_t>(tables.size()));
  // The data starts behind the 8-byte header (2 + 2 + 4) and one 28-byte entry per table (2 + 10 +
  // 4 * 4): at 36 for one table, at 64 for two.
  uint32_t offset = 8 + 28 * static_cast<uint32_t>(tables.size());
  std::string data;
  for (const Table& t : tables) {
    put16(out, t.type);
    // The length is given because a plain C string would end at the first zero byte; the field
    // needs all 10.
    out += std::string("TABLE\0\0\0\0\0", 10);
    put32(out, offset);
    put32(out, 0);
    put32(out, t.width);
    put32(out, static_cast<uint32_t>(t.records.size()));
    for (std::string r : t.records) {
      // Pads a short record with zero bytes and cuts a long one, so each takes exactly the width
      // that offset advances by.
      r.resize(t.width, '\0');
      data += r;
      offset += t.width;
    }
  }
  return out + data;
}

std::string domain_table(const std::vector<std::string>& names) { return ct_file({{1, 44, names}}); }

// A logic table row whose mode field holds mode.
std::string logic_row(int16_t mode) {
  std::string row(26, '\0');
  row[6] = static_cast<char>(mode & 0xff);
  row[7] = static_cast<char>((mode >> 8) & 0xff);
  return row;
}
// The rows go into the second table, of type 2, behind an empty one of type 1; a width below 26
// cuts them short.
std::string logic_table(std::vector<int16_t> modes, uint32_t width = 26) {
  std::vector<std::string> rows;
  for (int16_t m : modes) rows.push_back(logic_row(m));
  return ct_file({{1, 30, {}}, {2, width, rows}});
}

// What one process left behind: code is the low eight bits of its exit code, so -1 reads as 255.
struct Result {
  int code;
  std::string out, err;
};

// Gives each test a fresh directory with an installation of recording tools, the message catalogue
// and an application of two domains. Tests change single files of it, start the real program and
// read back its output and the tools' logs.
class MkRxlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"tblforge", "rxlscan", "rxlbuild"}) add_tool(tool);
    fs::copy(fs::path(QV_SAMPLES_DIR) / "install/msg", dir / "qorv/msg", fs::copy_options::recursive);
    // USER stands twice and in capitals while its directory is user, so a correct run needs both
    // the lower-casing and the removal of duplicates.
    dir.write("qvapp/ct/domain.ct", domain_table({"USER", "shared", "USER"}));
    // Modes 1 and 2 count as logic to build and 0 does not, so both domains have work.
    dir.write("qvapp/shared/ct/rxi.ct", logic_table({0, 1}));
    dir.write("qvapp/user/ct/rxi.ct", logic_table({2}));
    dir.mkdir("settings");
  }

  void add_tool(const std::string& name) {
    dir.write("qorv/bin/" + name, kRecordingTool);
    ::chmod((dir / ("qorv/bin/" + name)).c_str(), 0755);
  }

  // Runs MkRXL in the temporary directory with QVAPP and QORV set to its qvapp and qorv.
  Result run(const std::string& arguments, const std::string& environment = "") const {
    // QVAPP is relative, so the program must resolve it against the directory that run_with
    // changes into.
    return run_with("QVAPP=qvapp QORV=" + (dir / "qorv") + " " + environment, arguments);
  }
  // Runs MkRXL with no environment but PATH, private settings and the given variables.
  Result run_with(const std::string& environment, const std::string& arguments) const {
    // env -i keeps variables of the calling shell, such as a QVCOMPILE or QORV, from changing the
    // results.
    const std::string command = "cd " + dir.path() + " && env -i PATH=/usr/bin:/bin QV_SETTINGS_DIR=" +
                                (dir / "settings") + " " + environment + " " MKRXL_PROGRAM " " + arguments +
                                " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    return {WEXITSTATUS(status), dir.read("out.txt"), dir.read("err.txt")};
  }

  std::string calls(const std::string& tool) const { return dir.read("qorv/bin/" + tool + ".calls"); }

  // The Windows form of a directory of the fixture, as the tools receive it: on drive C, the
  // only one.
  std::string windows(const std::string& rel) const {
    PATHREC* path = path_set_dir(nullptr, (dir / rel).c_str());
    char text[512];
    const std::string form = path_to_string(path, text, sizeof text);
    path_free(path);
    return "C:" + form;
  }
  std::string app_arg() const { return "-A" + windows("qvapp") + "|"; }

  TempDir dir;
};

// Checks how the same switches reach the two kinds of tools: with -V3 the generator gets a plain
// -v and the domain tools -v3; -O goes only to the generator and -C only to the domain tools. With
// -S the generator leaves no log.
TEST_F(MkRxlTest, OptionsReachTheToolsAsSeparateArguments) {
  struct Case {
    std::string arguments, tblforge, rxlscan;
  } cases[] = {
      {"", "-drxi.ctg|" + app_arg(), app_arg() + "-nshared|"},
      {"-V", "-drxi.ctg|" + app_arg() + "-v|", app_arg() + "-nshared|-v1|"},
      {"-v", "-drxi.ctg|" + app_arg() + "-v|", app_arg() + "-nshared|-v1|"},
      {"-V0", "-drxi.ctg|" + app_arg(), app_arg() + "-nshared|"},
      {"-V3 -C -O", "-drxi.ctg|" + app_arg() + "-o|-v|", app_arg() + "-nshared|-v3|-c|"},
      {"-S -c", "", app_arg() + "-nshared|-c|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The tools append to their logs, so those of the case before must go.
    for (const char* tool : {"tblforge", "rxlscan", "rxlbuild"}) fs::remove(dir / ("qorv/bin/" + std::string(tool) + ".calls"));
    EXPECT_EQ(run(c.arguments + " -Nshared").code, 0);
    EXPECT_EQ(calls("tblforge"), c.tblforge.empty() ? "" : c.tblforge + "\n");
    EXPECT_EQ(calls("rxlscan"), c.rxlscan + "\n");
    EXPECT_EQ(calls("rxlbuild"), c.rxlscan + "\n");
  }
}

// With neither QVAPP nor QORV set, /qvapp and /qorv turn into C:\qvapp and C:\qorv. Level 2 makes
// the generator's line visible on standard error, while the failure goes to standard output.
TEST_F(MkRxlTest, WithoutDirectoriesTheDefaultsAreMadeAbsolute) {
  const Result result = run_with("QVPATH=" + (dir / "qorv"), "-V2");
  EXPECT_EQ(result.code, 1);  // no generator in \qorv\bin
  EXPECT_EQ(result.err, "Running: C:\\qorv\\bin\\tblforge.exe -drxi.ctg \"-AC:\\qvapp\" -v\n");
  EXPECT_EQ(result.out, "The table generator failed\n");
}

// USER, shared, USER runs as shared, then user: a repeated name keeps its last place. A selection
// that matches nothing is a success, and the generator still runs in that last call because -S is
// absent.
TEST_F(MkRxlTest, DomainsRunOnceAtTheirLastPlaceAndBySelection) {
  EXPECT_EQ(run("-S").code, 0);
  EXPECT_EQ(calls("rxlbuild"), app_arg() + "-nshared|\n" + app_arg() + "-nuser|\n");
  fs::remove(dir / "qorv/bin/rxlbuild.calls");
  dir.write("qvapp/ct/domain.ct", domain_table({"User", "shared"}));
  EXPECT_EQ(run("-S -Nuser").code, 0);
  EXPECT_EQ(calls("rxlbuild"), app_arg() + "-nuser|\n");
  fs::remove(dir / "qorv/bin/rxlbuild.calls");
  EXPECT_EQ(run("-Nnosuch").code, 0);
  EXPECT_EQ(calls("rxlbuild"), "");
  EXPECT_NE(calls("tblforge"), "");
}

// -Q is invalid too but never reported, since reading stops at the first bad argument. The usage
// has nine lines: the one compared and the eight counted.
TEST_F(MkRxlTest, BadArgumentsPrintTheUsageAndStartNothing) {
  for (const char* argument : {"-X", "foo"}) {
    const Result result = run(std::string("-S ") + argument + " -Q");
    EXPECT_EQ(result.code, 255);
    std::istringstream lines(result.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, std::string("Invalid argument: ") + argument);
    std::getline(lines, line);
    EXPECT_EQ(line, "Usage: MkRXL [options]");
    int rest = 0;
    while (std::getline(lines, line)) ++rest;
    EXPECT_EQ(rest, 8);
  }
  EXPECT_EQ(calls("tblforge") + calls("rxlscan"), "");
}

// The settings supply QVCOMPILE only when the environment lacks it. Each start overwrites the
// tool's .env file, so the second check sees the second run alone.
TEST_F(MkRxlTest, CompilerDirectoryComesFromTheSettingsUnlessSet) {
  dir.write("settings/machine.ini",
            "[SOFTWARE\\Microsoft\\VisualStudio\\7.1\\Setup\\VC]\nProductDir=/vs/VC\n");
  EXPECT_EQ(run("-Nshared").code, 0);
  EXPECT_EQ(dir.read("qorv/bin/rxlscan.env"),
            "QVCOMPILE=/vs/VC\nPATH=/usr/bin:/bin:/vs/VC/bin:/vs/VC../Common7/IDE\n");
  EXPECT_EQ(run("-Nshared", "QVCOMPILE=/mine").code, 0);
  EXPECT_EQ(dir.read("qorv/bin/rxlscan.env"), "QVCOMPILE=/mine\nPATH=/usr/bin:/bin:/mine/bin:/mine../Common7/IDE\n");
}

// The three bad forms are two tables instead of one, 40-byte records, and no rows at all. A
// missing file has a message of its own.
TEST_F(MkRxlTest, DomainTableThatIsNotOneTableOf44ByteRecordsFails) {
  const std::string bad[] = {ct_file({{1, 44, {"shared"}}, {1, 44, {"user"}}}), ct_file({{1, 40, {"shared"}}}),
                             domain_table({})};
  for (const std::string& table : bad) {
    dir.write("qvapp/ct/domain.ct", table);
    const Result result = run("-S");
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "The domain table is not valid\n");
  }
  fs::remove(dir / "qvapp/ct/domain.ct");
  const Result missing = run("-S");
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "Cannot open domain.ct\n");
  EXPECT_EQ(calls("rxlscan"), "");
}

// An empty text stands for removing the file. The other two cases have no table of type 2, and one
// whose modes 0, 3 and -1 do not count. Rows of the wrong width are an error instead.
TEST_F(MkRxlTest, DomainsWithoutCompiledLogicStartNothing) {
  const std::string tables[] = {"", ct_file({{1, 26, {logic_row(1)}}}), logic_table({0, 3, -1})};
  for (const std::string& table : tables) {
    if (table.empty()) {
      fs::remove(dir / "qvapp/shared/ct/rxi.ct");
    } else {
      dir.write("qvapp/shared/ct/rxi.ct", table);
    }
    EXPECT_EQ(run("-S -Nshared").code, 0);
  }
  EXPECT_EQ(calls("rxlscan"), "");
  dir.write("qvapp/shared/ct/rxi.ct", logic_table({1}, 24));
  const Result narrow = run("-S -Nshared");
  EXPECT_EQ(narrow.code, 1);
  EXPECT_EQ(narrow.out, "ML record is 26 bytes wide, the table has 24\n");
}

// A failing rxlscan stops the run before rxlbuild and before the next domain; a missing rxlbuild
// is reported as not found rather than failed.
TEST_F(MkRxlTest, AFailingToolEndsTheRun) {
  dir.write("qorv/bin/rxlscan.exit", "1");
  const Result failed = run("-S");
  EXPECT_EQ(failed.code, 1);
  EXPECT_EQ(failed.out, "Program failed: " + windows("qorv") + "\\bin\\rxlscan.exe\n");
  EXPECT_EQ(calls("rxlscan"), app_arg() + "-nshared|\n");
  EXPECT_EQ(calls("rxlbuild"), "");
  fs::remove(dir / "qorv/bin/rxlscan.exit");
  fs::remove(dir / "qorv/bin/rxlbuild");
  const Result missing = run("-S");
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "Program not found: " + windows("qorv") + "\\bin\\rxlbuild.exe\n");
  dir.write("qorv/bin/tblforge.exit", "2");
  // Without -S the generator comes first, so its failure ends the run before the missing rxlbuild
  // matters.
  EXPECT_EQ(run("").out, "The table generator failed\n");
}

// Names are checked as their turn comes: shared is built, ../x ends the run, and user is not
// reached.
TEST_F(MkRxlTest, UnsafeDomainNamesAndOverlongLinesStartNothing) {
  dir.write("qvapp/ct/domain.ct", domain_table({"shared", "../x", "a/../b", "user"}));
  const Result unsafe = run("-S");
  EXPECT_EQ(unsafe.code, 1);
  EXPECT_EQ(unsafe.out, "The domain table is not valid\n");
  EXPECT_EQ(calls("rxlbuild"), app_arg() + "-nshared|\n");

  // The generator's line: path, " -drxi.ctg", " \"-A", the directory and the closing quote; a
  // line of 259 characters fits the 260-character buffer with its terminator, 261 never do.
  const size_t fixed = (windows("qorv") + "\\bin\\tblforge.exe -drxi.ctg \"-A\"").size();
  const std::string base = windows("x");  // the fixture's directory and one character
  for (size_t length : {size_t{259}, size_t{261}}) {
    // base already counts one character for the name, hence the + 1: with fixed 60 and base 21, a
    // length of 259 needs 179 characters, as 60 + 20 + 179 = 259.
    const std::string name = std::string(length - fixed - base.size() + 1, 'y');
    dir.mkdir(name);
    fs::remove(dir / "qorv/bin/tblforge.calls");
    const Result result = run("-A" + dir.path() + "/" + name);
    // The new directory is empty, so the run that gets past the generator stops at the missing
    // domain table.
    EXPECT_EQ(result.out, length == 259 ? "Cannot open domain.ct\n" : "The table generator failed\n") << length;
    EXPECT_EQ(calls("tblforge").empty(), length == 261) << length;
  }
}

}  // namespace
