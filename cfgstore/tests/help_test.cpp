/*
 * Checks the help texts given for a table and its columns. An index names for each topic a help
 * file, the offset of its title line and the length of the text after that line; the call puts
 * title and text into the caller's buffer. Most tests write index and help files into a temporary
 * installation, and they rewrite the index between calls, expecting the next call to use the new
 * one. A missing or refused topic is answered by the return code alone, while a damaged index also
 * shows a message.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "bound_table_fixture.h"
#include "help/help_index.h"
#include "help_index_writer.h"
#include "msg_catalogue.h"
#include "qvcfg.h"

namespace {

// A table ALMGRP (named in mixed case) with the columns group and HORN; the tests write the
// help directory of its installation.
class Help : public BoundTableTest {
protected:
    void SetUp() override {
        BoundTableTest::SetUp();
        group_ = add_column("group", 0);
        horn_ = add_column("HORN", 0);
    }

    void write_help(const std::string& rel, const std::string& bytes) { install_.write("help/EN/" + rel, bytes); }
    // An index of one table ALMGRP whose GROUP topic is given and whose HORN topic is fine.
    void write_group_topic(const std::string& file, int32_t offset, int32_t length) {
        // The HORN entry below has offset 0, where the title line starts, and length 7, which is
        // "sounds" and its line end; the title line is not counted in the length.
        write_help("good.hlp", "@x,y,Horn\nsounds\n");
        std::vector<HelpTable> tables{{"ALMGRP", {{"GROUP", file, offset, length}, {"HORN", "good.hlp", 0, 7}}}};
        write_help("cmhelp.ndx", help_index_bytes(tables));
    }
    std::string field_help(QVCFG_FLD* fld, int32_t* result, int32_t length = 1024) {
        // Filled with Z and closed with a NUL, so that it can be read as a string even when the
        // call writes nothing. A length of zero or less still gets a buffer of one byte, while the
        // call receives the length as given.
        std::vector<char> buffer(size_t(length > 0 ? length : 1), 'Z');
        buffer.back() = '\0';
        *result = qvCfgCDB_help_fld(table_, fld, buffer.data(), length);
        return length > 0 ? buffer.data() : "";
    }

    QVCFG_FLD* group_ = nullptr;
    QVCFG_FLD* horn_ = nullptr;
};

TEST_F(Help, TheSampleTopicsMatchInAnyCaseAndComeBackWithoutCarriageReturns) {
    bind(QV_SAMPLES_DIR "/install");  // alarm.hlp is written with CR LF
    int32_t rc = 0;
    EXPECT_EQ(field_help(group_, &rc),
              "Group\nThe name of the alarm group, at most 8 characters.\n"
              "The alarm definitions of the group name it in their GROUP column.\n");
    EXPECT_EQ(rc, 0);
    char buffer[512];
    // Table help joins title and text directly, whereas column help puts a line end between them;
    // hence "Alarm GroupsEach" below.
    EXPECT_EQ(qvCfgCDB_help_table(table_, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Alarm GroupsEach alarm group collects the alarms of a part of the plant.\n"
                         "An acknowledge tag and a horn are kept per group.\n");
    EXPECT_TRUE(shown().empty());
}

TEST_F(Help, TheSampleIndexIsTheOneTheGeneratorWrites) {
    std::vector<HelpTable> tables;
    std::string error;
    ASSERT_TRUE(help_topics_of_directory(QV_SAMPLES_DIR "/install/help/EN", tables, &error)) << error;
    std::ifstream in(QV_SAMPLES_DIR "/install/help/EN/cmhelp.ndx", std::ios::binary);
    const std::string committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Compared byte for byte, so a change to a sample help file that moves a topic or alters its
    // length needs the index generated again.
    EXPECT_EQ(help_index_bytes(tables), committed) << "run qvmkhelpndx samples/install/help/EN";
}

TEST_F(Help, AnExactBufferTakesEverythingAndAShorterOneAnswersTheLengthNeeded) {
    write_help("a.hlp", "@ALMGRP,GROUP,Group\r\nline one\r\nline two\r\n");
    // Lengths count the bytes in the file, carriage returns included: the 10 of TABLE_HELP cover
    // "line one" with its CR LF, of which 9 characters reach the buffer.
    write_help("cmhelp.ndx", help_index_bytes({{"ALMGRP", {{"GROUP", "a.hlp", 0, 42 - 21}, {"TABLE_HELP", "a.hlp", 0, 10}}}}));
    const std::string full = "Group\nline one\nline two\n";
    // The 2 are the line end after the title and the closing NUL: 5 + 18 + 2 = 25.
    const int32_t needed = int32_t(full.size()) + 1;  // title + text + 2
    int32_t rc = 0;
    EXPECT_EQ(field_help(group_, &rc, needed), full);
    EXPECT_EQ(rc, 0);
    // A buffer of 24 bytes holds 23 characters and the NUL, so just the last line end is lost. The
    // result is then the size needed, a positive number and not an error code.
    EXPECT_EQ(field_help(group_, &rc, needed - 1), full.substr(0, full.size() - 1));
    EXPECT_EQ(rc, needed);
    char table_help[32];
    EXPECT_EQ(qvCfgCDB_help_table(table_, table_help, 15), 0);  // "Group" + "line one\n" + 1
    EXPECT_STREQ(table_help, "Groupline one\n");
    // No line end is added after a table's title, so the size needed is 5 + 9 + 1 = 15.
    EXPECT_EQ(qvCfgCDB_help_table(table_, table_help, 14), 15);
}

TEST_F(Help, TitleLinesNeedACommaAndTakeWhatFollowsTheSecond) {
    struct Case {
        const char* line;
        int32_t result;
        const char* help;
    } const cases[] = {
        {"no comma at all\n", QVCFG_E_NOTFOUND, ""},
        {"one,comma\n", 0, "\ntext\n"},
        {"a,b,Title, with a comma\n", 0, "Title, with a comma\ntext\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        write_help("t.hlp", std::string(c.line) + "text\n");
        write_help("cmhelp.ndx", help_index_bytes({{"ALMGRP", {{"GROUP", "t.hlp", 0, 5}}}}));
        int32_t rc = 0;
        const std::string help = field_help(group_, &rc);
        EXPECT_EQ(rc, c.result);
        // The buffer is compared only on success; what a failed call leaves in it is not tested.
        EXPECT_EQ(rc == 0 ? help : "", c.help);
    }
}

TEST_F(Help, MissingTopicsGiveNoHelp) {
    int32_t rc = 0;
    field_help(group_, &rc);
    EXPECT_EQ(rc, QVCFG_E_NOTFOUND);  // no index at all
    // A length of 0 counts as no topic, though the file exists; HORN in the same index is still
    // found.
    write_group_topic("good.hlp", 0, 0);  // length 0
    field_help(group_, &rc);
    EXPECT_EQ(rc, QVCFG_E_NOTFOUND);
    field_help(horn_, &rc);
    EXPECT_EQ(rc, 0);
    // The old name is heap memory and is replaced by heap memory, so that std::free suits the new
    // one as well. The index lists only ALMGRP, so HORN is no longer found under OTHER.
    std::free(table_->name);
    table_->name = strdup("OTHER");
    field_help(horn_, &rc);
    EXPECT_EQ(rc, QVCFG_E_NOTFOUND);
    EXPECT_TRUE(shown().empty());
}

TEST_F(Help, ATopicThatPointsOutsideItsFileOrDirectoryGivesNoHelpForItselfOnly) {
    // A well-formed topic one directory above the help files, with a text of 7 bytes: the first
    // case below can be refused only for its path.
    install_.write("help/x", "@a,b,Outside\nsecret\n");
    // The file has 16 bytes, 11 of title line and 5 of text, so a length of 18 or an offset of 17
    // in the cases below runs past its end.
    write_help("g.hlp", "@a,b,Group\ntext\n");
    struct Case {
        const char* file;
        int32_t offset;
        int32_t length;
    } const cases[] = {
        {"../x", 0, 7}, {"..", 0, 7},   {"sub/g.hlp", 0, 7}, {"c:g.hlp", 0, 7}, {"{QORV}", 0, 7},
        {"<g>", 0, 7},  {"g.hlp", -1, 5}, {"g.hlp", 0, -5},  {"g.hlp", 0, 18},  {"g.hlp", 17, 1},
        {"", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.offset) + " " + std::to_string(c.length));
        write_group_topic(c.file, c.offset, c.length);
        int32_t rc = 0;
        field_help(group_, &rc);
        EXPECT_EQ(rc, QVCFG_E_NOTFOUND);
        // HORN stands in the same index, so this shows that a refused topic does not spoil its
        // neighbours.
        EXPECT_EQ(field_help(horn_, &rc), "Horn\nsounds\n");
        EXPECT_EQ(rc, 0);
    }
    // The same file with a fitting offset and length is served, so the refusals above come from
    // the altered values and not from the file.
    write_group_topic("g.hlp", 0, 5);
    int32_t rc = 0;
    EXPECT_EQ(field_help(group_, &rc), "Group\ntext\n");
    EXPECT_TRUE(shown().empty());
}

// Overwrites four bytes in place, lowest byte first: 2 becomes 02 00 00 00. The cast to unsigned
// makes -1 come out as four FF bytes.
void put_int32(std::string& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char((uint32_t(value) >> (8 * i)) & 0xFF);
}

TEST_F(Help, ADamagedIndexIsShownOncePerCallAndGivesNoHelp) {
    write_help("g.hlp", "@a,b,Group\ntext\n");
    const std::string good = help_index_bytes({{"ALMGRP", {{"GROUP", "g.hlp", 0, 5}}}});
    std::vector<std::string> damaged;
    damaged.push_back("");
    // Three bytes are too few even for the table count that opens the index.
    damaged.push_back(good.substr(0, 3));
    damaged.push_back(good.substr(0, good.size() - 1));
    // The index holds one table, so a count of 2 already asks for more than the file has; the
    // largest int32 also tries the size arithmetic.
    for (int32_t count : {-1, 2, 0x7FFFFFFF}) {
        std::string bytes = good;
        put_int32(bytes, 0, count);
        damaged.push_back(bytes);
    }
    for (int32_t count : {-1, 2, 0x7FFFFFFF}) {
        std::string bytes = good;
        // The topic count of the first table follows the table count (4 bytes) and the table's
        // name (18 bytes), so it starts at byte 22.
        put_int32(bytes, 4 + 18, count);
        damaged.push_back(bytes);
    }
    // Position and width of the table name, the topic name and the file name. The table record
    // takes 26 bytes after the count, so its first topic starts at byte 30.
    const std::pair<size_t, size_t> names[] = {{4, 18}, {4 + 26, 17}, {4 + 26 + 17, 17}};
    for (const auto& [at, width] : names) {
        std::string bytes = good;
        std::memset(bytes.data() + at, 'A', width);  // no terminator within the name's width
        damaged.push_back(bytes);
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        write_help("cmhelp.ndx", damaged[i]);
        // Emptied for each index, so that the count of 1 below belongs to this call alone.
        shown().clear();
        int32_t rc = 0;
        field_help(group_, &rc);
        EXPECT_EQ(rc, QVCFG_E_NOTFOUND);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].caption, msg_text("Error"));
        EXPECT_EQ(shown()[0].message, msg_text("badhlpndx"));
    }
}

TEST_F(Help, NamesCompareUpperCasedWithAPrefixFirst) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } const cases[] = {
        {"almgrp", "ALMGRP", 0}, {"ALM", "ALMGRP", -1}, {"A_B", "AZB", 1}, {"TABLE_HELP", "TAG", -1},
        {"", "A", -1},
    };
    for (const Case& c : cases) {
        // "A_B" against "AZB" tells upper from lower case folding: in ASCII the underscore comes
        // after Z but before z, so folding to lower case would turn the sign around.
        const int32_t r = help_compare(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
        // Swapping the arguments must turn the sign around; the size of the result is left open.
        EXPECT_EQ(-((r > 0) - (r < 0)), (help_compare(c.b, c.a) > 0) - (help_compare(c.b, c.a) < 0));
    }
}

TEST_F(Help, NullArgumentsAndUnboundAcsAreRefused) {
    char buffer[16];
    EXPECT_EQ(qvCfgCDB_help_fld(nullptr, group_, buffer, 16), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgCDB_help_fld(table_, nullptr, buffer, 16), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgCDB_help_fld(table_, group_, nullptr, 16), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgCDB_help_table(nullptr, buffer, 16), QVCFG_E_INVARG);
    EXPECT_EQ(qvCfgCDB_help_table(table_, nullptr, 16), QVCFG_E_INVARG);
    // The installation directory is reached through the session, so without one there is nowhere
    // to look for help, even though table and buffer are valid.
    ac_.session = nullptr;
    EXPECT_EQ(qvCfgCDB_help_table(table_, buffer, 16), QVCFG_E_INVARG);
}

}  // namespace
