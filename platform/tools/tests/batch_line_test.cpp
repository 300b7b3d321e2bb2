/*
 * Checks the batch-line parser and the variable expansion as plain string functions, without
 * starting a program. Single lines go through the parser and are judged by kind and, for program
 * lines, by argument vector; a few more lines cover the name, value, level and search text.
 * Expansion asks a callback for each variable, so the test answers from a map and the environment
 * plays no part.
 */
#include <gtest/gtest.h>

#include <map>

#include "batch/batch_line.h"

namespace {

using batch::Line;
using Kind = Line::Kind;

TEST(BatchLine, TheRebuildFilesLinesAreTakenAndNothingElse) {
    struct Case {
        std::string line;
        Kind kind;
        // Left empty for kinds that carry no arguments; the loop then compares the kind alone.
        std::vector<std::string> argv;
    };
    // An ampersand refuses a line only outside quotes and remarks: "-a & quoted" stays one
    // argument, while -a & evil refuses the whole line. Redirection passes only for the output of
    // find, and only to nul.
    const std::vector<Case> cases = {
        {"@rem This always generated file should not be deleted while running", Kind::nothing, {}},
        {"", Kind::nothing, {}},
        {"  REM x & y", Kind::nothing, {}},
        {":gen_ktdtl", Kind::label, {}},
        {"@SET QVOUTPUTHOST=", Kind::set, {}},
        {"@set QORV=/opt/qv install", Kind::set, {}},
        {"@if errorlevel 1 goto gen_done", Kind::if_errorlevel, {}},
        {"@IF ERRORLEVEL 1 GOTO gen_done", Kind::if_errorlevel, {}},
        {"@tabrun TblForge tblforge.exe \"-a/apps/my plant\" -v",
         Kind::program,
         {"tabrun", "TblForge", "tblforge.exe", "-a/apps/my plant", "-v"}},
        {"@\"/q/bin\\tblpeek\" \"/apps/p\\shared\\ct\\sys.ct\" | find \"NETDTL\" > nul:",
         Kind::program_find,
         {"/q/bin\\tblpeek", "/apps/p\\shared\\ct\\sys.ct"}},
        {"tblpeek x|find \"A B\">NUL", Kind::program_find, {"tblpeek", "x"}},
        {"@tabrun X tblforge.exe -a & evil", Kind::refused, {}},
        {"@tabrun X tblforge.exe \"-a & quoted\"", Kind::program, {"tabrun", "X", "tblforge.exe", "-a & quoted"}},
        {"tabrun X a > out.txt", Kind::refused, {}},
        {"tabrun X a < in.txt", Kind::refused, {}},
        {"tabrun X a ^& b", Kind::refused, {}},
        {"tabrun X a | evil", Kind::refused, {}},
        {"tblpeek x | find \"A\" > nul: & evil", Kind::refused, {}},
        {"tblpeek x | find \"A\" > other", Kind::refused, {}},
        {"evil & tblpeek x | find \"A\" > nul:", Kind::refused, {}},
        {"@SET A=b & evil", Kind::refused, {}},
        {"@SET =x", Kind::refused, {}},
        {"@if errorlevel 1 goto a b", Kind::refused, {}},
        {"@if exist x goto a", Kind::refused, {}},
        {"@if errorlevel x goto a", Kind::refused, {}},
        {"goto gen_done", Kind::refused, {}},
        {"echo hello", Kind::refused, {}},
        {"call other.bat", Kind::refused, {}},
        {"del /q *.*", Kind::refused, {}},
        {": two words", Kind::refused, {}},
    };
    for (const Case& c : cases) {
        Line line = batch::parse_line(c.line);
        EXPECT_EQ(c.kind, line.kind) << c.line;
        if (!c.argv.empty()) {
            EXPECT_EQ(c.argv, line.argv) << c.line;
        }
    }
    // The value runs to the end of the line, so the blank in it needs no quotes.
    Line set = batch::parse_line("@set QORV=/opt/qv install");
    EXPECT_EQ("QORV", set.name);
    EXPECT_EQ("/opt/qv install", set.value);
    Line jump = batch::parse_line("@if errorlevel 2 goto gen_done");
    EXPECT_EQ(2, jump.level);
    EXPECT_EQ("gen_done", jump.name);
    EXPECT_EQ("A B", batch::parse_line("tblpeek x|find \"A B\">NUL").find_text);
}

TEST(BatchLine, VariablesAreExpandedOnceAndUnsetOnesVanish) {
    // EVIL holds a reference to a variable that is set too, so a second pass over the result would
    // show as a/opt/qb.
    std::map<std::string, std::string> values = {{"QORV", "/opt/q"}, {"EVIL", "%QORV%"}};
    auto lookup = [&](const std::string& name) -> std::optional<std::string> {
        auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    EXPECT_EQ("\"/opt/q\\bin\\tblpeek\"", batch::expand("\"%QORV%\\bin\\tblpeek\"", lookup));
    EXPECT_EQ("a%QORV%b", batch::expand("a%EVIL%b", lookup));
    EXPECT_EQ("ab", batch::expand("a%NONE%b", lookup));
    // A percent sign without a partner stays as text.
    EXPECT_EQ("100% sure", batch::expand("100% sure", lookup));
    // Here the two signs pair up around " sure ", which names no set variable, so everything from
    // the first sign to the second vanishes.
    EXPECT_EQ("100", batch::expand("100% sure %", lookup));
    EXPECT_EQ("%%", batch::expand("%%", lookup));
}

}  // namespace
