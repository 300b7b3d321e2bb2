/*
 * Tests how rows are deleted, reused, identified, translated, locked and written, by comparing
 * three views of a row: the field values that the row calls fill, the engine's current record, and
 * the data file on disk. SetUp opens the table, and each test then appends its own rows and moves
 * to one before it deletes or rewrites, because those calls work on the current row. Some tests
 * change flags, a hook or field pointers of the table description and put them back at their end.
 * Refused disk writes are produced in a child process.
 */
#include "table_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "catalogue_rows.h"
#include "table/engine_start.h"
#include "failing_writes.h"
#include "table/rowid_text.h"

namespace {

class TableRows : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        ASSERT_EQ(cdb_open(dir(), points_, 1), 0);
    }
    // The size is taken after an empty lock and flush pair, because std::filesystem sees what has
    // been written to the file and not what the engine may still hold in memory.
    uintmax_t file_size() {
        cdb_lock_table(points_);
        cdb_flush_unlock(points_);
        return std::filesystem::file_size(data_path());
    }
    // Positions on the row of that name in group A of domain SYS.
    void go_to(const char* name) {
        select_rows("SYS", "A");
        ASSERT_EQ(cdb_seek_selection(points_, 0), 0);
        // The read in the body loads the row the seek landed on. cdb_next loads the row it
        // reaches, so the loop condition can end the search after a step. A name missing from the
        // group ends in a failed assertion at cdb_next, which returns from this helper alone and
        // not from the calling test.
        while (value("NAME") != name) {
            ASSERT_EQ(cdb_read_row(points_), 0);
            if (value("NAME") == name) break;
            ASSERT_EQ(cdb_next(points_), 0) << name;
        }
    }
    // Reads the engine's current record past the row calls, so that a test can tell a stored token
    // from the label in the field's value. The text comes with the column's padding, hence
    // trimmed() at the comparisons.
    std::string stored(const char* column) {
        return dbase::f4str(dbase::d4field(points_->dbfile->data, column));
    }
    void age_data_file() {
        // The first entry is the access time, the second the modification time. A fixed time far
        // in the past lets a later write show as a greater value without waiting for the clock.
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, data_path().c_str(), old, 0), 0);
    }
    time_t data_time() {
        struct stat info {};
        stat(data_path().c_str(), &info);
        return info.st_mtime;
    }
};

}  // namespace

TEST_F(TableRows, DeletedRowIsReusedWithANewIdentifierAndItsOldOneIsGone) {
    ASSERT_EQ(append("SYS", "A", "a1"), 0);
    ASSERT_EQ(append("SYS", "A", "a2"), 0);
    go_to("a1");
    const std::string old_rowid = value("ROWID");
    ASSERT_EQ(old_rowid.size(), 38u);
    // Two records are in the file now. This size has to hold through the delete and the following
    // append.
    const uintmax_t size = file_size();

    ASSERT_EQ(cdb_lock_table(points_), 0);
    ASSERT_EQ(cdb_delete_row(points_), 0);
    dbase::Data4* data = points_->dbfile->data;
    ASSERT_EQ(dbase::d4seek(data, "@ "), 0);  // deleted rows gather under "@"
    EXPECT_TRUE(dbase::d4deleted(data));
    ASSERT_EQ(cdb_flush_unlock(points_), 0);
    // The delete must also take the identifier out of reach, or a caller holding the old text
    // would land on whatever row uses the record next.
    EXPECT_EQ(cdb_seek_rowid(points_, old_rowid.c_str()), ECM_NOTFND);
    EXPECT_EQ(live_names(), std::vector<std::string>{"a2"});
    EXPECT_EQ(file_size(), size);

    ASSERT_EQ(append("SYS", "A", "a3"), 0);
    EXPECT_EQ(file_size(), size);  // the deleted record took the new row
    // Still two records: the one of a1, now holding a3, and the one of a2.
    EXPECT_EQ(dbase::d4reccount(points_->dbfile->data), 2);
    EXPECT_NE(value("ROWID"), old_rowid);
    EXPECT_EQ(cdb_seek_rowid(points_, old_rowid.c_str()), ECM_NOTFND);
    const std::string new_rowid = value("ROWID");
    // The seek by identifier positions on the record, and the read then loads its columns.
    ASSERT_EQ(cdb_seek_rowid(points_, new_rowid.c_str()), 0);
    ASSERT_EQ(cdb_read_row(points_), 0);
    EXPECT_EQ(value("NAME"), "a3");
    EXPECT_EQ(live_names(), (std::vector<std::string>{"a2", "a3"}));
}

