// The command line of an AC whose first entry starts a program, exactly as the task tree reads
// it back, and the lines it refuses rather than hand out cut or broken.
#include <cstdlib>
#include <string>
#include <vector>

#include "api_fixture.h"

namespace {

struct ExecCase {
    const char* what;
    std::string edit;  // the edit line of the first entry
    std::string spec;  // its file spec
    std::string expected;  // "<app>" stands for the application directory; "" for null
};

std::string long_file(size_t length) { return "%s" + std::string(length - 2, 'f'); }

const std::vector<ExecCase>& cases() {
    static const std::vector<ExecCase> all = {
        {"execute entry", R"(edit execute "tedit", "A", "%s.dat")", "tedit",
         R"(-E"tedit.exe" -A"<app>" -F"%s.dat" -S"tedit")"},
        {"program with an extension", R"(edit execute "c:/bin/x.com", "", "")", "x",
         R"(-E"c:/bin/x.com")"},
        {"dot in a directory only", R"(edit execute "c:/dir.d/prog", "", "")", "x",
         R"(-E"c:/dir.d/prog.exe")"},
        {"one switch per letter A", R"(edit execute "prog", "PAxA", "notes.dat")", "s",
         R"(-E"prog.exe" -A"<app>" -A"<app>" -F"notes.dat")"},
        {"no file spec", R"(edit execute "p", "", "%s.x")", "", R"(-E"p.exe" -F"%s.x")"},
        {"external entry", R"(edit external "ext")", "e", R"(ext.exe")"},
        {"255 characters", "edit execute \"p\", \"\", \"" + std::string(241, 'f') + "\"", "",
         "-E\"p.exe\" -F\"" + std::string(241, 'f') + "\""},
        {"256 characters", "edit execute \"p\", \"\", \"" + std::string(242, 'f') + "\"", "", ""},
        {"long with a file spec", "edit execute \"p\", \"\", \"" + long_file(235) + "\"", "spec", ""},
        {"quote in the file", R"(edit execute "p", "", 'a"b')", "s", ""},
        {"quote in the file spec", R"(edit execute "p", "", "%s.x")", R"(s"p)", ""},
        {"empty program", R"(edit execute "", "A", "")", "s", ""},
        {"table entry", "edit default", "s", ""},
    };
    return all;
}

class AcExecStr : public ApiTest {
protected:
    static void SetUpTestSuite() {
        ApiTest::SetUpTestSuite();
        // The trace lines go to the debug log, which opens in this directory on first use.
        static TempDir runtime;
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        runtime_ = &runtime;
    }
    void SetUp() override {
        ApiTest::SetUp();
        for (size_t i = 0; i < cases().size(); ++i) {
            const std::string file = "exec" + std::to_string(i) + ".ac";
            add_ac(file,
                   "task \"E\", \"Exec\"\nct 'RUN', '" + cases()[i].spec + "', 'Run'\n" +
                       cases()[i].edit + "\nend\n",
                   {"RUN"});
        }
    }
    static std::string with_app(std::string text, const std::string& app_dir) {
        for (size_t at; (at = text.find("<app>")) != std::string::npos;)
            text.replace(at, 5, app_dir);
        return text;
    }
    static TempDir* runtime_;
};
TempDir* AcExecStr::runtime_ = nullptr;

TEST_F(AcExecStr, TheFirstEntryGivesTheCommandLineByteForByte) {
    ASSERT_EQ(open(), QVCFG_E_GOOD);
    testing::internal::CaptureStdout();
    for (size_t i = 0; i < cases().size(); ++i) {
        SCOPED_TRACE(cases()[i].what);
        QVCFG_AC* exec = ac("exec" + std::to_string(i) + ".ac");
        ASSERT_NE(exec, nullptr);
        const char* line = qvCfgAC_get_execstr(exec);
        const std::string expected = with_app(cases()[i].expected, app());
        if (expected.empty()) {
            EXPECT_EQ(line, nullptr) << line;
        } else {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(std::string(line), expected);
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The trace of the first call: the program, then the line handed out.
    const std::string log = runtime_->read("idebug.out");
    const std::string first = "In qvCfgAC_get_execstr, pgm=<tedit>\n    args=<" +
                              with_app(cases()[0].expected, app()) + ">\n";
    EXPECT_EQ(log.substr(0, first.size()), first);
    EXPECT_EQ(qvCfgAC_get_execstr(nullptr), nullptr);
}

// The task tree cuts each value at its first double quote, so an application directory that
// holds one would hand it a wrong directory.
TEST_F(AcExecStr, AnApplicationDirectoryWithAQuoteGivesNoCommandLine) {
    const std::string quoted = dir_ / "ap\"p";
    std::filesystem::rename(app(), quoted);
    ASSERT_EQ(qvCfgSess_open(install().c_str(), quoted.c_str(), &sess_), QVCFG_E_GOOD);
    EXPECT_EQ(qvCfgAC_get_execstr(ac("exec0.ac")), nullptr);
    EXPECT_NE(qvCfgAC_get_execstr(ac("exec1.ac")), nullptr);  // no -A switch
}

}  // namespace
