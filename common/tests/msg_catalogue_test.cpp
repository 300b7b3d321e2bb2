/*
 * Checks the message catalogue, from the parsing of one line up to msg_init, which loads a master
 * file and a domain file into the tree behind msg_text. The tests write catalogue files below a
 * temporary directory, point the base directory, QVPATH or QORV at them, load, and compare the
 * texts. These settings and the root tree belong to the process, so the fixture resets them around
 * its tests. A tree that a test loads for itself is freed by that test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "msg_catalogue.h"
#include "msg_internal.h"
#include "temp_dir.h"

namespace {

struct LineCase {
    const char* line;
    bool entry;
    const char* key;
    const char* text;
};

TEST(CatalogueGrammar, LinesGiveKeysAndTexts) {
    // Closing quotes protect trailing blanks: the quoted "Out of memory " keeps its blank, while
    // the bare text and the unclosed one lose theirs. A key without a text is no entry, but an
    // empty pair of quotes gives an entry with an empty text. An unknown escape such as \q stays
    // as written.
    const LineCase cases[] = {
        {"NOMEM | \"Out of memory \"", true, "NOMEM", "Out of memory "},
        {"NOMEM | Out of memory   ", true, "NOMEM", "Out of memory"},
        {"# comment", false, "", ""},
        {"* comment", false, "", ""},
        {"  #KEY text", true, "#KEY", "text"},
        {"KEYONLY", false, "", ""},
        {"KEYONLY   ", false, "", ""},
        {"    ", false, "", ""},
        {"A|||B", true, "A", "B"},
        {"K \"a\\tb\" further words", true, "K", "a\tb"},
        {"K a\\qb", true, "K", "a\\qb"},
        {"K \"x\\\\y\\n\\r\\a\\b\"", true, "K", "x\\y\n\r\a\b"},
        {"K \"unclosed   ", true, "K", "unclosed"},
        {"K \"say \\\"hi\\\"\"", true, "K", "say \\"},  // a backslash does not protect a quote
        {"K \"\"", true, "K", ""},
    };
    for (const auto& c : cases) {
        // The parser takes a writable line, so the literal is copied first; a new case must fit in
        // 127 characters plus the terminator.
        char line[128];
        std::strcpy(line, c.line);
        char* key = nullptr;
        char* text = nullptr;
        ASSERT_EQ(msg_parse_line(line, &key, &text), c.entry ? 1 : 0) << c.line;
        if (c.entry) {
            EXPECT_STREQ(key, c.key) << c.line;
            EXPECT_STREQ(text, c.text) << c.line;
        }
    }
}

// A catalogue installation with msg/en/<domain>.txt files under a temporary directory.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("QVPATH");
        ::unsetenv("QORV");
        msg_set_base_dir("");
        // TearDown frees the root tree and does not set the root, so the old pointer is dropped
        // here before the test uses the catalogue.
        msg_set_root(nullptr);
    }
    void TearDown() override {
        msg_tree_free(msg_get_root());
        ::unsetenv("QVPATH");
        ::unsetenv("QORV");
    }
    TempDir dir;
};

TEST_F(Catalogue, LookupIgnoresCaseAndMissingKeyGivesThePointerPassed) {
    dir.write("msg/en/build_id.txt", "BID_NOFILE \"File %s not found\"\n");
    ::setenv("QORV", dir.path().c_str(), 1);
    EXPECT_EQ(msg_load_domain("build_id"), 1);
    EXPECT_STREQ(msg_text("bid_nofile"), "File %s not found");
    const char* key = "BID_ABSENT";
    // EXPECT_EQ on two char pointers compares addresses, so an equal copy of the key would not
    // pass.
    EXPECT_EQ(msg_text(key), key);
}

TEST_F(Catalogue, CrlfFileReadsLikeLf) {
    // A carriage return left on the line would show up in the bare texts of A and C, and in C it
    // would also keep the trailing blanks from being cut.
    const std::string body = "A one\nB \"two \"\nC three   \n";
    std::string crlf;
    for (char c : body) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    dir.write("lf/msg/en/d.txt", body);
    dir.write("crlf/msg/en/d.txt", crlf);
    for (const char* sub : {"lf", "crlf"}) {
        msg_set_base_dir((dir / sub).c_str());
        MSG_TREE* tree = msg_tree_load_lang(nullptr, "d", "en");
        EXPECT_STREQ(msg_tree_text(tree, "A"), "one") << sub;
        EXPECT_STREQ(msg_tree_text(tree, "B"), "two ") << sub;
        EXPECT_STREQ(msg_tree_text(tree, "C"), "three") << sub;
        msg_tree_free(tree);
    }
}

TEST_F(Catalogue, SearchOrderBaseDirThenQvpathThenQorv) {
    dir.write("first/msg/en/d.txt", "K first\n");
    dir.write("second/msg/en/d.txt", "K second\nONLY2 x\n");
    dir.write("qorv/msg/en/d.txt", "K qorv\n");
    dir.write("qorv/msg/en/e.txt", "K qorv\n");
    ::setenv("QORV", (dir / "qorv").c_str(), 1);
    ::setenv("QVPATH", (dir / "first" + ";" + dir / "second").c_str(), 1);

    MSG_TREE* tree = msg_tree_load_lang(nullptr, "d", "en");
    EXPECT_STREQ(msg_tree_text(tree, "K"), "first");
    msg_tree_free(tree);

    std::remove((dir / "first/msg/en/d.txt").c_str());
    tree = msg_tree_load_lang(nullptr, "d", "en");
    EXPECT_STREQ(msg_tree_text(tree, "K"), "second");
    msg_tree_free(tree);

    // QORV is not consulted while QVPATH is set, even when no QVPATH directory has the file.
    EXPECT_EQ(msg_tree_load_lang(nullptr, "e", "en"), nullptr);

    // The base directory wins although the second QVPATH directory still holds a d.txt.
    msg_set_base_dir((dir / "qorv").c_str());
    tree = msg_tree_load_lang(nullptr, "d", "en");
    EXPECT_STREQ(msg_tree_text(tree, "K"), "qorv");
    msg_tree_free(tree);
}

TEST_F(Catalogue, NameWithDotKeepsItAndFallsBackToTxtInCurrentDirectory) {
    dir.write("inst/msg/en/ac2ctmap.act", "TABLE Tabelle\n");
    ::setenv("QORV", (dir / "inst").c_str(), 1);
    MSG_TREE* tree = nullptr;
    EXPECT_EQ(msg_load_file(&tree, "ac2ctmap.act", "en"), 1);
    EXPECT_STREQ(msg_tree_text(tree, "table"), "Tabelle");
    msg_tree_free(tree);

    dir.write("cwd/ac2ctmap.txt", "LOCAL yes\n");
    // The current directory belongs to the whole process and is put back at the end; the checks in
    // between are EXPECTs, which do not leave the test early.
    std::string here = std::filesystem::current_path();
    std::filesystem::current_path(dir / "cwd");
    ::setenv("QORV", (dir / "none").c_str(), 1);
    tree = nullptr;
    EXPECT_EQ(msg_load_file(&tree, "ac2ctmap.act", "en"), 1);
    EXPECT_STREQ(msg_tree_text(tree, "LOCAL"), "yes");
    msg_tree_free(tree);
    std::filesystem::current_path(here);
}

TEST_F(Catalogue, InitLoadsMasterThenDomainAndOverridesAreNotCounted) {
    dir.write("install/qvlang.lst", "EN");
    dir.write("msg/en/master.txt", "SHARED master\nM1 one\n");
    dir.write("msg/en/tool.txt", "SHARED tool\nT1 one\nT2 two\n");
    ::setenv("QORV", dir.path().c_str(), 1);
    EXPECT_EQ(msg_init("tool"), 4);  // 2 from master, 2 new from the domain
    EXPECT_STREQ(msg_text("SHARED"), "tool");
    EXPECT_STREQ(msg_text("M1"), "one");

    EXPECT_EQ(msg_init("missing"), -1);
    EXPECT_STREQ(msg_text("M1"), "one");  // master loaded all the same
    dir.mkdir("msg/en/folder.txt");
    EXPECT_EQ(msg_init("folder"), -1);  // a directory in place of the file loads nothing

    std::remove((dir / "msg/en/master.txt").c_str());
    // SHARED, T1 and T2 are new now that no master supplies SHARED. Keys from the earlier calls do
    // not lower the count, so msg_init does not add to the previous tree.
    EXPECT_EQ(msg_init("tool"), 3);  // a missing master counts 0
}

TEST_F(Catalogue, InitLeavesACatalogueHandedInToItsOwner) {
    dir.write("msg/en/tool.txt", "T x\n");
    ::setenv("QORV", dir.path().c_str(), 1);
    MSG_TREE* mine = msg_tree_load_lang(nullptr, "tool", "en");
    msg_set_root(mine);
    // T counts as new although mine already has it, so a separate tree is built. The test still
    // has to free mine, and TearDown frees the new root.
    EXPECT_EQ(msg_init("tool"), 1);
    EXPECT_NE(msg_get_root(), mine);
    EXPECT_STREQ(msg_tree_text(mine, "T"), "x");  // still alive
    msg_tree_free(mine);
}

TEST_F(Catalogue, LongLinesAreReadAsSeveralLines) {
    dir.write("msg/en/long.txt", "LONG " + std::string(600, 'x') + "\nAFTER ok\n");
    ::setenv("QORV", dir.path().c_str(), 1);
    MSG_TREE* tree = msg_tree_load_lang(nullptr, "long", "en");
    // The first piece holds the 5 characters of "LONG " and 506 x. The remaining 94 form a piece
    // with no text, which gives no entry, and AFTER starts on a fresh line.
    EXPECT_EQ(std::strlen(msg_tree_text(tree, "LONG")), 506u);  // 511 less "LONG "
    EXPECT_STREQ(msg_tree_text(tree, "AFTER"), "ok");
    msg_tree_free(tree);
}

TEST_F(Catalogue, SampleInstallationAnswersItsKeys) {
    ::setenv("QORV", (std::string(QV_SAMPLES_DIR) + "/install").c_str(), 1);
    ASSERT_GT(msg_init("master"), 0);
    EXPECT_STREQ(msg_text("DE_CODEPAGES"), "1250 1252");
}

}  // namespace