TEST_F(TableRows, DeleteMovesToTheNextRowOfTheSelection) {
    ASSERT_EQ(append("SYS", "A", "a1"), 0);
    ASSERT_EQ(append("SYS", "A", "a2"), 0);
    ASSERT_EQ(append("SYS", "B", "b1"), 0);
    go_to("a1");
    ASSERT_EQ(cdb_delete_row(points_), 0);
    // The delete has already moved on: a2 is in the select field without a step or read by the
    // test.
    EXPECT_EQ(cdb_off_row(points_), 0);
    EXPECT_STREQ(select_field("NAME")->value, "a2");
    ASSERT_EQ(cdb_delete_row(points_), 0);
    EXPECT_EQ(cdb_off_row(points_), 1);  // b1 is outside the selection
}

// Counts the hook's calls. It stands at file level because the hook is a plain function pointer
// that receives nothing but the table.
int32_t g_releases = 0;
// Answers as the tag database does when no type row holds the segment.
int32_t count_release(QVCFG_CDB*) {
    ++g_releases;
    // A negative answer does not stop the delete: the test below still expects cdb_delete_row to
    // return 0.
    return -1;
}

TEST_F(TableRows, ObjectTableReleasesTheRowFirstAndKeysDeletedRowsByTheFirstSelectField) {
    ASSERT_EQ(append("SYS", "A", "a1"), 0);
    // The flag alone makes the ordinary points table take the path of an object table.
    points_->flags |= CDB_RSVD_OBJECT;
    cdb_set_object_release(count_release);
    go_to("a1");
    ASSERT_EQ(cdb_delete_row(points_), 0);
    EXPECT_EQ(g_releases, 1);
    EXPECT_TRUE(live_names().empty());
    dbase::Data4* data = points_->dbfile->data;
    // The deleted row is in no selection, so it is reached by its record number; a1 was the first
    // row appended. The mark "@" has gone into GROUP while DOMAIN keeps SYS, unlike the ordinary
    // delete above, which a seek for "@ " finds at the start of the key.
    ASSERT_EQ(dbase::d4go(data, 1), 0);
    EXPECT_EQ(trimmed(stored("GROUP").c_str()), "@");
    EXPECT_EQ(trimmed(stored("DOMAIN").c_str()), "SYS");
    // The hook is set without naming a table, so it would stay in force for later deletes if it
    // were not cleared here.
    cdb_set_object_release(nullptr);
    points_->flags &= ~CDB_RSVD_OBJECT;
}

TEST_F(TableRows, AutomaticIdentifierOverridesTheCallersUnlessTheFlagIsCleared) {
    QVCFG_FLD* rowid = column("ROWID");
    ASSERT_TRUE(rowid->flags & FLD_AUTOGEN);
    // Fills the columns by hand because the row must carry the caller's own ROWID text into
    // cdb_append_row. The limit of 9 leaves room for 8 characters and the terminator.
    auto append_with = [&](const char* name, const char* id) {
        std::snprintf(points_->domain_field->value, 9, "SYS");
        std::snprintf(select_field("GROUP")->value, 9, "A");
        set("GROUP", "A");
        set("NAME", name);
        set("ROWID", id);
        return cdb_append_row(points_);
    };
    ASSERT_EQ(append_with("auto", "{CALLER-1}"), 0);
    EXPECT_NE(trimmed(stored("ROWID").c_str()), "{CALLER-1}");
    EXPECT_EQ(value("ROWID").size(), 38u);
    // The flag is read at each append, so clearing it on the column is enough to make the next row
    // keep "{CALLER-2}". The seek below shows that the index took this text too.
    rowid->flags &= ~FLD_AUTOGEN;
    ASSERT_EQ(append_with("kept", "{CALLER-2}"), 0);
    EXPECT_EQ(trimmed(stored("ROWID").c_str()), "{CALLER-2}");
    EXPECT_EQ(cdb_seek_rowid(points_, "{CALLER-2}"), 0);
    ASSERT_EQ(cdb_read_row(points_), 0);
    EXPECT_EQ(value("NAME"), "kept");
}

