// The statement forms the system writes, run through commands with bound parameters.
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using ado::Placeholders;
using fixture::ErrorOf;
using fixture::Rows;

using Statements = fixture::FruitDatabase;

// Runs statements with bound values against the fixture's rows and compares either the rows they
// give or the rows they leave behind. Queries go through Rows, which turns each row into one text;
// writes go through Run, or through a Command where the number of changed rows or the parameter
// list itself is under test. Where a statement must be refused, a count of the rows afterwards
// shows that no part of it was carried out.
TEST_F(Statements, QueryFormsGiveTheirRows) {
    // The values bind to the question marks from left to right. ParentMember is "member" in F1,
    // Null in F2, empty in F3 and "other" in some case in F4. NOT IN ('', 'member', 'x') therefore
    // gives F4 alone: comparing F2's Null is neither true nor false, so that row drops out.
    // Wanting such rows takes the IS NULL alternative, which gives F1 and F2.
    const struct {
        const char* form;
        std::string sql;
        std::vector<com::Variant> parameters;
        std::vector<std::string> rows;
    } cases[] = {
        {"ORDER BY a text column ignores case", "SELECT Name FROM Fruit WHERE Name <> ? ORDER BY Name", {"pump"},
         {"apple", "Banana", "cherry"}},
        {"= ignores case", "SELECT ID FROM Fruit WHERE Name = ?", {"PUMP"}, {"F4"}},
        {"AND of = and <> on the Table column", "SELECT ID FROM Fruit WHERE \"Table\" = ? AND ID <> ?",
         {"t1", "f1"}, {"F3"}},
        {"NOT IN with an empty text", "SELECT ID FROM Fruit WHERE ParentMember NOT IN (" + Placeholders(3) + ") ORDER BY ID",
         {"", "member", "x"}, {"F4"}},
        {"IN with an empty text", "SELECT ID FROM Fruit WHERE ParentMember IN (" + Placeholders(2) + ") ORDER BY ID",
         {"", "OTHER"}, {"F3", "F4"}},
        {"the IS NULL alternative",
         "SELECT ID FROM Fruit WHERE ID <> ? AND (ParentMember = ? OR ParentMember IS NULL) ORDER BY ID",
         {"F9", "member"}, {"F1", "F2"}},
        {"INNER JOIN of two tables",
         "SELECT Fruit.Name, Stock.Amount FROM Fruit INNER JOIN Stock ON Stock.FruitID = Fruit.ID "
         "WHERE Fruit.\"Table\" = ? ORDER BY Fruit.Name",
         {"T1"}, {"apple|20", "cherry|60"}},
        {"MAX over a join",
         "SELECT MAX(Stock.Amount) FROM Fruit INNER JOIN Stock ON Stock.FruitID = Fruit.ID WHERE Fruit.\"Table\" = ?",
         {"t1"}, {"60"}},
        {"the Table column", "SELECT \"Table\" FROM Fruit WHERE ID = ?", {"f2"}, {"T2"}},
        {"no row", "SELECT ID FROM Fruit WHERE ID = ?", {"nothing"}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Rows(db, c.sql, c.parameters), c.rows) << c.form;
}

TEST_F(Statements, WritesCountTheRowsTheyChange) {
    // The cases run in order on one database, and the checks after the loop read their combined
    // effect: Stock loses F1 and F2, gains F9, and keeps F3 and F4.
    const struct {
        std::string sql;
        std::vector<com::Variant> parameters;
        int32_t changed;
    } cases[] = {
        {"UPDATE Fruit SET Qty = ? WHERE \"Table\" = ?", {int32_t{7}, "t1"}, 2},
        {"DELETE FROM Stock WHERE FruitID IN (" + Placeholders(2) + ")", {"f1", "F2"}, 2},
        {"INSERT INTO Stock (FruitID, Amount) VALUES (?, ?)", {"F9", int32_t{1}}, 1},
        {"DELETE FROM Stock WHERE FruitID = ?", {"none"}, 0},
    };
    for (const auto& c : cases) {
        ado::Command command(db, c.sql);
        command.Parameters() = c.parameters;
        // No statement changes -5 rows, so a count that Execute failed to write would show, also
        // in the case that expects 0.
        int32_t changed = -5;
        // A write has no rows to give, so Execute returns a recordset that is closed; reading from
        // it would raise.
        EXPECT_FALSE(command.Execute(&changed).IsOpen()) << c.sql;
        EXPECT_EQ(changed, c.changed) << c.sql;
    }
    EXPECT_EQ(Rows(db, "SELECT ID, Qty FROM Fruit WHERE Qty = ? ORDER BY ID", {int32_t{7}}),
              (std::vector<std::string>{"F1|7", "F3|7"}));
    EXPECT_EQ(Rows(db, "SELECT FruitID FROM Stock ORDER BY FruitID"), (std::vector<std::string>{"F3", "F4", "F9"}));
}

TEST_F(Statements, SchemaStatementsRunAsTheyAre) {
    // SQLite refuses VACUUM inside a transaction, so this also requires that Run does not wrap a
    // statement in one.
    const char* statements[] = {"CREATE TABLE Extra (A TEXT COLLATE NOCASE)", "CREATE UNIQUE INDEX ExtraA ON Extra (A)",
                                "DROP TABLE Stock", "VACUUM"};
    for (const char* sql : statements) fixture::Run(db, sql);
    EXPECT_EQ(Rows(db, "SELECT name FROM sqlite_schema WHERE name LIKE 'Extra%' OR name = 'Stock' ORDER BY name"),
              (std::vector<std::string>{"Extra", "ExtraA"}));
}

TEST_F(Statements, AValueIsDataAndNeverStatement) {
    // Holds both kinds of quote, a semicolon and a comment mark. Joined into the statement's text
    // it would break it; bound, it must come back byte for byte.
    const std::string hostile = "O'Brien\"; DROP TABLE Fruit; --";
    fixture::Run(db, "INSERT INTO Fruit (ID, Name) VALUES (?, ?)", {"F5", hostile});
    EXPECT_EQ(Rows(db, "SELECT Name FROM Fruit WHERE ID = ?", {"F5"}), std::vector<std::string>{hostile});
    // Four fixture rows and the new one: the table is still there.
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM Fruit"), std::vector<std::string>{"5"});
}

TEST_F(Statements, ATextWithTwoStatementsRunsNeither) {
    const com::Error error = ErrorOf([&] {
        // SQLite compiles one statement at a time and hands back the rest of the text. The layer
        // must therefore look at that rest before it runs the first part, or X1 would already be
        // stored when the error is raised.
        fixture::Run(db, "INSERT INTO Fruit (ID) VALUES ('X1'); DELETE FROM Fruit");
    });
    EXPECT_EQ(error.number(), ado::adErrEngine);
    EXPECT_EQ(error.source(), "ADODB.Command");
    EXPECT_NE(error.description().find("AOInstances.mdb"), std::string::npos) << error.description();
    // The condition holds for any ID that is not Null, so it counts all rows: 5 would mean the
    // INSERT ran, and 0 or 1 that the DELETE did.
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM Fruit WHERE ID = 'X1' OR ID <> 'X1'"), std::vector<std::string>{"4"});
}

TEST_F(Statements, ParametersMustMatchThePlaceholders) {
    // The statement has one placeholder. Too few and too many values are a mismatch, and a missing
    // value counts as not given. A date or an object reference fills the place but has no form to
    // be stored in, which is a different error.
    const struct {
        std::vector<com::Variant> parameters;
        int32_t number;
    } cases[] = {
        {{}, ado::adErrParametersMismatch},
        {{"F1", "F2"}, ado::adErrParametersMismatch},
        {{com::Variant::missing()}, ado::adErrParametersMismatch},
        {{com::Variant::date(45000.5)}, ado::adErrValueDoesNotFit},
        {{com::Variant::nothing()}, ado::adErrValueDoesNotFit},
    };
    for (const auto& c : cases) {
        ado::Command command(db, "DELETE FROM Fruit WHERE ID = ?");
        command.Parameters() = c.parameters;
        EXPECT_EQ(ErrorOf([&] { command.Execute(); }).number(), c.number);
    }
    // The second case offered a valid "F1" along with one value too many. F1 is still there, so
    // the numbers are compared before anything runs.
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM Fruit"), std::vector<std::string>{"4"});
}

TEST_F(Statements, ParametersBindByTheirType) {
    // True arrives as -1, the number Basic uses for it, and reads back as text from FruitID.
    fixture::Run(db, "INSERT INTO Stock (FruitID, Amount) VALUES (?, ?)", {com::Variant(true), int16_t{3}});
    // A Variant that was never given a value is stored as Null, the same as an explicit null in
    // the next statement.
    fixture::Run(db, "INSERT INTO Stock (FruitID, Amount) VALUES (?, ?)", {com::Variant(), 2.5f});
    fixture::Run(db, "INSERT INTO Stock (FruitID, Amount) VALUES (?, ?)", {com::Variant::null(), 1e300});
    // The fixture fills Stock with four rows, so rowid > 4 leaves the three inserted here.
    EXPECT_EQ(Rows(db, "SELECT typeof(FruitID), FruitID, typeof(Amount) FROM Stock WHERE rowid > 4 ORDER BY rowid"),
              (std::vector<std::string>{"text|-1|integer", "null|<Null>|real", "null|<Null>|real"}));
}

TEST(Placeholders, OnePerValue) {
    // No values give an empty text, which between the caller's own parentheses makes IN (), a list
    // SQLite accepts as empty.
    EXPECT_EQ(Placeholders(0), "");
    EXPECT_EQ(Placeholders(1), "?");
    EXPECT_EQ(Placeholders(3), "?, ?, ?");
}

}  // namespace
