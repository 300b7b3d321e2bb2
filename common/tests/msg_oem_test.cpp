/*
 * Checks the table that turns code page 1252 bytes into those of an OEM console, and the
 * conditions under which msg_init applies it to loaded texts. The cases run in child processes
 * through EXPECT_EXIT and report by exit code. In the startup cases 0 means that the text came out
 * mapped and 1 that it did not, so the cases expecting 1 are those where the map must stay off.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "msg_catalogue.h"
#include "msg_internal.h"
#include "qvfs/fs.h"
#include "temp_dir.h"

namespace {

// Runs in a child, as every case here: the map, once built, stays for the process.
void check_telling_rows() {
    struct Row {
        int from;
        int to;
    };
    const Row common_rows[] = {{128, '~'}, {130, ','}, {136, '^'}, {138, 'S'}, {145, '`'},
                               {147, '"'}, {148, '"'}, {150, '-'}, {160, ' '}, {'A', 'A'}};
    for (int cp : {437, 850}) {
        ASSERT_TRUE(msg_oem_select(cp));
        const int32_t* map = msg_oem_map();
        for (const Row& r : common_rows) EXPECT_EQ(map[r.from] & 0xFF, r.to) << cp << " " << r.from;
        EXPECT_EQ(map[0xE9], 0x82) << cp;  // e acute is in both OEM pages
    }
    ASSERT_TRUE(msg_oem_select(437));
    // Page 437 has no capital A with grave, acute, circumflex or tilde, so the plain letter stands
    // in.
    for (int c = 192; c <= 195; ++c) EXPECT_EQ(msg_oem_map()[c], 'A');
    EXPECT_FALSE(msg_oem_select(1251));
    // The parent does not see an assertion that fails in the child, so the failure is passed on as
    // exit code 1.
    std::exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(OemMap, TellingRowsOfBothMaps) {
    EXPECT_EXIT(check_telling_rows(), ::testing::ExitedWithCode(0), "");
}

class ConsoleStartup : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("QVPATH");
        ::unsetenv("QVCODEPAGE");
        ::setenv("QORV", dir.path().c_str(), 1);
        // Bytes 0x93 and 0x94 are the curly quotes 147 and 148 in the rows above, which map to a
        // plain quote.
        dir.write("msg/en/master.txt", "Q \"\x93quoted\x94\"\n");
        dir.write("msg/en/tool.txt", "T x\n");
    }
    // Runs msg_init on a console in the given state; exits 0 when the text came out mapped.
    static void start(int32_t console_cp, bool accepts, bool kernel) {
        qvfs::console_set_state(console_cp, console_cp, accepts);
        qvfs::set_kernel_loaded(kernel);
        msg_init("tool");
        std::exit(std::string(msg_text("Q")) == "\"quoted\"" ? 0 : 1);
    }
    TempDir dir;
};

TEST_F(ConsoleStartup, ConsoleThatRefusesCodePage1252GetsTheOemMap) {
    EXPECT_EXIT(start(850, false, false), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(start(437, false, false), ::testing::ExitedWithCode(0), "");
}

TEST_F(ConsoleStartup, NoMapWhenTheConsoleSwitchesTheKernelIsLoadedOrDoubleByte) {
    EXPECT_EXIT(start(850, true, false), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(start(850, false, true), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(start(866, false, false), ::testing::ExitedWithCode(1), "");
    // This console state gives the map in the test above; the double-byte page in QVCODEPAGE
    // prevents it. Setting the variable in the child leaves the parent's environment alone.
    EXPECT_EXIT(
        {
            ::setenv("QVCODEPAGE", "932", 1);
            start(850, false, false);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            msg_set_kernel_absent(0);  // the caller knows better than the module test
            qvfs::console_set_state(850, 850, false);
            msg_init("tool");
            std::exit(std::string(msg_text("Q")) == "\"quoted\"" ? 0 : 1);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