TEST_F(TableRows, SetRowIdUpperCasesTheTextOrMakesANewOne) {
    ASSERT_EQ(append("SYS", "A", "a1"), 0);
    go_to("a1");
    // The buffer works both ways: text passed in comes back in upper case, and an empty string
    // comes back filled with a new identifier. It therefore needs ROWID_TEXT_SIZE bytes even when
    // it starts empty.
    char text[ROWID_TEXT_SIZE] = "{abc-def}";
    ASSERT_EQ(cdb_set_rowid(points_, text), 0);
    EXPECT_STREQ(text, "{ABC-DEF}");
    EXPECT_EQ(value("ROWID"), "{ABC-DEF}");
    char fresh[ROWID_TEXT_SIZE] = "";
    ASSERT_EQ(cdb_set_rowid(points_, fresh), 0);
    EXPECT_EQ(std::strlen(fresh), 38u);
    EXPECT_EQ(value("ROWID"), fresh);
    // Without an identifier field the call fails with ECM_INVSEQ before the null text matters. The
    // pointer is kept and put back because the description is still used after this.
    QVCFG_FLD* rowid = points_->rowid_field;
    points_->rowid_field = nullptr;
    EXPECT_EQ(cdb_set_rowid(points_, nullptr), -1);
    EXPECT_EQ(points_->engine_error, ECM_INVSEQ);
    points_->rowid_field = rowid;
}

TEST_F(TableRows, KeyColumnStoresTheTokenAndShowsTheLabel) {
    // The label "Digital" is turned into the token "D" on its way into the record, and "D" back
    // into "Digital" when the row is read.
    ASSERT_EQ(append("SYS", "A", "a1", "Digital"), 0);
    EXPECT_EQ(trimmed(stored("KIND").c_str()), "D");
    EXPECT_EQ(value("KIND"), "Digital");  // the buffer keeps the label
    go_to("a1");
    EXPECT_EQ(value("KIND"), "Digital");
    // One column moves as the file holds it, without the key list.
    ASSERT_EQ(cdb_read_field(points_, kind_), 0);
    EXPECT_EQ(value("KIND"), "D");
    set("KIND", "Analog");
    ASSERT_EQ(cdb_write_field(points_, kind_), 0);
    EXPECT_EQ(trimmed(stored("KIND").c_str()), "Analog");
    // A token without an entry in the key list is shown as it stands.
    dbase::f4assign(dbase::d4field(points_->dbfile->data, "KIND"), "X");
    // The assignment above changed the engine's record alone, so this read is what carries "X"
    // through the key list into the field.
    ASSERT_EQ(cdb_read_row(points_), 0);
    EXPECT_EQ(value("KIND"), "X");
}

TEST_F(TableRows, TagKeyColumnTranslatesOnlyAQuotedKey) {
    kind_->type = ct_tagkey;
    kind_->value_key_list = kinds_;
    // The leading quote marks a key and is stored with it: "'Analog" becomes "'A". Without the
    // quote the same word is a tag name and must not be shortened to "A".
    ASSERT_EQ(append("SYS", "A", "a1", "'Analog"), 0);
    EXPECT_EQ(trimmed(stored("KIND").c_str()), "'A");
    go_to("a1");
    EXPECT_EQ(value("KIND"), "'Analog");
    ASSERT_EQ(append("SYS", "A", "a2", "Analog"), 0);  // a tag name, kept as written
    EXPECT_EQ(trimmed(stored("KIND").c_str()), "Analog");
    kind_->value_key_list = nullptr;
}

