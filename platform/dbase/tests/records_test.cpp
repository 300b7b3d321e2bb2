// Records: moves in record order, the deletion mark, writing, and column values.
#include "test_tables.h"

using namespace dbase;

namespace {

const Field4Info kRecordColumns[] = {
    {"NAME", 'C', 8, 0}, {"QTY", 'N', 7, 2}, {"COUNT", 'N', 4, 0}, {"FLAG", 'L', 1, 0}, {nullptr, 0, 0, 0},
};

class RecordsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Created without tags, so moves follow record order until a test adds some.
        data = d4create(&code, path("r.cdb").c_str(), kRecordColumns, nullptr);
        ASSERT_NE(data, nullptr);
        for (const char* name : {"ONE", "TWO", "THREE"}) append_row(data, {name});
    }
    Data4* data = nullptr;
};

TEST_F(RecordsTest, MovesInRecordOrderAnswerEndAndBeginningCodes) {
    EXPECT_EQ(walk(data, "NAME"), (std::vector<std::string>{"ONE", "TWO", "THREE"}));
    EXPECT_EQ(walk(data, "NAME", -1), (std::vector<std::string>{"THREE", "TWO", "ONE"}));
    ASSERT_EQ(d4bottom(data), 0);
    EXPECT_EQ(d4skip(data, 1), r4eof);
    EXPECT_EQ(d4eof(data), 1);
    // Skipping off the end leaves the position one past the last record, 4 of 3, and a skip of -1
    // from there lands on record 3.
    EXPECT_EQ(d4recno(data), 4);
    EXPECT_EQ(d4skip(data, -1), 0);
    EXPECT_EQ(d4recno(data), 3);
    // From record 3 a skip of -5 would pass the beginning; it stops on record 1 and answers r4bof.
    EXPECT_EQ(d4skip(data, -5), r4bof);
    EXPECT_EQ(d4bof(data), 1);
    EXPECT_EQ(d4recno(data), 1);
    // With `report_go` off a missing record is an ordinary answer, r4entry; with it on the same
    // move is an error that also stays in `code`.
    code.report_go = false;
    EXPECT_EQ(d4go(data, 4), r4entry);
    EXPECT_EQ(d4go(data, 0), r4entry);
    code.report_go = true;
    EXPECT_EQ(d4go(data, 9), e4entry);
    EXPECT_EQ(error4code(&code), e4entry);
}

