// Data files: the dBASE IV layout on disk, reopening, refusals and damaged files.
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "test_tables.h"

using namespace dbase;

namespace {

// The lower-case name and the DAY width of 0 are deliberate input: the tests expect NAME and a
// width of 8 in the file. The entry with a null name ends the list.
const Field4Info kDataFileColumns[] = {
    {"name", 'C', 10, 0}, {"QTY", 'N', 8, 2}, {"FLAG", 'L', 1, 0},
    {"DAY", 'D', 0, 0},   {"STAMP", 'D', 17, 0}, {nullptr, 0, 0, 0},
};

class DataFileTest : public EngineTest {
protected:
    // The table is closed before its path is answered, so the tests read a finished file. The
    // second row leaves both dates empty.
    std::string make_table() {
        std::string file = path("t.cdb");
        Data4* data = d4create(&code, file.c_str(), kDataFileColumns, nullptr);
        EXPECT_NE(data, nullptr);
        append_row(data, {"ALPHA", "   12.50", "T", "20240131", "20240131101500000"});
        append_row(data, {"BETA", "    1.00", "F", "", ""});
        d4close(data);
        return file;
    }
};

TEST_F(DataFileTest, NewFileHasTheDbaseFourLayout) {
    std::string bytes = file_bytes(make_table());
    // 32 bytes of facts, 32 for each of the 5 columns, a terminator, two records of 45 bytes and
    // an end byte: 284 in all. A record is 45 bytes because the deleted flag comes before the 44
    // bytes of columns.
    ASSERT_EQ(bytes.size(), 32u + 5 * 32 + 1 + 2 * 45 + 1);
    EXPECT_EQ(bytes[0], 0x03);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 2);  // record count
    // The header length is 193, low byte first. Without the casts a signed char would turn 193
    // into a negative number.
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8), 32 + 5 * 32 + 1);
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 1 + 10 + 8 + 1 + 8 + 17);
    EXPECT_EQ(bytes.substr(32, 5), std::string("NAME\0", 5));
    EXPECT_EQ(bytes[32 + 11], 'C');
    EXPECT_EQ(bytes[64 + 16], 8);  // QTY width
    EXPECT_EQ(bytes[64 + 17], 2);  // QTY decimals
    EXPECT_EQ(bytes[32 + 5 * 32], 0x0D);
    // Byte 193 is the first after the header: the blank deleted flag of record 1, then NAME padded
    // to its 10 characters.
    EXPECT_EQ(bytes.substr(193, 11), " ALPHA     ");
    EXPECT_EQ(bytes.back(), 0x1A);
}

TEST_F(DataFileTest, ReopenedFileKeepsColumnsAndRows) {
    Data4* data = d4open(&code, make_table().c_str());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(d4reccount(data), 2);
    ASSERT_EQ(d4num_fields(data), 5);
    const struct { const char* name; char type; int len; int dec; } expected[] = {
        {"NAME", 'C', 10, 0}, {"QTY", 'N', 8, 2}, {"FLAG", 'L', 1, 0}, {"DAY", 'D', 8, 0}, {"STAMP", 'D', 17, 0}};
    for (int j = 1; j <= 5; ++j) {
        Field4* field = d4field_j(data, j);
        EXPECT_STREQ(f4name(field), expected[j - 1].name);
        EXPECT_EQ(f4type(field), expected[j - 1].type);
        EXPECT_EQ(f4len(field), expected[j - 1].len);
        EXPECT_EQ(f4decimals(field), expected[j - 1].dec);
    }
    // Columns count from 1 and are found whatever the case of the name; an unknown name answers
    // -1.
    EXPECT_EQ(d4field_number(data, "stamp"), 5);
    EXPECT_EQ(d4field_number(data, "NOPE"), -1);
    ASSERT_EQ(d4go(data, 1), 0);
    EXPECT_EQ(text_of(data, "NAME"), "ALPHA");
    EXPECT_EQ(text_of(data, "STAMP"), "20240131101500000");
    EXPECT_DOUBLE_EQ(f4double(d4field(data, "QTY")), 12.5);
    EXPECT_EQ(f4true(d4field(data, "FLAG")), 1);
    EXPECT_EQ(d4close(data), 0);
}

// Each case breaks one rule: a name that starts with a digit or has 11 characters, an unknown
// type, a width of 0 or 256 for text or 21 for a number, and 5 decimals in a width of 5, which
// leave no room for a digit and the point.
TEST_F(DataFileTest, BadColumnDescriptionsAreRefused) {
    const struct { Field4Info column; int code; } cases[] = {
        {{"1ABC", 'C', 5, 0}, e4field_name}, {{"ELEVENCHARS", 'C', 5, 0}, e4field_name},
        {{"A", 'X', 5, 0}, e4field_type},    {{"A", 'C', 0, 0}, e4len},
        {{"A", 'C', 256, 0}, e4len},         {{"A", 'N', 21, 0}, e4len},
        {{"A", 'N', 5, 5}, e4len},
    };
    for (const auto& c : cases) {
        Field4Info columns[] = {c.column, {nullptr, 0, 0, 0}};
        EXPECT_EQ(d4create(&code, path("bad.cdb").c_str(), columns, nullptr), nullptr) << c.column.name;
        EXPECT_EQ(hooked.code, c.code) << c.column.name;
        // A refused description must not leave a file behind.
        EXPECT_NE(access(path("bad.cdb").c_str(), F_OK), 0);
    }
}

