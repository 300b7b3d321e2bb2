/*
 * Runs SQL statements against a real database in a temporary directory and checks the rows, error
 * codes, catalogue entries and files that result. Many tests start from the same six rows, change
 * them through run and read them back through select. Tests about cursors hold the statement
 * handles themselves and take them through prepare, execute, fetch and release. Statements within
 * a test build on each other, so the expected counts depend on their order.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "sql_exec_fixture.h"
#include "statement/sql_row_pool.h"

namespace {

class SqlExec : public SqlDatabase {
protected:
    // ITEMS: code (key of index BYCODE), name, quantity; three rows of code A, two of B, one C.
    void make_items() {
        // The index exists before the first row, so each INSERT has to add its key. The codes are
        // interleaved so that file order (a1, b1, a2, c1, a3, b2) differs from index order (a1,
        // a2, a3, b1, b2, c1), and a result shows which way the scan went.
        ok("CREATE TABLE ITEMS (CODE CHAR(4), NAME CHAR(10), QTY INT)");
        ok("CREATE INDEX BYCODE ON ITEMS (CODE)");
        const char* rows[][3] = {{"A", "a1", "1"}, {"B", "b1", "2"}, {"A", "a2", "3"},
                                 {"C", "c1", "4"}, {"A", "a3", "5"}, {"B", "b2", "6"}};
        for (const auto& row : rows) ok("INSERT INTO ITEMS VALUES (?, ?, ?)", {row[0], row[1], row[2]});
    }
};

}  // namespace

TEST_F(SqlExec, InsertedRowsAreSelectedInIndexOrderAndByCondition) {
    make_items();
    // Without ORDER BY the rows come in file order. QTY >= 3 leaves a2, c1, a3 and b2, and the
    // second condition drops c1.
    EXPECT_EQ(select("SELECT NAME FROM ITEMS WHERE QTY >= 3 AND CODE <> 'C'"),
              (std::vector<std::string>{"a2", "a3", "b2"}));
    // DESC walks the index backward, so rows with equal keys are reversed too and b2 comes before
    // b1.
    EXPECT_EQ(select("SELECT NAME, QTY FROM ITEMS WHERE CODE = 'B' ORDER BY CODE DESC"),
              (std::vector<std::string>{"b2|6", "b1|2"}));
    EXPECT_EQ(select("SELECT NAME FROM ITEMS ORDER BY CODE"),
              (std::vector<std::string>{"a1", "a2", "a3", "b1", "b2", "c1"}));
    EXPECT_EQ(select("SELECT NAME FROM ITEMS WHERE NAME = ? OR QTY = 6", {"c1"}),
              (std::vector<std::string>{"c1", "b2"}));
    EXPECT_EQ(select("SELECT * FROM ITEMS WHERE QTY BETWEEN 2 AND 3"),
              (std::vector<std::string>{"B|b1|2", "A|a2|3"}));
}

TEST_F(SqlExec, EqualityOnTheFirstKeyColumnReadsOnlyTheRowsOfThatKey) {
    make_items();
    // rows_read tells a keyed scan from a full one: without the key all six rows would be read to
    // change the two of code B.
    RunResult keyed = run("UPDATE ITEMS SET QTY = 0 WHERE CODE = 'B'", {}, "BYCODE");
    EXPECT_EQ(keyed.row_count, 2);
    EXPECT_EQ(keyed.rows_read, 2);
    // An OR anywhere visits every row, for UPDATE as for DELETE.
    RunResult any = run("UPDATE ITEMS SET QTY = 0 WHERE CODE = 'B' OR QTY = 4", {}, "BYCODE");
    // The rows are b1 and b2 by code, and c1 because its quantity is still 4.
    EXPECT_EQ(any.row_count, 3);
    EXPECT_EQ(any.rows_read, 6);
    keyed = run("DELETE FROM ITEMS WHERE CODE = 'A'", {}, "BYCODE");
    EXPECT_EQ(keyed.result, 0);
    EXPECT_EQ(keyed.row_count, 3);
    EXPECT_EQ(keyed.rows_read, 3);
    any = run("DELETE FROM ITEMS WHERE CODE = 'B' OR CODE = 'Z'", {}, "BYCODE");
    EXPECT_EQ(any.row_count, 2);
    EXPECT_EQ(any.rows_read, 3);  // every row the index still holds
    EXPECT_EQ(select("SELECT NAME, QTY FROM ITEMS"), (std::vector<std::string>{"c1|0"}));
}

TEST_F(SqlExec, KeyRangesFollowTheDirectionAndTheBounds) {
    make_items();
    // The start and end keys are the same, so the walk covers b1 and b2 and stops at c1 without
    // counting it as read.
    RunResult range = run("UPDATE ITEMS SET NAME = 'x' WHERE CODE >= 'B' AND CODE <= 'B'", {}, "BYCODE");
    EXPECT_EQ(range.row_count, 2);
    EXPECT_EQ(range.rows_read, 2);
    // Backward from the last row, the start key ends the walk at the first row below it.
    range = run("UPDATE ITEMS SET NAME = 'y' WHERE CODE > 'B'", {}, "BYCODE", -1);
    EXPECT_EQ(range.row_count, 1);
    // The walk reads c1, which matches, then b2 and b1, which equal the start key but fail the
    // strict comparison. The first row of code A ends it uncounted.
    EXPECT_EQ(range.rows_read, 3);
    EXPECT_EQ(select("SELECT NAME FROM ITEMS ORDER BY CODE"),
              (std::vector<std::string>{"a1", "a2", "a3", "x", "x", "y"}));
}

TEST_F(SqlExec, ChangesThatTouchNoRowAreNotFound) {
    make_items();
    for (const char* text : {"UPDATE ITEMS SET QTY = 1 WHERE CODE = 'Z'", "DELETE FROM ITEMS WHERE QTY > 100"}) {
        const RunResult result = run(text);
        EXPECT_EQ(result.result, -1) << text;
        // A change without rows answers -1 like an error; only the code tells the two apart.
        EXPECT_EQ(result.code, SQLWRN_NOTFOUND) << text;
    }
    // Parameters are numbered through the whole text, so the one in SET comes first and the one in
    // WHERE second.
    RunResult update = run("UPDATE ITEMS SET QTY = ?, NAME = 'n' WHERE CODE = ?", {"9", "C"});
    EXPECT_EQ(update.result, 0);
    EXPECT_EQ(update.row_count, 1);
    EXPECT_EQ(select("SELECT NAME, QTY FROM ITEMS WHERE CODE = 'C'"), (std::vector<std::string>{"n|9"}));
}

TEST_F(SqlExec, ColumnsAndOrdersThatDoNotFitAreRefused) {
    make_items();
    // The same mistake has its own code in each clause: an unknown column gives -1216 in a column
    // list or SET, -1215 in WHERE and -1211 in ORDER BY. A known column without an index to order
    // by gives -1212. The cases share one ITEMS table, so a refused statement must not change it.
    const struct {
        const char* text;
        int32_t code;
        const char* message = nullptr;
    } cases[] = {
        {"SELECT NOPE FROM ITEMS", -1216,
         "A column name in the SQL statement does not exist in the table."},
        {"UPDATE ITEMS SET NOPE = 1", -1216},
        {"DELETE FROM ITEMS WHERE NOPE = 1", -1215},
        {"SELECT NAME FROM ITEMS ORDER BY NOPE", -1211},
        {"SELECT NAME FROM ITEMS ORDER BY NAME", -1212},
        {"SELECT NAME FROM ITEMS ORDER BY CODE ASC, NAME DESC", -1213},
        {"SELECT NAME FROM MISSING", SQLERR_TBLNOTFOUND},
        {"INSERT INTO ITEMS VALUES (1, 2, 3, 4)", -1216},
        {"CREATE TABLE ITEMS (A INT)", SQLERR_TBLEXISTS},
        {"CREATE INDEX BYCODE ON ITEMS (NAME)", SQLERR_IDXEXISTS},
        {"DROP INDEX NOSUCH", SQLERR_IDXNOTFOUND},
        {"DROP TABLE SYSTEM_TABLE", -1225,
         "Cannot DROP TABLE or DROP/CREATE INDEX while table is in use."},
        {"CREATE TABLE BIG (A DECIMAL(20))", SQLERR_DECIMAL2BIG},
    };
    for (const auto& c : cases) {
        const RunResult result = run(c.text);
        EXPECT_EQ(result.result, -1) << c.text;
        EXPECT_EQ(result.code, c.code) << c.text;
        if (c.message) {
            EXPECT_EQ(result.message, c.message) << c.text;
        }
    }
}

TEST_F(SqlExec, DateColumnComparedWithANumberComparesTexts) {
    ok("CREATE TABLE EVENTS (WHEN DATE, WHAT CHAR(8))");
    ok("INSERT INTO EVENTS VALUES ('20240101120000000', 'new')");
    // As texts, "20240101120000000" is greater than "2023" because the fourth characters differ, 4
    // against 3; the lengths do not matter.
    EXPECT_EQ(select("SELECT WHAT FROM EVENTS WHERE WHEN > 2023"), (std::vector<std::string>{"new"}));
    EXPECT_EQ(select("SELECT WHAT FROM EVENTS WHERE WHEN = 20240101120000000"),
              (std::vector<std::string>{"new"}));
    // As a number 020240101120000000 would be equal; as a text it is not.
    EXPECT_TRUE(select("SELECT WHAT FROM EVENTS WHERE WHEN = 020240101120000000").empty());
    // A date column takes only texts.
    const RunResult refused = run("INSERT INTO EVENTS VALUES (2024, 'x')");
    EXPECT_EQ(refused.code, SQLERR_INVDATE);
    EXPECT_EQ(select("SELECT WHAT FROM EVENTS").size(), 1u);
}

TEST_F(SqlExec, ConditionDeeperThanTheStackIsRefused) {
    make_items();
    std::string condition = "QTY = 1";
    // Each pass wraps the condition once more, starting with QTY = 1 OR (QTY = 1), so the text
    // ends up 100 parentheses deep.
    for (int i = 0; i < 100; ++i) condition = "QTY = 1 OR (" + condition + ")";
    const RunResult result = run("DELETE FROM ITEMS WHERE " + condition);
    EXPECT_EQ(result.result, -1);
    EXPECT_EQ(result.code, SQLERR_EXPR2BIG);
    // The first row has quantity 1 and would match, so six remaining rows show that the refusal
    // comes before any deletion.
    EXPECT_EQ(select("SELECT NAME FROM ITEMS").size(), 6u);
}

TEST_F(SqlExec, CreateTableNamesItsFileFromTheTableNameAndAvoidsTakenNames) {
    // A file name takes the first eight characters of the table name, here ORDERS20. ORDERS2025
    // would get the same name, so its last character becomes a letter: A is taken by the file
    // written next, and B is free.
    ok("CREATE TABLE ORDERS2024 (ID INT)");
    dir_.write("orders2a.CDB", "");  // another letter case is the same name
    ok("CREATE TABLE ORDERS2025 (ID INT)");
    ok("CREATE TABLE ORDERS2026 (ID INT)");
    std::vector<std::string> files;
    for (const CatalogueRow& row : catalogue_rows(dir_.path()))
        if (row.at("TNAME").rfind("ORDERS", 0) == 0) files.push_back(row.at("TNAME") + "=" + row.at("TFILE"));
    EXPECT_EQ(files, (std::vector<std::string>{"ORDERS2024=ORDERS20.cdb", "ORDERS2025=ORDERS2B.cdb",
                                               "ORDERS2026=ORDERS2C.cdb"}));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "ORDERS2B.cdb"));
    // With every last letter taken, the character before it counts on.
    for (char c = 'D'; c <= 'Z'; ++c) dir_.write(std::string("ORDERS2") + c + ".cdb", "");
    // With ORDERS2A to ORDERS2Z in use, the 2 counts on to 3 and the letters start again at A.
    ok("CREATE TABLE ORDERS2027 (ID INT)");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "ORDERS3A.cdb"));
    sv_set_dbf_extension(1);
    ok("CREATE TABLE LOG (ID INT)");
    // The extension is set without naming a connection, so it has to be put back or later tables
    // would get .dbf files as well.
    sv_set_dbf_extension(0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "LOG.dbf"));
}

TEST_F(SqlExec, LongIndexNameThatMeetsATagGetsADigitInItsTenthPlace) {
    make_items();
    ok("CREATE INDEX ABCDEFGHIJ ON ITEMS (NAME)");
    // Tags have ten characters. Cut to that length the name is ABCDEFGHIJ, which the index before
    // it already uses, so the tenth character gives way to 0. The catalogue keeps the full name
    // beside the tag, and QTY goes through STR so that it can be joined to the text of NAME in one
    // key.
    ok("CREATE UNIQUE INDEX ABCDEFGHIJKL ON ITEMS (NAME, QTY)");
    std::vector<std::string> tags;
    for (const CatalogueRow& row : catalogue_rows(dir_.path()))
        if (row.at("TNAME") == "ITEMS" && !row.at("INAME").empty())
            tags.push_back(row.at("INAME") + "=" + row.at("IFILE") + "=" + row.at("INDX_EXP") + "=" +
                           row.at("UNIQFLAG"));
    EXPECT_EQ(tags, (std::vector<std::string>{"BYCODE=BYCODE=CODE=F", "ABCDEFGHIJ=ABCDEFGHIJ=NAME=F",
                                              "ABCDEFGHIJKL=ABCDEFGHI0=NAME+STR(QTY,11,0)=T"}));
    // The unique tag refuses a second row of the same name and quantity.
    const RunResult duplicate = run("INSERT INTO ITEMS VALUES ('D', 'a1', 1)");
    EXPECT_EQ(duplicate.result, -1);
    EXPECT_EQ(sv_engine_error(), -340);
    EXPECT_EQ(select("SELECT NAME FROM ITEMS ORDER BY NAME, QTY").front(), "a1");
}

TEST_F(SqlExec, DropIndexAndDropTableLeaveTheCatalogueWithoutTheirRows) {
    make_items();
    ok("CREATE INDEX BYNAME ON ITEMS (NAME)");
    ok("DROP INDEX BYCODE");
    EXPECT_EQ(select("SELECT CODE FROM ITEMS ORDER BY NAME").size(), 6u);
    // The column is still there; it is the missing index that makes the order impossible.
    EXPECT_EQ(run("SELECT NAME FROM ITEMS ORDER BY CODE").code, -1212);
    ok("DROP TABLE ITEMS");
    // Dropping the table also has to remove the row of BYNAME, which was not dropped by itself.
    EXPECT_EQ(catalogue_rows(dir_.path()).size(), 2u);  // the rows of the catalogue itself
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ITEMS.cdb"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ITEMS.mdx"));
}

TEST_F(SqlExec, TableInUseByAnotherCursorCannotBeDropped) {
    make_items();
    SV_STMT* reader = sv_stmt_new(connection_);
    ASSERT_EQ(sv_stmt_prepare(reader, "SELECT NAME FROM ITEMS"), 0);
    ASSERT_EQ(sv_stmt_execute(reader), 0);
    EXPECT_EQ(run("DROP TABLE ITEMS").code, -1225);
    EXPECT_EQ(run("CREATE INDEX BYNAME ON ITEMS (NAME)").code, -1225);
    // The refused statements leave the reader usable. It fetches one row at a time, since no other
    // number was set.
    EXPECT_EQ(sv_stmt_fetch(reader), 1);
    sv_stmt_release(reader);
    ok("DROP TABLE ITEMS");
}

TEST_F(SqlExec, FetchNeedsASelectAndATableThatWasNotPackedSince) {
    make_items();
    SV_STMT* reader = sv_stmt_new(connection_);
    ASSERT_EQ(sv_stmt_prepare(reader, "SELECT NAME FROM ITEMS"), 0);
    // A prepared SELECT has no rows to give until it has been executed.
    EXPECT_EQ(sv_stmt_fetch(reader), -1);
    EXPECT_EQ(sv_last_error(), -1224);
    ASSERT_EQ(sv_stmt_execute(reader), 0);
    SV_STMT* compact = sv_stmt_new(connection_);
    ASSERT_EQ(sv_stmt_prepare_kind(compact, SQLK_COMPACT, "ITEMS"), 0);
    ASSERT_EQ(sv_stmt_execute(compact), 0);
    // No row of ITEMS was deleted, so the pack had nothing to remove; the reader is stopped all
    // the same, because packing as such ends its scan.
    EXPECT_EQ(sv_stmt_fetch(reader), -1);
    EXPECT_EQ(sv_last_error(), -1226);
    sv_stmt_release(compact);
    sv_stmt_release(reader);
}

TEST_F(SqlExec, KindsWithoutStatementText) {
    make_items();
    SV_STMT* stmt = sv_stmt_new(connection_);
    ASSERT_EQ(sv_stmt_prepare_kind(stmt, SQLK_NO_FUNCTION, "ITEMS"), 0);
    EXPECT_EQ(sv_stmt_execute(stmt), -1);
    EXPECT_EQ(sv_last_error(), -1217);
    // The kind is written straight into the prepared statement, so execution itself has to reject
    // a number it does not know.
    stmt->cursor.statement->kind = 273;
    EXPECT_EQ(sv_stmt_execute(stmt), -1);
    EXPECT_EQ(sv_last_error(), -1218);
    EXPECT_EQ(db4_exec(nullptr, &stmt->cursor, nullptr), -1);
    EXPECT_EQ(sv_last_error(), SQLERR_INVARGS);
    // Kind 272 marks rows deleted without removing their keys, then closes the table.
    ASSERT_EQ(sv_stmt_prepare_kind(stmt, SQLK_MARK_DELETED, "ITEMS"), 0);
    EXPECT_EQ(sv_stmt_execute(stmt), 0);
    EXPECT_EQ(stmt->cursor.row_count, 6);
    // The statement outlives its table here: the cursor is detached and keeps the reason, so code
    // that uses cursor.table after such a run must expect null.
    EXPECT_EQ(stmt->cursor.table, nullptr);
    EXPECT_EQ(stmt->cursor.detach_reason, SV_CLOSE_STATEMENT);
    EXPECT_EQ(sv_stmt_execute(stmt), -1);
    // The rows are marked already, so a second run finds none left to mark.
    EXPECT_EQ(sv_last_error(), SQLWRN_NOTFOUND);
    sv_stmt_release(stmt);
    EXPECT_TRUE(select("SELECT NAME FROM ITEMS").empty());
}

TEST_F(SqlExec, FileNamesOfTablesAreNeverReadAsPaths) {
    // Braces, backslashes, colons and brackets stay in the name of the file.
    for (const char* name : {"{HOME}", "A\\B:C[D"}) {
        const std::string table = name;
        ok("CREATE TABLE " + table + " (N INT)");
        ok("INSERT INTO " + table + " VALUES (7)");
        // Reading the 7 back shows that creating, inserting and selecting all arrive at the same
        // file.
        EXPECT_EQ(select("SELECT N FROM " + table), (std::vector<std::string>{"7"}));
        EXPECT_TRUE(std::filesystem::exists(dir_ / (table.substr(0, 8) + ".cdb"))) << name;
    }
    // A file name of the catalogue that holds "/" is neither opened nor removed.
    ok("CREATE TABLE T (N INT)");
    dir_.mkdir("sub");
    // A real table is placed at the path, so the refusals below come from the "/" in the name and
    // not from a missing file.
    std::filesystem::copy_file(dir_ / "T.cdb", dir_ / "sub/T.cdb");
    set_catalogue("T", "TFILE", "sub/T.cdb");
    EXPECT_EQ(run("SELECT N FROM T").code, SQLERR_NODBFILE);
    EXPECT_EQ(run("DROP TABLE T").code, SQLERR_NODBFILE);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "sub/T.cdb"));
}

TEST_F(SqlExec, ReleasingTheLastStatementOfATableClosesIt) {
    make_items();
    SV_STMT* first = sv_stmt_new(connection_);
    SV_STMT* second = sv_stmt_new(connection_);
    ASSERT_EQ(sv_stmt_prepare(first, "SELECT NAME FROM ITEMS"), 0);
    ASSERT_EQ(sv_stmt_prepare(second, "SELECT QTY FROM ITEMS"), 0);
    SV_TABLE* table = first->cursor.table;
    // Statements on the same table of a connection share one SV_TABLE, and its list of cursors
    // decides when the table can be closed.
    ASSERT_EQ(table, second->cursor.table);
    EXPECT_EQ(table->cursors.size(), 2u);
    sv_stmt_release(first);
    EXPECT_EQ(table->cursors.size(), 1u);
    EXPECT_EQ(connection_->statements.size(), 1u);
    EXPECT_EQ(connection_->state, 9);
    sv_stmt_release(second);
    EXPECT_TRUE(connection_->statements.empty());
    for (const CatalogueRow& row : catalogue_rows(dir_.path())) {
        // Only the table's own row is checked, because in index rows UNIQFLAG tells whether the
        // index is unique.
        if (row.at("TNAME") == "ITEMS" && row.at("INAME").empty()) {
            EXPECT_EQ(row.at("UNIQFLAG"), "F");  // closed
        }
    }
    // A connection that closes releases the statements still open on it.
    ASSERT_NE(sv_stmt_new(connection_), nullptr);
    reopen();
}

TEST_F(SqlExec, PooledRowBuffersHoldSeveralRowsAtOnce) {
    make_items();
    SV_STMT* stmt = sv_stmt_new(connection_);
    ASSERT_EQ(sv_stmt_prepare(stmt, "SELECT NAME, QTY FROM ITEMS WHERE CODE = 'A' ORDER BY CODE"), 0);
    ASSERT_EQ(sv_stmt_set_rows(stmt, 4, true), 0);
    ASSERT_EQ(sv_stmt_execute(stmt), 0);
    // The buffers have room for four rows but only three match, so the answer is the number of
    // rows filled and not the size asked for.
    EXPECT_EQ(sv_stmt_fetch(stmt), 3);
    EXPECT_TRUE(sv_pool_holds(stmt->buffers[0].values));
    // Values keep the padding of their CHAR(10) column; the select helper of the fixture is what
    // trims them elsewhere.
    EXPECT_STREQ(sv_stmt_value(stmt, 2, 0), "a3        ");
    // The source row comes first and the target second: row 2 is copied over row 0.
    sv_stmt_copy_row(stmt, 2, 0);
    EXPECT_STREQ(sv_stmt_value(stmt, 0, 0), "a3        ");
    EXPECT_EQ(sv_stmt_fetch(stmt), -1);
    EXPECT_EQ(sv_last_error(), SQLWRN_NOTFOUND);
    sv_stmt_release(stmt);
    // The pool is freed after the release, because the buffers of the statement lie in its blocks.
    sv_pool_free();
}
