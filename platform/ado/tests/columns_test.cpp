/*
 * Checks how result columns are described and how values compare under a column's affinity and
 * collation. Two of the tests work on plain values: one maps declared types to affinities, the
 * other gives hand-built column records and cells to the comparison. The test between them creates
 * a database, prepares a query and reads the descriptions from the statement, so names, collations
 * and lookup are checked against a real schema.
 */
#include "columns.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine.h"
#include "temp_dir.h"

namespace {

using namespace ado::detail;

TEST(Columns, DeclaredTypesTakeTheEnginesAffinity) {
    const struct {
        const char* declared;
        Affinity affinity;
    } cases[] = {
        {"INTEGER", Affinity::Integer}, {"LONG INT", Affinity::Integer}, {"bigint", Affinity::Integer},
        {"TEXT", Affinity::Text},       {"VARCHAR(255)", Affinity::Text}, {"memo clob", Affinity::Text},
        {"", Affinity::None},           {"BLOB", Affinity::None},         {"DOUBLE", Affinity::Real},
        {"float", Affinity::Real},      {"BOOLEAN", Affinity::Numeric},   {"DATETIME", Affinity::Numeric},
        {"POINT", Affinity::Integer},  // "POINT" holds "INT": the engine's rule, not a slip
    };
    for (const auto& c : cases) EXPECT_EQ(AffinityOfDeclaredType(c.declared), c.affinity) << c.declared;
}

TEST(Columns, ColumnsAreDescribedFromTheSchema) {
    TempDir dir;
    std::unique_ptr<Database> db;
    ASSERT_TRUE(Database::Create(dir / "x.mdb", db).ok());
    ASSERT_TRUE(db->Exec("CREATE TABLE T (ID TEXT COLLATE NOCASE, N INTEGER, \"Table\" TEXT, R REAL COLLATE RTRIM)").ok());
    Statement stmt;
    // The query yields six columns: rowid, the four of T, and Next. Passing 1 to columns() leaves
    // out the leading rowid, so ID has index 0 and five columns remain.
    ASSERT_TRUE(db->Prepare("SELECT rowid, *, N + 1 AS Next FROM T", stmt).ok());
    const Columns& columns = *stmt.columns(1);
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_EQ(columns[0].name, "ID");
    EXPECT_EQ(columns[0].collation, Collation::NoCase);
    EXPECT_EQ(columns[0].affinity, Affinity::Text);
    EXPECT_EQ(columns[1].affinity, Affinity::Integer);
    EXPECT_EQ(columns[2].name, "Table");
    EXPECT_EQ(columns[3].collation, Collation::RTrim);
    EXPECT_EQ(columns[4].name, "Next");
    // An expression belongs to no table, so the table stays empty and the alias is all there is to
    // find it by.
    EXPECT_EQ(columns[4].table, "");
    // Lookup ignores letter case but wants the whole name: "Nex" only begins "Next" and gives -1.
    EXPECT_EQ(FindColumn(columns, "table"), 2);
    EXPECT_EQ(FindColumn(columns, "NEXT"), 4);
    EXPECT_EQ(FindColumn(columns, "Nex"), -1);
}

TEST(Columns, ValuesCompareAsTheColumnCompares) {
    const ColumnInfo nocase{"ID", "T", "ID", Affinity::Text, Collation::NoCase};
    const ColumnInfo binary{"B", "T", "B", Affinity::Text, Collation::Binary};
    const ColumnInfo rtrim{"R", "T", "R", Affinity::Text, Collation::RTrim};
    const ColumnInfo integer{"N", "T", "N", Affinity::Integer, Collation::Binary};
    const ColumnInfo none{"X", "", "", Affinity::None, Collation::Binary};
    // The column decides the conversion, the cells do not: 12 equals the text "12.0" under the
    // integer column, while the column without affinity keeps 12 and "12" apart.
    const struct {
        const ColumnInfo* column;
        Cell value;
        Cell wanted;
        bool equal;
    } cases[] = {
        {&nocase, Cell::Text("Pump"), Cell::Text("PUMP"), true},
        {&nocase, Cell::Text("\xC3\xA9"), Cell::Text("\xC3\x89"), false},  // only ASCII letters fold
        {&binary, Cell::Text("Pump"), Cell::Text("PUMP"), false},
        {&rtrim, Cell::Text("a  "), Cell::Text("a"), true},
        {&nocase, Cell::Text("12"), Cell::Integer(12), true},   // a number takes the text affinity
        {&integer, Cell::Integer(12), Cell::Text(" 12 "), true},  // a text the numeric affinity
        {&integer, Cell::Integer(12), Cell::Text("12.0"), true},
        {&integer, Cell::Integer(12), Cell::Text("12abc"), false},
        {&integer, Cell::Real(2.5), Cell::Integer(2), false},
        {&none, Cell::Integer(12), Cell::Text("12"), false},     // no affinity: no conversion
        {&nocase, Cell{}, Cell{}, false},                        // Null equals nothing
        {&nocase, Cell::Text(""), Cell{}, false},
        {&nocase, Cell::Text(""), Cell::Text(""), true},
    };
    for (const auto& c : cases) {
        // Both bytes and integer are printed, so a failing case can be told by its text or by its
        // number.
        EXPECT_EQ(EqualsAsColumnCompares(*c.column, c.value, c.wanted), c.equal)
            << c.column->name << " " << c.value.bytes << c.value.integer << " / " << c.wanted.bytes;
    }
}

}  // namespace