TEST_F(TableRows, WriteUnlockChangesTheFileTimeAndReadUnlockDoesNot) {
    ASSERT_EQ(append("SYS", "A", "a1"), 0);
    // The append has just changed the file time, so it is set back before the lock and unlock that
    // only read.
    age_data_file();
    ASSERT_EQ(cdb_lock_table(points_), 0);
    go_to("a1");
    ASSERT_EQ(cdb_unlock_table(points_), 0);
    EXPECT_EQ(data_time(), 1000000000);

    ASSERT_EQ(cdb_lock_table(points_), 0);
    ASSERT_EQ(cdb_lock_table(points_), 0);  // nested: only the outer level releases
    set("DESCRIPTION_TEXT", "changed");
    ASSERT_EQ(cdb_write_row(points_, CDB_PART_DATA), 0);
    ASSERT_EQ(cdb_flush_unlock(points_), 0);
    // Ageing the file between the two unlocks leaves the outer one as the sole cause of a newer
    // time. If the inner unlock did the release, the old time would remain and the check would
    // fail.
    age_data_file();
    ASSERT_EQ(cdb_flush_unlock(points_), 0);
    EXPECT_GT(data_time(), 1000000000);
    EXPECT_EQ(points_->flags & CDB_WRITTEN, 0u);
}

TEST_F(TableRows, SecondRowWithAnExistingIdentifierIsRefusedAndLeavesTheFileAsItWas) {
    ASSERT_EQ(append("SYS", "A", "a1"), 0);
    ASSERT_EQ(append("SYS", "A", "a2"), 0);
    go_to("a1");
    const std::string taken = value("ROWID");
    go_to("a2");
    set("ROWID", taken.c_str());
    // The row's own identifier is replaced by that of a1, so the rewrite breaks the unique index.
    // The same code is expected in the table's engine_error and in the engine's own context.
    EXPECT_EQ(cdb_write_row(points_, CDB_PART_DATA), -1);
    EXPECT_EQ(points_->engine_error, dbase::e4unique);
    EXPECT_EQ(dbase::error4code(engine_context()), dbase::e4unique);

    // Appending with a taken identifier: at the end of the file, and into a deleted record.
    column("ROWID")->flags &= ~FLD_AUTOGEN;
    auto append_taken = [&]() {
        set("NAME", "dup");
        set("ROWID", taken.c_str());
        return cdb_append_row(points_);
    };
    const int32_t records = dbase::d4reccount(points_->dbfile->data);
    EXPECT_EQ(append_taken(), -1);
    EXPECT_EQ(points_->engine_error, dbase::e4unique);
    EXPECT_EQ(dbase::d4reccount(points_->dbfile->data), records);
    go_to("a2");
    ASSERT_EQ(cdb_delete_row(points_), 0);
    // This time a deleted record is there to be reused. The refusal must leave it deleted, so the
    // record count stays and a1 is the single live row.
    EXPECT_EQ(append_taken(), -1);
    EXPECT_EQ(dbase::d4reccount(points_->dbfile->data), records);
    EXPECT_EQ(live_names(), std::vector<std::string>{"a1"});
    // The record is still free for the next append.
    set("ROWID", "");
    column("ROWID")->flags |= FLD_AUTOGEN;
    EXPECT_EQ(append("SYS", "A", "a4"), 0);
    EXPECT_EQ(dbase::d4reccount(points_->dbfile->data), records);
    EXPECT_EQ(live_names(), (std::vector<std::string>{"a1", "a4"}));
}

