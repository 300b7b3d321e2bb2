/*
 * Covers code-page selection, stepping through double-byte text, and the language files of an
 * installation. Environment variables and the ANSI code page are state of the whole process, so
 * tests set what they need and put the code page back afterwards. Where the mode itself is
 * switched on, the work runs in a child, because the mode cannot be changed again once chosen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "language.h"
#include "msg_catalogue.h"
#include "qvfs/fs.h"
#include "temp_dir.h"

namespace {

// The code-page mode is fixed once per process, so each case runs in a child process that
// answers init result, double-byte mode and font in its exit code.
int mode_code() {
    // The three answers occupy separate decimal digits, so 111 means init succeeded, double-byte
    // mode is on and the font is MINCHO. The largest sum stays below 256, the limit of an exit
    // code.
    int code = codepage_init() == 0 ? 100 : 0;
    code += codepage_double_byte() * 10;
    code += std::strcmp(codepage_font(), "MINCHO") == 0 ? 1 : 0;
    return code;
}

TEST(CodePage, QvcodepageSelectsDoubleByteModeAndFont) {
    struct Case {
        const char* value;  // null: unset
        int code;
    } cases[] = {
        {"932", 111}, {"936", 110}, {"949", 110}, {"950", 110},
        {"1252", 100}, {"abc", 0},  {nullptr, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                if (c.value != nullptr) {
                    ::setenv("QVCODEPAGE", c.value, 1);
                } else {
                    ::unsetenv("QVCODEPAGE");
                }
                std::exit(mode_code());
            },
            ::testing::ExitedWithCode(c.code), "")
            << (c.value ? c.value : "unset");
    }
}

TEST(CodePage, ModeIsFixedOnceWhileFontFollowsTheVariable) {
    // In the sum, 111 shows that the mode outlived the change to 1252, 1000 that the font follows
    // once codepage_set_font is called, and 10000 that codepage_get reads the present variable.
    EXPECT_EXIT(
        {
            ::setenv("QVCODEPAGE", "932", 1);
            codepage_init();
            ::setenv("QVCODEPAGE", "1252", 1);
            int code = mode_code();  // still double-byte, still MINCHO
            codepage_set_font();
            code += std::strcmp(codepage_font(), "Helv") == 0 ? 1000 : 0;
            int32_t cp = 0;
            code += codepage_get(&cp) == 0 && cp == 1252 ? 10000 : 0;
            std::exit(code % 256 == (11111 % 256) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CodePage, CaseChangeLeavesDoubleByteCharactersInDoubleByteMode) {
    qvfs::set_ansi_codepage(932);
    // The second byte of the first character is 0x61, the same as the letter a, so changing its
    // case would turn it into another character. The literal is split because a hex escape would
    // otherwise take in the a and b that follow.
    char text[] = "\x82\x61" "ab";
    EXPECT_STREQ(str_upper_dbcs(text), "\x82\x41" "AB");  // mode off: every letter changes
    EXPECT_EXIT(
        {
            ::setenv("QVCODEPAGE", "932", 1);
            codepage_init();
            char t[] = "\x82\x61" "ab\x82";
            str_upper_dbcs(t);
            std::exit(std::strcmp(t, "\x82\x61" "AB\x82") == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    qvfs::set_ansi_codepage(1252);
}

TEST(DoubleByteText, SteppingBackOverShiftJis) {
    qvfs::set_ansi_codepage(932);
    struct Case {
        const char* text;
        int len;
        // A byte such as 0x82 can be a lead or a trail, so one look back does not settle it; the
        // run of lead values before it decides. In 82 82 82 41 the pairs are 82 82 and 82 41,
        // giving starts 2 and 0.
        std::vector<int> starts;  // character starts found stepping back from the end
    } cases[] = {
        {"\x82\xa0" "A", 3, {2, 0}},
        {"\x82\x82\x82\x82", 4, {2, 0}},   // trail bytes that are lead values too
        {"\x82\x82\x82\x41", 4, {2, 0}},
        {"A\x82\x41", 3, {1, 0}},
        {"AB", 2, {1, 0}},
    };
    for (const auto& c : cases) {
        const char* pos = c.text + c.len;
        std::vector<int> starts;
        while (pos > c.text) {
            // The length is taken before pos moves and must agree with the length measured forward
            // from the new position.
            int32_t len = dbcs_prev_len(c.text, pos);
            pos = dbcs_prev_char(c.text, pos);
            EXPECT_EQ(len, dbcs_char_len(pos)) << c.text;
            starts.push_back(static_cast<int>(pos - c.text));
        }
        EXPECT_EQ(starts, c.starts);
    }
    // At the start of the text there is nothing to step back over, and the position stays.
    EXPECT_EQ(dbcs_prev_char(cases[0].text, cases[0].text), cases[0].text);
    EXPECT_EQ(dbcs_is_lead("\x82"), 1);
    EXPECT_EQ(dbcs_is_lead("\xa0"), 0);
    qvfs::set_ansi_codepage(1252);
    // The same byte is a lead in code page 932 and an ordinary character in 1252.
    EXPECT_EQ(dbcs_is_lead("\x82"), 0);
}

class Installation : public ::testing::Test {
protected:
    // QVPATH takes precedence over QORV, so a value inherited from the caller's environment would
    // hide the temporary directory.
    void SetUp() override {
        ::unsetenv("QVPATH");
        ::setenv("QORV", dir.path().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("QORV");
        ::unsetenv("QVPATH");
    }
    TempDir dir;
};

TEST_F(Installation, LanguageFileIsReadAsWrittenAndWrittenUpperCase) {
    // The line end is stripped on reading, but the case is kept.
    dir.write("install/qvlang.lst", "de\r\n");
    EXPECT_STREQ(install_language(), "de");
    // The answer is the number of characters written; the file gets no line end.
    EXPECT_EQ(install_language_set("de"), 2);
    EXPECT_EQ(dir.read("install/qvlang.lst"), "DE");
    EXPECT_STREQ(install_language(), "DE");
    dir.write("install/qvlang.lst", "");
    EXPECT_STREQ(install_language(), "DE");  // an empty file keeps the earlier answer
    // A null language empties the file, which counts as success with 0 characters.
    EXPECT_EQ(install_language_set(nullptr), 0);
    EXPECT_EQ(dir.read("install/qvlang.lst"), "");

    TempDir other;
    other.write("install/qvlang.lst", "fr");
    ::setenv("QVPATH", other.path().c_str(), 1);  // QVPATH comes before QORV
    EXPECT_STREQ(install_language(), "fr");
    ::unsetenv("QVPATH");
    ::unsetenv("QORV");
    EXPECT_EQ(install_language(), nullptr);
    EXPECT_EQ(install_language_set("en"), -1);
    ::setenv("QORV", (dir / "none").c_str(), 1);
    EXPECT_EQ(install_language(), nullptr);
    EXPECT_EQ(install_language_set("en"), -1);
    other.mkdir("folder/install/qvlang.lst");
    ::setenv("QORV", (other / "folder").c_str(), 1);
    EXPECT_EQ(install_language(), nullptr);  // a directory in place of the file cannot be read
}

TEST_F(Installation, InstalledLanguagesAreTheDllSubdirectories) {
    dir.mkdir("DLL/en");
    dir.mkdir("DLL/De");
    dir.mkdir("DLL/.svn");
    dir.mkdir("DLL/ptBR");
    dir.write("DLL/readme.txt", "");
    // Starts at -1 to show that the call sets it.
    int32_t count = -1;
    char** list = installed_languages(&count);
    ASSERT_NE(list, nullptr);
    // Names starting with a dot and plain files are skipped, which leaves three. They come back in
    // upper case and sorted, with a null pointer after the last.
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(list[0], "DE");
    EXPECT_STREQ(list[1], "EN");
    EXPECT_STREQ(list[2], "PTBR");
    EXPECT_EQ(list[3], nullptr);
    ::setenv("QORV", (dir / "none").c_str(), 1);
    EXPECT_EQ(installed_languages(&count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(Installation, LanguageSuitsTheAnsiCodePageListedInTheCatalogue) {
    // The key is the language followed by _CODEPAGES, and the entry lists the code pages that suit
    // it. An answer of 0 means suitable: under 1252 DE fits and PL does not.
    dir.write("msg/en/master.txt", "DE_CODEPAGES \"1250 1252\"\nPL_CODEPAGES 1250\nXX_CODEPAGES 12520\n");
    ASSERT_EQ(msg_init("master"), 3);
    EXPECT_EQ(language_codepage_ok("DE"), 0);
    EXPECT_EQ(language_codepage_ok("PL"), 1);
    EXPECT_EQ(language_codepage_ok("XX"), 0);  // a match inside a longer number counts
    // English passes although the catalogue has no entry for it, in contrast to JA below.
    EXPECT_EQ(language_codepage_ok("en"), 0);
    EXPECT_EQ(language_codepage_ok("JA"), 1);  // no entry at all
    // With the code page switched to 1250 the same PL entry now fits, so the page is looked up at
    // each call.
    qvfs::set_ansi_codepage(1250);
    EXPECT_EQ(language_codepage_ok("PL"), 0);
    qvfs::set_ansi_codepage(1252);
    msg_tree_free(msg_get_root());
}

TEST(SampleInstallation, InstalledLanguageIsEnglish) {
    ::unsetenv("QVPATH");
    ::setenv("QORV", (std::string(QV_SAMPLES_DIR) + "/install").c_str(), 1);
    EXPECT_STREQ(install_language(), "EN");
    int32_t count = 0;
    char** list = installed_languages(&count);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0], "EN");
    ::unsetenv("QORV");
}

}  // namespace
