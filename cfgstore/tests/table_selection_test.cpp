/*
 * Tests how the domain and select fields bound a walk through the table: where seeks from either
 * end land, where steps stop, and how truncation widens the match. SetUp appends six rows in a
 * fixed order that also gives their record numbers, a1 as 1 to u1 as 6. A test sets the selection
 * first, then seeks, and then steps or reads, since stepping starts from the row the seek found.
 */
#include "table_fixture.h"

namespace {

class TableSelection : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        ASSERT_EQ(cdb_open(dir(), points_, 1), 0);
        // Each entry is group and name, split at the colon. Group AB is there to catch a search
        // that takes "A" for a prefix of the key.
        for (const char* row : {"A:a1", "A:a2", "AB:ab1", "B:b1", "B:b2"}) {
            const std::string text = row;
            const size_t colon = text.find(':');
            ASSERT_EQ(append("SYS", text.substr(0, colon).c_str(), text.substr(colon + 1).c_str()), 0);
        }
        ASSERT_EQ(append("USR", "A", "u1"), 0);
    }
    // The name of the row reached, read as the row API reads it.
    std::string reached() {
        EXPECT_EQ(cdb_read_row(points_), 0);
        return value("NAME");
    }
};

}  // namespace

TEST_F(TableSelection, ForwardAndBackwardSeeksFindTheEndsOfTheSelection) {
    select_rows("SYS", "A");
    ASSERT_EQ(cdb_seek_selection(points_, 0), 0);
    EXPECT_EQ(reached(), "a1");
    // Backwards lands behind every "A" key, before the "AB" and "B" rows.
    ASSERT_EQ(cdb_seek_selection(points_, -1), 0);
    EXPECT_EQ(reached(), "a2");
    select_rows("SYS", "B");
    ASSERT_EQ(cdb_seek_selection(points_, -1), 0);
    EXPECT_EQ(reached(), "b2");
}

TEST_F(TableSelection, StepsStayInsideTheSelection) {
    select_rows("SYS", "A");
    ASSERT_EQ(cdb_seek_selection(points_, 0), 0);
    EXPECT_EQ(cdb_next(points_), 0);
    EXPECT_EQ(value("NAME"), "a2");
    EXPECT_EQ(cdb_next(points_), ECM_NOTFND);
    // The failed step leaves no row to go back from, so the test seeks the end of the selection
    // again before it steps backwards.
    EXPECT_EQ(cdb_seek_selection(points_, -1), 0);
    EXPECT_EQ(cdb_previous(points_), 0);
    EXPECT_EQ(value("NAME"), "a1");
    EXPECT_EQ(cdb_previous(points_), ECM_NOTFND);
}

TEST_F(TableSelection, TruncationMarkWidensTheMatch) {
    select_rows("SYS", "A");
    // Truncating GROUP takes its value "A" out of the match, which then covers all of SYS.
    // Truncating the domain as well takes in the USR row.
    select_field("GROUP")->truncation = 1;
    ASSERT_EQ(cdb_seek_selection(points_, -1), 0);
    EXPECT_EQ(reached(), "b2");  // the last row of the domain
    points_->domain_field->truncation = 1;
    ASSERT_EQ(cdb_seek_selection(points_, -1), 0);
    EXPECT_EQ(reached(), "u1");  // the last row of the table
}

TEST_F(TableSelection, EmptySelectionIsNotFoundAndLeavesNoRow) {
    select_rows("SYS", "C");
    EXPECT_EQ(cdb_seek_selection(points_, 0), ECM_NOTFND);
    EXPECT_EQ(points_->engine_error, ECM_NOTFND);
    EXPECT_EQ(cdb_off_row(points_), 1);
    EXPECT_EQ(cdb_seek_selection(points_, -1), ECM_NOTFND);
    // ZZZ sorts behind every stored key, so the backward seek has real rows in front of it and
    // must still refuse them.
    select_rows("ZZZ", "");
    EXPECT_EQ(cdb_seek_selection(points_, -1), ECM_NOTFND);
    char recno[11];
    EXPECT_EQ(cdb_recno_text(points_, recno), -1);
    EXPECT_EQ(points_->engine_error, ECM_INVREC);
}

TEST_F(TableSelection, WholeTableStartsAtItsFirstRow) {
    // The selection names USR to show that the next call ignores it and goes to a1.
    select_rows("USR", "A");
    ASSERT_EQ(cdb_seek_table_first(points_), 0);
    EXPECT_EQ(reached(), "a1");
}

TEST_F(TableSelection, RecordNumbersPositionAndPrintWithTenDigits) {
    ASSERT_EQ(cdb_goto_recno(points_, "4"), 0);
    EXPECT_EQ(reached(), "b1");
    char recno[11];
    ASSERT_EQ(cdb_recno_text(points_, recno), 0);
    EXPECT_STREQ(recno, "0000000004");
    // The table has records 1 to 6: 0 lies before them, 99 behind them, and the last two texts
    // hold no number.
    for (const char* bad : {"0", "99", "x", ""}) {
        EXPECT_EQ(cdb_goto_recno(points_, bad), -1) << bad;
        EXPECT_EQ(points_->engine_error, ECM_READR);
    }
}

TEST_F(TableSelection, ExpressionsAreEvaluatedOnTheCurrentRow) {
    dbase::Expr4* expression = cdb_expr_parse(points_, "NAME = 'b1' .AND. GROUP = 'B'");
    ASSERT_NE(expression, nullptr);
    select_rows("SYS", "B");
    ASSERT_EQ(cdb_seek_selection(points_, 0), 0);
    // One parsed expression serves several rows, since it is evaluated on the record current at
    // the call: true on b1, false after the step to b2.
    EXPECT_NE(cdb_expr_true(expression), 0);
    ASSERT_EQ(cdb_next(points_), 0);
    EXPECT_EQ(cdb_expr_true(expression), 0);
    cdb_expr_free(expression);
    EXPECT_EQ(cdb_expr_parse(points_, "NOSUCH = 1"), nullptr);
}