TEST_F(TableRows, HighestSequenceIsTakenFromTheRowsOfTheSelection) {
    // A table of its own with a sequence field in its first index.
    QVCFG_CDB* steps = table("steps");
    ASSERT_EQ(cdb_set_domain(steps, "DOMAIN", 8, &fault_), 0);
    select(steps, "GROUP", 8);
    // The column is 4 wide and filled with zeros, so 12 is stored as "0012". Equal widths make the
    // text order of the index agree with the order of the numbers.
    ASSERT_EQ(cdb_set_seq(steps, "SEQ", 4, &fault_), 0);
    field(steps, "TEXT", 10);
    ASSERT_NE(cdb_add_index(steps, "BYSEQ", "DOMAIN+GROUP+SEQ", 0, &fault_), nullptr);
    ASSERT_EQ(end(steps), 0);
    ASSERT_EQ(cdb_open(dir(), steps, 1), 0);
    int32_t highest = -1;
    std::snprintf(steps->domain_field->value, 9, "SYS");
    std::snprintf(steps->first_select->value, 9, "A");
    // With no row in the selection the output is still written: the -1 put there beforehand
    // becomes 0.
    EXPECT_EQ(cdb_highest_seq(steps, &highest), ECM_NOTFND);
    EXPECT_EQ(highest, 0);
    // The highest number is appended in the middle, so neither the first nor the last row written
    // gives the right answer by chance.
    for (int32_t seq : {3, 12, 7}) {
        steps->seq_field->value = seq;
        ASSERT_EQ(cdb_append_row(steps), 0);
    }
    std::snprintf(steps->first_select->value, 9, "B");
    // This row shares the domain and has a higher number, but belongs to group B. An answer of 99
    // would mean that the search had left the selection.
    steps->seq_field->value = 99;
    ASSERT_EQ(cdb_append_row(steps), 0);
    std::snprintf(steps->first_select->value, 9, "A");
    ASSERT_EQ(cdb_highest_seq(steps, &highest), 0);
    EXPECT_EQ(highest, 12);
    EXPECT_EQ(trimmed(dbase::f4str(dbase::d4field(steps->dbfile->data, "SEQ"))), "0012");
    ASSERT_EQ(cdb_read_seq(steps, &highest), 0);
    EXPECT_EQ(highest, 12);
    cdb_close(steps);
}

TEST_F(TableRows, WritesTheDiskRefusesLeaveNothingForALaterMoveToWrite) {
    ASSERT_EQ(append("SYS", "A", "a1"), 0);
    ASSERT_EQ(append("SYS", "A", "a2"), 0);
    go_to("a1");
    ASSERT_EQ(cdb_delete_row(points_), 0);
    // While the child's writes fail, an append into the deleted record and then a rewrite of a2
    // are refused. Once writes work again, the next move must not write what the refused
    // operation left in the engine's record.
    EXPECT_TRUE(in_child_with_failing_writes([&](const WritesSwitch& writes) {
        // The lock is taken while writes still work and held to the end, so the failures below
        // come from the row operations and not from locking.
        cdb_lock_table(points_);
        writes(false);
        fill("SYS", "A", "a3");
        bool refused = cdb_append_row(points_) == -1;
        writes(true);
        // This seek and read are the later move: with writes possible again, a record still marked
        // as changed would be written out here.
        select_rows("SYS", "A");
        refused = refused && cdb_seek_selection(points_, 0) == 0 && cdb_read_row(points_) == 0;
        writes(false);
        set("DESCRIPTION_TEXT", "changed");
        refused = refused && cdb_write_row(points_, CDB_PART_DATA) == -1;
        writes(true);
        cdb_flush_unlock(points_);
        return refused && live_names() == std::vector<std::string>{"a2"};
    }));
    // The child's memory is gone, so the parent can judge only what reached the file. Closing and
    // opening makes it read from there and not from its earlier buffers.
    cdb_close(points_);
    ASSERT_EQ(cdb_open(dir(), points_, 0), 0);
    EXPECT_EQ(live_names(), std::vector<std::string>{"a2"});
    go_to("a2");
    EXPECT_EQ(value("DESCRIPTION_TEXT"), "a2");
}