TEST_F(RecordsTest, SkipsOfTheLargestCountsStopAtTheEnds) {
    const Tag4Info tags[] = {{"NAME", "NAME", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    ASSERT_NE(i4create(data, nullptr, tags), nullptr);
    for (Tag4* order : {static_cast<Tag4*>(nullptr), d4tag(data, "NAME")}) {
        SCOPED_TRACE(order == nullptr ? "record order" : "tag order");
        d4tag_select(data, order);
        Data4* fresh = d4open(&code, path("r.cdb").c_str());  // not positioned yet
        d4tag_select(fresh, order == nullptr ? nullptr : d4tag(fresh, "NAME"));
        // INT32_MIN has no positive counterpart in 32 bits, and adding INT32_MAX to a record
        // number overflows, so these counts catch plain arithmetic on the position. ONE comes
        // first in both orders: it is record 1 and sorts before THREE and TWO.
        EXPECT_EQ(d4skip(fresh, INT32_MIN), r4bof);
        EXPECT_EQ(text_of(fresh, "NAME"), "ONE");
        d4close(fresh);
        ASSERT_EQ(d4bottom(data), 0);
        EXPECT_EQ(d4skip(data, INT32_MIN), r4bof);
        EXPECT_EQ(d4skip(data, INT32_MAX), r4eof);
    }
}

TEST_F(RecordsTest, DeleteOnlyMarksUntilPacked) {
    ASSERT_EQ(d4go(data, 2), 0);
    d4delete(data);
    EXPECT_EQ(d4deleted(data), 1);
    ASSERT_EQ(d4update(data), 0);
    // Moving away and back makes the mark come from the stored record and shows that record 1 was
    // left alone.
    ASSERT_EQ(d4go(data, 1), 0);
    EXPECT_EQ(d4deleted(data), 0);
    ASSERT_EQ(d4go(data, 2), 0);
    EXPECT_EQ(d4deleted(data), 1);
    EXPECT_EQ(text_of(data, "NAME"), "TWO");
    EXPECT_EQ(d4reccount(data), 3);
    // The header takes 32 bytes, four column descriptors of 32 and one closing byte, 161 in all. A
    // record is 1 + 8 + 7 + 4 + 1 = 21 bytes, so byte 182 is the first of record 2, its deletion
    // mark.
    EXPECT_EQ(file_bytes(path("r.cdb"))[d4record_width(data) + 32 * 5 + 1], '*');

    d4recall(data);
    ASSERT_EQ(d4go(data, 1), 0);  // moving writes the changed record
    ASSERT_EQ(d4go(data, 2), 0);
    EXPECT_EQ(d4deleted(data), 0);

    d4delete(data);
    // No d4update comes between the mark and the pack, so the count of 2 also shows that a pending
    // mark is honoured.
    ASSERT_EQ(d4pack(data), 0);
    EXPECT_EQ(d4reccount(data), 2);
    EXPECT_EQ(walk(data, "NAME"), (std::vector<std::string>{"ONE", "THREE"}));
    d4close(data);
    // Opening again checks the files themselves and not what the old handle remembered.
    data = d4open(&code, path("r.cdb").c_str());
    EXPECT_EQ(walk(data, "NAME"), (std::vector<std::string>{"ONE", "THREE"}));
}

TEST_F(RecordsTest, WritesGoToTheRecordNamed) {
    ASSERT_EQ(d4go(data, 1), 0);
    f4assign(d4field(data, "NAME"), "COPY");
    // The buffer read from record 1 is stored as record 3; record 1 keeps ONE because the change
    // was never written there.
    ASSERT_EQ(d4write(data, 3), 0);
    EXPECT_EQ(walk(data, "NAME"), (std::vector<std::string>{"ONE", "TWO", "COPY"}));
    EXPECT_LT(d4write(data, 7), 0);
    ASSERT_EQ(d4go(data, 2), 0);
    d4blank(data);
    // The blanked buffer of record 2 goes in as new record 4, and d4append_blank then adds the
    // fifth.
    ASSERT_EQ(d4append(data), 0);
    EXPECT_EQ(d4recno(data), 4);
    EXPECT_EQ(text_of(data, "NAME"), "");
    ASSERT_EQ(d4append_blank(data), 0);
    EXPECT_EQ(d4reccount(data), 5);
}

TEST_F(RecordsTest, TextColumnsArePaddedAndCut) {
    ASSERT_EQ(d4go(data, 1), 0);
    Field4* name = d4field(data, "NAME");
    // Eleven characters into a column of eight: the last three are dropped.
    f4assign(name, "ABCDEFGHIJK");
    EXPECT_STREQ(f4str(name), "ABCDEFGH");
    f4assign(name, "AB");
    EXPECT_STREQ(f4str(name), "AB      ");
    f4assign_n(name, "XYZ", 1);
    EXPECT_STREQ(f4str(name), "X       ");
    EXPECT_EQ(d4field(data, "MISSING"), nullptr);
    EXPECT_EQ(error4code(&code), e4field_name);
}

TEST_F(RecordsTest, NumbersAndLogicalsReadAndWriteAsTheColumnsHoldThem) {
    ASSERT_EQ(d4go(data, 1), 0);
    Field4* qty = d4field(data, "QTY");
    Field4* count = d4field(data, "COUNT");
    Field4* flag = d4field(data, "FLAG");
    // QTY is 7 wide with 2 decimals: -3.126 is rounded to -3.13, 1234.5 just fits as 1234.50, and
    // 123456 would need nine characters, so the column is filled with stars.
    const struct { double value; const char* text; } doubles[] = {
        {12.5, "  12.50"}, {-3.126, "  -3.13"}, {0, "   0.00"}, {1234.5, "1234.50"}, {123456, "*******"}};
    for (const auto& c : doubles) {
        f4assign_double(qty, c.value);
        EXPECT_STREQ(f4str(qty), c.text) << c.value;
    }
    f4assign_long(count, 42);
    EXPECT_STREQ(f4str(count), "  42");
    EXPECT_EQ(f4long(count), 42);
    f4assign_long(count, 123456);
    EXPECT_STREQ(f4str(count), "****");
    f4assign(count, " -17");
    EXPECT_EQ(f4long(count), -17);
    // Empty text leaves the column blank, and a blank number reads as 0.
    f4assign(count, "");
    EXPECT_EQ(f4long(count), 0);
    for (const char* yes : {"T", "t", "Y", "y"}) {
        f4assign(flag, yes);
        EXPECT_EQ(f4true(flag), 1) << yes;
    }
    // Anything but the four true letters reads as false, the blank and the question mark included.
    for (const char* no : {"F", "N", " ", "?"}) {
        f4assign(flag, no);
        EXPECT_EQ(f4true(flag), 0) << no;
    }
    f4assign_logical(flag, 1);
    EXPECT_STREQ(f4str(flag), "T");
    ASSERT_EQ(d4update(data), 0);
    ASSERT_EQ(d4go(data, 1), 0);
    EXPECT_STREQ(f4str(flag), "T");
}

}  // namespace
