// Production indexes: tags, order, seeks, unique keys, filters and the tree under many changes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <unistd.h>

#include "test_tables.h"

using namespace dbase;

namespace {

// The widths matter to the tests: keys are padded to them, so CODE+NAME is 6 + 12 = 18 characters,
// and numbers given as text are laid out for nine places with two decimals.
const Field4Info kIndexedColumns[] = {
    {"CODE", 'C', 6, 0}, {"NAME", 'C', 12, 0}, {"QTY", 'N', 9, 2}, {"DAY", 'D', 8, 0}, {"FLAG", 'L', 1, 0},
    {nullptr, 0, 0, 0},
};
// CODE refuses a second row with the same key, while NAME accepts duplicates. Tests that append
// through make() without tags of their own therefore need distinct codes.
const Tag4Info kIndexTags[] = {
    {"CODE", "CODE", nullptr, e4unique, 0},
    {"NAME", "NAME", nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

// The tests share one table name, t.cdb, in the test's directory. Data usually goes in through
// make and append_row, is walked or sought through a selected tag, and is often checked again
// after reopen, when it has to come from the files.
class IndexTest : public EngineTest {
protected:
    Data4* make(const Tag4Info* tags = kIndexTags) {
        Data4* data = d4create(&code, path("t.cdb").c_str(), kIndexedColumns, tags);
        EXPECT_NE(data, nullptr);
        return data;
    }
    // Closes the handle passed in, so callers must replace it with the result and look their tags
    // up again. Setting auto_open brings the production index in together with the table.
    Data4* reopen(Data4* data) {
        d4close(data);
        code.auto_open = true;
        Data4* again = d4open(&code, path("t.cdb").c_str());
        EXPECT_NE(again, nullptr);
        return again;
    }
};

TEST_F(IndexTest, TwoTagsOrderTheRowsAndAnswerSeeks) {
    Data4* data = make();
    // The rows go in out of order for both tags, so a walk that merely followed record numbers
    // would fail.
    append_row(data, {"C3", "PEAR"});
    append_row(data, {"C1", "APPLE"});
    append_row(data, {"C2", "QUINCE"});
    append_row(data, {"C4", "APRICOT"});
    data = reopen(data);
    // The tag is created as "NAME" and looked up in lower case: tag names ignore case.
    Tag4* name = d4tag(data, "name");
    ASSERT_NE(name, nullptr);
    d4tag_select(data, name);
    EXPECT_EQ(d4tag_selected(data), name);
    EXPECT_EQ(walk(data, "NAME"), (std::vector<std::string>{"APPLE", "APRICOT", "PEAR", "QUINCE"}));
    EXPECT_EQ(walk(data, "NAME", -1), (std::vector<std::string>{"QUINCE", "PEAR", "APRICOT", "APPLE"}));
    d4tag_select(data, d4tag(data, "CODE"));
    EXPECT_EQ(walk(data, "CODE"), (std::vector<std::string>{"C1", "C2", "C3", "C4"}));
    // With no tag selected, the walk falls back to record order.
    d4tag_select(data, nullptr);
    EXPECT_EQ(walk(data, "CODE"), (std::vector<std::string>{"C3", "C1", "C2", "C4"}));

    d4tag_select(data, name);
    // A short key matches the first entry that starts with it, so "AP" lands on APPLE and the
    // empty key on the first row. "B" matches nothing and stops at the next higher key, PEAR;
    // "ZZZ" has no higher key, so it ends at r4eof with blank fields.
    const struct { const char* key; int answer; const char* lands; } seeks[] = {
        {"PEAR", 0, "PEAR"}, {"AP", 0, "APPLE"}, {"APR", 0, "APRICOT"}, {"B", r4after, "PEAR"},
        {"PEAR        ", 0, "PEAR"}, {"ZZZ", r4eof, ""}, {"", 0, "APPLE"},
    };
    for (const auto& s : seeks) {
        EXPECT_EQ(d4seek(data, s.key), s.answer) << s.key;
        EXPECT_EQ(text_of(data, "NAME"), s.lands) << s.key;
    }
    ASSERT_EQ(d4seek(data, "PEAR"), 0);
    EXPECT_EQ(d4skip(data, 1), 0);
    EXPECT_EQ(text_of(data, "NAME"), "QUINCE");
    EXPECT_EQ(d4skip(data, 1), r4eof);
    // The end counts as one place past the last row: from there, one step back is QUINCE and the
    // second is PEAR.
    EXPECT_EQ(d4skip(data, -2), 0);
    EXPECT_EQ(text_of(data, "NAME"), "PEAR");
    // PEAR has just two rows before it, so the third step runs out. The answer is r4bof and the
    // position stays on the first row.
    EXPECT_EQ(d4skip(data, -3), r4bof);
    EXPECT_EQ(text_of(data, "NAME"), "APPLE");
    ASSERT_EQ(d4go(data, 3), 0);  // QUINCE: the next skip finds its entry by its key
    EXPECT_EQ(d4skip(data, -1), 0);
    EXPECT_EQ(text_of(data, "NAME"), "PEAR");
}

TEST_F(IndexTest, UniqueTagRefusesADuplicateThroughTheHook) {
    Data4* data = make();
    append_row(data, {"C1", "APPLE"});
    ASSERT_EQ(d4append_start(data), 0);
    f4assign(d4field(data, "CODE"), "C1");
    f4assign(d4field(data, "NAME"), "OTHER");
    // The refusal is reported twice, as the return value and through the error hook, whose text
    // names the table.
    EXPECT_EQ(d4append(data), e4unique);
    EXPECT_EQ(hooked.code, e4unique);
    EXPECT_NE(hooked.texts.find("t.cdb"), std::string::npos);
    EXPECT_EQ(d4reccount(data), 1);
    // The NAME tag would accept OTHER, so this shows that a refusal by CODE leaves no entry in the
    // other tag either.
    d4tag_select(data, d4tag(data, "NAME"));
    EXPECT_EQ(walk(data, "NAME"), (std::vector<std::string>{"APPLE"}));

    append_row(data, {"C2", "BANANA"});
    f4assign(d4field(data, "CODE"), "C1");  // changing a row to a taken key is refused too
    EXPECT_EQ(d4update(data), e4unique);
    // Reading the record again shows what is stored, not the changed fields still held in memory.
    ASSERT_EQ(d4go(data, 2), 0);
    EXPECT_EQ(text_of(data, "CODE"), "C2");
}

TEST_F(IndexTest, IndexOverDuplicateRowsIsRefusedAndLeavesNoFile) {
    // The table starts without tags, so nothing prevents the two rows with code C1.
    Data4* data = d4create(&code, path("t.cdb").c_str(), kIndexedColumns, nullptr);
    append_row(data, {"C1", "APPLE"});
    append_row(data, {"C1", "PEAR"});
    EXPECT_EQ(i4create(data, path("x.mdx").c_str(), kIndexTags), nullptr);
    EXPECT_EQ(hooked.code, e4unique);
    // A nonzero answer from access with F_OK means that no file was left behind.
    EXPECT_NE(access(path("x.mdx").c_str(), F_OK), 0);
    const Tag4Info names[] = {{"NAME", "NAME", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    // The same file name works right after the failure, this time with a tag that has no conflict.
    ASSERT_NE(i4create(data, path("x.mdx").c_str(), names), nullptr);
    d4tag_select(data, d4tag(data, "NAME"));
    EXPECT_EQ(walk(data, "NAME"), (std::vector<std::string>{"APPLE", "PEAR"}));
}

TEST_F(IndexTest, KeepUniqueTagStoresTheRowWithoutItsKey) {
    // r4unique differs from e4unique in the same place: a duplicate is stored in the table but
    // gets no entry in this tag.
    const Tag4Info tags[] = {{"CODE", "CODE", nullptr, r4unique, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    Data4* data = make(tags);
    append_row(data, {"C1", "APPLE"});
    ASSERT_EQ(d4append_start(data), 0);
    f4assign(d4field(data, "CODE"), "C1");
    EXPECT_EQ(d4append(data), r4unique);
    // The record is counted, yet the walk through the tag below meets just the first row.
    EXPECT_EQ(d4reccount(data), 2);
    d4tag_select(data, d4tag(data, "CODE"));
    EXPECT_EQ(walk(data, "NAME"), (std::vector<std::string>{"APPLE"}));
}

TEST_F(IndexTest, DescendingFilteredNumericAndDateTagsKeepTheirOrder) {
    const Tag4Info tags[] = {
        {"DOWN", "NAME", nullptr, 0, 1}, {"FLAGGED", "NAME", "FLAG", 0, 0},
        {"QTY", "QTY", nullptr, 0, 0},   {"DAY", "DAY", nullptr, 0, 0},
        {nullptr, nullptr, nullptr, 0, 0},
    };
    Data4* data = make(tags);
    // The fields follow the order of the columns: CODE, NAME, QTY, DAY, FLAG. The codes 1 to 5 are
    // also the record numbers, and the tests below use them to tell which row was reached.
    append_row(data, {"1", "B", "   -12.50", "20240301", "T"});
    append_row(data, {"2", "D", "     0.00", "19991231", "F"});
    append_row(data, {"3", "A", "  1000.00", "20240229", "T"});
    append_row(data, {"4", "C", "     0.25", "20000101", "F"});
    append_row(data, {"5", "E", "   -99.00", "20240302", "T"});
    data = reopen(data);
    d4tag_select(data, d4tag(data, "DOWN"));
    EXPECT_EQ(walk(data, "NAME"), (std::vector<std::string>{"E", "D", "C", "B", "A"}));
    EXPECT_EQ(d4seek(data, "C"), 0);
    EXPECT_EQ(text_of(data, "CODE"), "4");
    d4tag_select(data, d4tag(data, "FLAGGED"));
    // Rows 1, 3 and 5 have FLAG set; their names B, A and E come out sorted.
    EXPECT_EQ(walk(data, "NAME"), (std::vector<std::string>{"A", "B", "E"}));
    Tag4* qty = d4tag(data, "QTY");
    EXPECT_EQ(t4type(qty), 'N');
    d4tag_select(data, qty);
    // The order is by value: -99, -12.5, 0, 0.25, 1000. Compared as text, -12.50 would come before
    // -99.00.
    EXPECT_EQ(walk(data, "CODE"), (std::vector<std::string>{"5", "1", "2", "4", "3"}));
    EXPECT_EQ(d4seek_double(data, 0.25), 0);
    EXPECT_EQ(text_of(data, "CODE"), "4");
    // The text is taken as a number. -20 lies between -99 and -12.5, so the seek stops on the
    // higher one, row 1.
    EXPECT_EQ(d4seek(data, "-20"), r4after);
    EXPECT_EQ(text_of(data, "CODE"), "1");
    const char* key = nullptr;
    // The key is computed from the current record, which is row 1 after the seek above; the return
    // value is the key's length, and t4key_value turns the bytes back into -12.5.
    ASSERT_EQ(t4key_calc(qty, &key), 12);
    EXPECT_DOUBLE_EQ(t4key_value(qty, key), -12.5);
    Tag4* day = d4tag(data, "DAY");
    EXPECT_EQ(t4type(day), 'D');
    d4tag_select(data, day);
    EXPECT_EQ(walk(data, "CODE"), (std::vector<std::string>{"2", "4", "3", "1", "5"}));
    EXPECT_EQ(d4seek(data, "20240229"), 0);
    EXPECT_EQ(text_of(data, "CODE"), "3");
    // No row has this day. The next later one is 20240229, in row 3.
    EXPECT_EQ(d4seek(data, "20240101"), r4after);
    EXPECT_EQ(text_of(data, "CODE"), "3");
}

TEST_F(IndexTest, CompositeKeysSeekByTheirLeadingColumns) {
    const Tag4Info tags[] = {{"FULL", "CODE+NAME", "QTY > 0 .AND. .NOT. DELETED()", 0, 0},
                             {nullptr, nullptr, nullptr, 0, 0}};
    Data4* data = make(tags);
    append_row(data, {"B", "TWO", "1"});
    append_row(data, {"A", "ZETA", "1"});
    append_row(data, {"A", "ALPHA", "1"});
    // A quantity of 0 fails the filter, so this row never enters the tag, and the walk returns
    // four rows out of five.
    append_row(data, {"A", "NONE", "0"});
    append_row(data, {"C", "ONE", "1"});
    d4tag_select(data, d4tag(data, "FULL"));
    EXPECT_EQ(t4key_len(d4tag_selected(data)), 18);
    EXPECT_EQ(walk(data, "NAME"), (std::vector<std::string>{"ALPHA", "ZETA", "TWO", "ONE"}));
    // CODE keeps its padding inside the key, so the seek text must have A filled up to six
    // characters before the name begins.
    EXPECT_EQ(d4seek(data, "A     Z"), 0);
    EXPECT_EQ(text_of(data, "NAME"), "ZETA");
    EXPECT_EQ(d4seek(data, "B"), 0);
    EXPECT_EQ(text_of(data, "NAME"), "TWO");
    ASSERT_EQ(d4seek(data, "C"), 0);
    d4delete(data);  // the filter takes the deleted row out of the tag
    ASSERT_EQ(d4update(data), 0);
    // C was the highest key, so with its entry gone nothing follows, and the answer is r4eof
    // instead of r4after.
    EXPECT_EQ(d4seek(data, "C"), r4eof);
}

TEST_F(IndexTest, DeletedRowsKeepTheirEntriesUntilTheKeysAreRemoved) {
    Data4* data = make();
    append_row(data, {"C1", "APPLE"});
    append_row(data, {"C2", "PEAR"});
    d4tag_select(data, d4tag(data, "NAME"));
    ASSERT_EQ(d4seek(data, "PEAR"), 0);
    // "@" comes just before "A" in ASCII, so the row moves ahead of APPLE in the tag.
    f4assign(d4field(data, "NAME"), "@");
    d4delete(data);
    ASSERT_EQ(d4update(data), 0);
    // Neither tag filters on deletion, so the deleted row is still found, under its new key.
    EXPECT_EQ(d4seek(data, "@ "), 0);
    EXPECT_EQ(d4deleted(data), 1);
    EXPECT_EQ(text_of(data, "CODE"), "C2");
    // This works on the current record, so the seek above is what selects the row.
    ASSERT_EQ(d4remove_keys(data), 0);
    // The answer is now r4after because APPLE is the next higher key.
    EXPECT_EQ(d4seek(data, "@ "), r4after);
    d4tag_select(data, d4tag(data, "CODE"));
    // The entry is gone from this tag as well, not just from the one that was selected. The record
    // itself stays in the table, as the count shows.
    EXPECT_EQ(walk(data, "CODE"), (std::vector<std::string>{"C1"}));
    EXPECT_EQ(d4reccount(data), 2);

    // Written again with the same keys, the record gets its entries back.
    ASSERT_EQ(d4go(data, 2), 0);
    d4recall(data);
    ASSERT_EQ(d4update(data), 0);
    EXPECT_EQ(walk(data, "CODE"), (std::vector<std::string>{"C1", "C2"}));
}

TEST_F(IndexTest, TreeStaysOrderedThroughManyChanges) {
    Data4* data = make();
    // The fixed seed gives the same keys in each run, so a failure can be repeated.
    std::mt19937 random(7);
    // The model sorts by name and then by record number. With 4000 rows spread over 500 names
    // duplicates are common, so the tag must also keep equal keys in record order.
    std::set<std::pair<std::string, int>> expected;
    char code_text[12], name_text[16];
    for (int i = 1; i <= 4000; ++i) {
        std::snprintf(code_text, sizeof code_text, "%05d", i);
        std::snprintf(name_text, sizeof name_text, "N%05u", static_cast<unsigned>(random() % 500));
        append_row(data, {code_text, name_text});
        expected.insert({name_text, i});
    }
    // Change every third row's name and take the keys of every fifth away.
    for (int i = 3; i <= 4000; i += 3) {
        ASSERT_EQ(d4go(data, i), 0);
        // The old entry has to leave the model before the field is changed, because text_of reads
        // the name from the current record.
        expected.erase({text_of(data, "NAME"), i});
        // The new names start with M and sort before the N names. With 50 of them for 1333 rows,
        // runs of equal keys get much longer.
        std::snprintf(name_text, sizeof name_text, "M%05u", static_cast<unsigned>(random() % 50));
        f4assign(d4field(data, "NAME"), name_text);
        ASSERT_EQ(d4update(data), 0);
        expected.insert({name_text, i});
    }
    for (int i = 5; i <= 4000; i += 5) {
        ASSERT_EQ(d4go(data, i), 0);
        // Multiples of 15 were renamed in the loop above; taking the name from the record finds
        // the right entry for those too.
        expected.erase({text_of(data, "NAME"), i});
        ASSERT_EQ(d4remove_keys(data), 0);
    }
    // The first pass checks the tree on the handle that made the changes, the second on a handle
    // that has read it back from the files.
    for (int pass = 0; pass < 2; ++pass) {
        d4tag_select(data, d4tag(data, "NAME"));
        using Entries = std::vector<std::pair<std::string, int>>;
        Entries seen;
        for (int rc = d4top(data); rc == 0; rc = d4skip(data, 1)) seen.push_back({text_of(data, "NAME"), d4recno(data)});
        EXPECT_EQ(seen, Entries(expected.begin(), expected.end()));
        Entries backwards;
        // The walk from the bottom must meet the same entries, so steps in both directions are
        // checked against each other.
        for (int rc = d4bottom(data); rc == 0; rc = d4skip(data, -1)) backwards.push_back({text_of(data, "NAME"), d4recno(data)});
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(backwards, seen);
        data = reopen(data);
    }
    d4tag_select(data, d4tag(data, "CODE"));
    // 3999 is a multiple of 3 but not of 5: its name was changed, but its keys were not removed.
    EXPECT_EQ(d4seek(data, "03999"), 0);
    EXPECT_EQ(d4recno(data), 3999);
}

TEST_F(IndexTest, IndexThatCannotGrowKeepsItsOldTree) {
    // A key of 100 characters takes much room, so a few hundred rows already make a large index.
    const Field4Info columns[] = {{"K", 'C', 100, 0}, {nullptr, 0, 0, 0}};
    const Tag4Info tags[] = {{"K", "K", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    Data4* data = d4create(&code, path("t.cdb").c_str(), columns, tags);
    char key[16];
    for (int i = 0; i < 300; ++i) {
        // The even numbers leave gaps; the odd ones added later fall between existing keys and not
        // at the end of the tree.
        std::snprintf(key, sizeof key, "%06d", i * 2);
        append_row(data, {key});
    }
    d4close(data);
    const std::string before = file_bytes(path("t.mdx"));
    // The limit is the index's present size, so the file can be rewritten in place but cannot
    // grow.
    EXPECT_TRUE(with_file_size_limit(before.size(), [&] {
        Data4* theirs = d4open(&code, path("t.cdb").c_str());
        // The lock is held across the appends, and the write error is expected from the unlock,
        // which is where the pending index changes have to reach the file.
        d4lock_file(theirs);
        for (int i = 0; i < 60; ++i) {
            std::snprintf(key, sizeof key, "%06d", i * 2 + 1);
            d4append_start(theirs);
            f4assign(d4field(theirs, "K"), key);
            d4append(theirs);
        }
        return d4unlock(theirs) == e4write;
    }));
    EXPECT_EQ(file_bytes(path("t.mdx")), before);
    // The records that went in have no keys in the old tree: the next opener rebuilds it.
    data = d4open(&code, path("t.cdb").c_str());
    EXPECT_EQ(hooked.code, r4rebuilt);
    d4tag_select(data, d4tag(data, "K"));
    std::vector<std::string> keys = walk(data, "K");
    // The 300 first rows and the 60 added under the limit: the records were stored although their
    // keys were not.
    EXPECT_EQ(keys.size(), 360u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST_F(IndexTest, PackRebuildsTheIndex) {
    Data4* data = make();
    for (const char* c : {"C1", "C2", "C3", "C4"}) append_row(data, {c, c});
    // This handle is opened before the pack and used after it, so it has to follow the table to
    // its new contents.
    Data4* other = d4open(&code, path("t.cdb").c_str());  // another handle open meanwhile
    ASSERT_EQ(d4go(data, 2), 0);
    d4delete(data);
    ASSERT_EQ(d4go(data, 3), 0);
    d4delete(data);
    ASSERT_EQ(d4pack(data), 0);
    d4tag_select(other, d4tag(other, "CODE"));
    EXPECT_EQ(walk(other, "CODE"), (std::vector<std::string>{"C1", "C4"}));
    d4close(other);
    // The first pass uses the handle that did the packing, the second a newly opened one.
    for (int pass = 0; pass < 2; ++pass) {
        d4tag_select(data, d4tag(data, "CODE"));
        EXPECT_EQ(walk(data, "CODE"), (std::vector<std::string>{"C1", "C4"}));
        EXPECT_EQ(d4seek(data, "C4"), 0);
        // C4 was record 4; with C2 and C3 gone it has moved up to 2.
        EXPECT_EQ(d4recno(data), 2);
        append_row(data, {"C5", "C5"});  // the handle writes to the new files
        EXPECT_EQ(d4reccount(data), 3);
        // The row just appended is still current, so this marks C5. Packing it away returns the
        // table to C1 and C4 for the next pass.
        d4delete(data);
        ASSERT_EQ(d4pack(data), 0);
        data = reopen(data);
    }
    // Any working file left in the directory by the packs would show up in this list.
    EXPECT_EQ(names_in(path("")), (std::vector<std::string>{"t.cdb", "t.mdx"}));
}

TEST_F(IndexTest, FailedPackLeavesTheTableAsItWas) {
    Data4* data = make();
    for (const char* c : {"C1", "C2", "C3", "C4", "C5", "C6"}) append_row(data, {c, c});
    for (int32_t record : {2, 3}) {
        ASSERT_EQ(d4go(data, record), 0);
        d4delete(data);
    }
    // About the size of the table once two of its six rows are gone. It places the two limits
    // below on either side of the end of the records.
    const size_t packed = 200 + 4 * static_cast<size_t>(d4record_width(data));
    d4close(data);
    const std::string records = file_bytes(path("t.cdb"));
    const std::string index = file_bytes(path("t.mdx"));
    // The write fails within the packed records, or after them within the rebuilt index.
    for (size_t limit : {packed - 60, packed + 400}) {
        SCOPED_TRACE(limit);
        // A limit at or above the old index's size might let the rebuilt one fit, and the failure
        // under test would not happen.
        ASSERT_LT(limit, index.size());
        EXPECT_TRUE(with_file_size_limit(limit, [&] {
            Data4* theirs = d4open(&code, path("t.cdb").c_str());
            if (theirs == nullptr || d4pack(theirs) != e4write) return false;
            // The handle goes on with the old files.
            d4tag_select(theirs, d4tag(theirs, "CODE"));
            // C5 is still record 5; after a completed pack it would be record 3.
            return d4reccount(theirs) == 6 && d4seek(theirs, "C5") == 0 && d4recno(theirs) == 5;
        }));
        EXPECT_EQ(file_bytes(path("t.cdb")), records);
        EXPECT_EQ(file_bytes(path("t.mdx")), index);
        EXPECT_EQ(names_in(path("")), (std::vector<std::string>{"t.cdb", "t.mdx"}));
    }
}

TEST_F(IndexTest, FailedCreationLeavesTheFilesItWouldReplace) {
    Data4* data = make();
    append_row(data, {"C1", "APPLE"});
    // Two rows share a name, which prepares the failure of the unique NAME tag further down.
    append_row(data, {"C2", "APPLE"});
    const Tag4Info names[] = {{"NAME", "NAME", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    ASSERT_NE(i4create(data, path("x.mdx").c_str(), names), nullptr);
    d4close(data);
    const std::string records = file_bytes(path("t.cdb"));
    const std::string index = file_bytes(path("t.mdx"));
    const std::string other = file_bytes(path("x.mdx"));

    // With safety off, creation may replace existing files, so the old ones survive only if the
    // new ones take their place after success.
    code.safety = false;
    // NOSUCH is not a column, so the key expression cannot be resolved and the creation fails
    // while t.cdb and t.mdx already exist.
    const Tag4Info bad[] = {{"BAD", "NOSUCH", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    EXPECT_EQ(d4create(&code, path("t.cdb").c_str(), kIndexedColumns, bad), nullptr);
    EXPECT_EQ(hooked.code, e4unrec_value);
    // The table is opened without its production index, leaving x.mdx as the index being replaced.
    code.auto_open = false;
    data = d4open(&code, path("t.cdb").c_str());
    ASSERT_NE(data, nullptr);
    const Tag4Info names_unique[] = {{"NAME", "NAME", nullptr, e4unique, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    EXPECT_EQ(i4create(data, path("x.mdx").c_str(), names_unique), nullptr);
    EXPECT_EQ(hooked.code, e4unique);
    d4close(data);

    EXPECT_EQ(file_bytes(path("t.cdb")), records);
    EXPECT_EQ(file_bytes(path("t.mdx")), index);
    EXPECT_EQ(file_bytes(path("x.mdx")), other);
    EXPECT_EQ(names_in(path("")), (std::vector<std::string>{"t.cdb", "t.mdx", "x.mdx"}));
}

TEST_F(IndexTest, TagsAreFoundByNameCutToTenCharacters) {
    // The first ten characters are SYSTEM_TAB, and a lookup by that shortened name has to succeed
    // in either case.
    const Tag4Info tags[] = {{"SYSTEM_TABLE_INDEX", "CODE", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    Data4* data = make(tags);
    Tag4* tag = d4tag(data, "system_tab");
    ASSERT_NE(tag, nullptr);
    EXPECT_STREQ(t4name(tag), "SYSTEM_TAB");
    EXPECT_EQ(i4tag_first(i4open(data, path("t.mdx").c_str())) != nullptr, true);
    // An unknown tag gives null and also reports through the hook.
    EXPECT_EQ(d4tag(data, "NOPE"), nullptr);
    EXPECT_EQ(hooked.code, e4tag_name);
    const Tag4Info bad[] = {{"BAD", "NOSUCH", nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
    EXPECT_EQ(i4create(data, path("bad.mdx").c_str(), bad), nullptr);
    EXPECT_LT(hooked.code, 0);
}

TEST_F(IndexTest, DamagedIndexIsRefusedOrReportedNeverACrash) {
    Data4* data = make();
    for (const char* c : {"C1", "C2", "C3"}) append_row(data, {c, c});
    d4close(data);
    const std::string good = file_bytes(path("t.mdx"));
    // A case overwrites one byte of the good index at a fixed offset. The offsets depend on how
    // the index is laid out on disk, so a change of page size or page order would move them off
    // their targets.
    const struct { const char* what; size_t at; char value; } cases[] = {
        {"tag count", 28, 60}, {"block size", 22, 7}, {"tag header page", 544, 90},
        {"root page", 2048, 120}, {"key length", 2048 + 12, 0}, {"entry count", 2048 + 2 * 1024 * 2, 100},
        {"child pointer", 2048 + 4 * 1024 + 8, 77},
    };
    for (const auto& c : cases) {
        // Starting again from the good bytes keeps the damage of one case out of the next.
        std::string bytes = good;
        // An offset past the end of the file changes nothing, so that case runs on an intact
        // index.
        if (c.at < bytes.size()) bytes[c.at] = c.value;
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before it is opened.
        std::ofstream(path("t.mdx"), std::ios::binary | std::ios::trunc) << bytes;
        Data4* opened = d4open(&code, path("t.cdb").c_str());
        if (opened == nullptr) {
            // Refusing to open is a valid result, as long as the reported code is one of these
            // three.
            EXPECT_TRUE(hooked.code == e4data || hooked.code == e4index || hooked.code == e4read) << c.what;
            continue;
        }
        d4tag_select(opened, d4tag(opened, "CODE"));
        // The results are ignored on purpose: a damaged tree may give wrong rows, but the walk and
        // the seek must come to an end without a crash.
        walk(opened, "CODE");
        d4seek(opened, "C2");
        d4close(opened);
    }
}

}  // namespace