TEST_F(DataFileTest, CreationReplacesAFileOnlyWithSafetyOff) {
    std::string file = make_table();
    EXPECT_EQ(d4create(&code, file.c_str(), kDataFileColumns, nullptr), nullptr);
    EXPECT_EQ(hooked.code, e4create);
    code.safety = false;
    Data4* data = d4create(&code, file.c_str(), kDataFileColumns, nullptr);
    ASSERT_NE(data, nullptr);
    // The two rows of the old table are gone: with safety off the file is replaced, not opened.
    EXPECT_EQ(d4reccount(data), 0);
}

TEST_F(DataFileTest, MissingFileIsQuietOnlyWhenAsked) {
    EXPECT_EQ(d4open(&code, path("none.cdb").c_str()), nullptr);
    EXPECT_EQ(hooked.code, e4open);
    EXPECT_NE(hooked.texts.find("none.cdb"), std::string::npos);
    EXPECT_EQ(error4code(&code), e4open);
    // error4set answers the code it replaces, so this call still sees e4open and the next one sees
    // 0.
    EXPECT_EQ(error4set(&code, 0), e4open);
    EXPECT_EQ(error4code(&code), 0);
    hooked = {};
    // With report_open off the open still answers null, but the hook, reset just above, must stay
    // uncalled.
    code.report_open = false;
    EXPECT_EQ(d4open(&code, path("none.cdb").c_str()), nullptr);
    EXPECT_EQ(hooked.code, 0);
}

// Each case damages a fresh copy of a good file of 284 bytes. Setting byte 5 to 0x10 raises the
// record count from 2 to 4098; byte 9 at 0x40 makes the header 16577 bytes long; byte 8 at 40 ends
// it inside the first column description. Files too short for the facts give e4read, contradictory
// ones e4data.
TEST_F(DataFileTest, DamagedFilesAreRefusedWithTheirCode) {
    const std::string good = file_bytes(make_table());
    const struct { const char* what; int code; void (*damage)(std::string&); } cases[] = {
        {"empty file", e4read, [](std::string& b) { b.clear(); }},
        {"cut inside the facts", e4read, [](std::string& b) { b.resize(10); }},
        {"not a dBASE version", e4data, [](std::string& b) { b[0] = 0x00; }},
        {"text file", e4data, [](std::string& b) { b = std::string(300, 'x'); }},
        {"record count beyond the file", e4data, [](std::string& b) { b[5] = 0x10; }},
        {"header longer than the file", e4data, [](std::string& b) { b[9] = 0x40; }},
        {"record length unlike the columns", e4data, [](std::string& b) { b[10] = 0x20; }},
        {"unknown column type", e4data, [](std::string& b) { b[32 + 11] = 'X'; }},
        {"column of width zero", e4data, [](std::string& b) { b[32 + 16] = 0; }},
        {"descriptors past the header", e4data, [](std::string& b) { b[8] = 40; }},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        // The temporary stream closes at the end of this statement, so all bytes are in the file
        // before d4open reads it.
        std::ofstream(path("bad.cdb"), std::ios::binary | std::ios::trunc) << bytes;
        hooked = {};
        EXPECT_EQ(d4open(&code, path("bad.cdb").c_str()), nullptr) << c.what;
        EXPECT_EQ(hooked.code, c.code) << c.what;
    }
}

TEST_F(DataFileTest, FlushWritesRecordCountAndIndexUnderAHeldLock) {
    const Tag4Info tags[] = {{"NAME", "NAME", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    Data4* data = d4create(&code, path("t.cdb").c_str(), kDataFileColumns, tags);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(d4lock_file(data), 0);
    append_row(data, {"ALPHA"});
    ASSERT_EQ(d4flush(data), 0);
    EXPECT_EQ(file_bytes(path("t.cdb"))[4], 1);  // record count
    // The first handle is still open and keeps its lock, so the second one can learn of the row
    // and its key only from what the flush wrote.
    Data4* other = d4open(&code, path("t.cdb").c_str());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(d4reccount(other), 1);
    d4tag_select(other, d4tag(other, "NAME"));
    EXPECT_EQ(d4seek(other, "ALPHA"), 0);
}

TEST_F(DataFileTest, FailedAppendLeavesTheFileAsItWas) {
    std::string file = make_table();
    const std::string before = file_bytes(file);
    // The limit is the present size of the file, so a further record of 45 bytes cannot fit. The
    // append must answer e4write, and the comparison below also covers the header's count and the
    // end byte.
    EXPECT_TRUE(with_file_size_limit(before.size(), [&] {
        Data4* data = d4open(&code, file.c_str());
        d4append_start(data);
        f4assign(d4field(data, "NAME"), "GAMMA");
        return d4append(data) == e4write && d4reccount(data) == 2;
    }));
    EXPECT_EQ(file_bytes(file), before);
}

}  // namespace
