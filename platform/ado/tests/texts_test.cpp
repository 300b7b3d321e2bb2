// Texts of the system (Windows-1252 bytes) in a database that other tools read as UTF-8.
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using fixture::Rows;

// Sends names with bytes above 127 through recordsets, bound values, statement texts and error
// messages, and checks both sides of the conversion. The connection must show the program's single
// bytes, while the sqlite3 program, run on the same file, must see UTF-8. StoredName is the way
// back for one row; it expects the ID to exist, since reading a field without a row raises.
class Texts : public fixture::FruitDatabase {
protected:
    std::string StoredName(const char* id) {
        ado::Recordset rs;
        rs.Open("SELECT Name FROM Fruit WHERE ID = ?", db, ado::adOpenForwardOnly, ado::adLockReadOnly, {id});
        return rs.Fields().Item(0).Value().str();
    }
};

TEST_F(Texts, EveryByteValueComesBack) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    // The length of 10 is needed: without it the text would end at its leading NUL, the one byte
    // value the loop leaves out.
    all += std::string("\0 NUL kept", 10);
    ado::Recordset rs;
    rs.OpenTable("Fruit", db, ado::adOpenKeyset, ado::adLockOptimistic);
    rs.AddNew();
    rs.Fields().Item("ID").SetValue("B1");
    rs.Fields().Item("Name").SetValue(all);
    rs.Update();
    fixture::Run(db, "INSERT INTO Fruit (ID, Name) VALUES (?, ?)", {"B2", "\x95\x81"});
    EXPECT_EQ(StoredName("B1"), all);
    EXPECT_EQ(StoredName("B2"), "\x95\x81");
    // length counts characters, so 2 shows one character stored per byte; as UTF-8 the two take 3
    // + 2 = 5 bytes.
    EXPECT_EQ(Rows(db, "SELECT length(Name) FROM Fruit WHERE ID = ?", {"B2"}), std::vector<std::string>{"2"});
}

TEST_F(Texts, OtherToolsReadTheCharacters) {
    fixture::Run(db, "INSERT INTO Fruit (ID, Name) VALUES (?, ?)", {"B1", "\x95 caf\xE9 \x80"});
    EXPECT_EQ(fixture::Sqlite3(path, "SELECT Name FROM Fruit WHERE ID = 'B1'"),
              "\xE2\x80\xA2 caf\xC3\xA9 \xE2\x82\xAC\n");
}

TEST_F(Texts, ACharacterOutsideTheCodePageReadsAsQuestionMark) {
    db.Close();
    fixture::Sqlite3(path, "INSERT INTO Fruit (ID, Name) VALUES ('B1', 'x\xE4\xB8\xAD\xE2\x80\xA2y')");
    db = fixture::Open(path);
    // The three bytes of the CJK character become a single question mark, and the bullet beside it
    // still converts.
    EXPECT_EQ(StoredName("B1"), "x?\x95y");
}

TEST_F(Texts, StatementTextsAndTheEnginesMessagesAreInTheCodePage) {
    fixture::Run(db, "CREATE TABLE \"Caf\xE9\" (\"N\xBA\" TEXT UNIQUE)");
    fixture::Run(db, "INSERT INTO \"Caf\xE9\" VALUES ('cr\xE8me')");
    EXPECT_EQ(fixture::Sqlite3(path, "SELECT * FROM \"Caf\xC3\xA9\""), "cr\xC3\xA8me\n");
    ado::Recordset rs;
    rs.OpenTable("Caf\xE9", db, ado::adOpenKeyset, ado::adLockOptimistic);
    EXPECT_EQ(rs.Fields().Item(0).Name(), "N\xBA");
    rs.AddNew();
    rs.Fields().Item("N\xBA").SetValue("cr\xE8me");
    // The value repeats the row inserted above, so the UNIQUE column refuses it and the message
    // names table and column.
    const com::Error error = fixture::ErrorOf([&] { rs.Update(); });
    EXPECT_NE(error.description().find("Caf\xE9.N\xBA"), std::string::npos) << error.description();
    rs.CancelUpdate();
}

TEST_F(Texts, NoCaseFoldsAsciiLettersOnly) {
    fixture::Run(db, "INSERT INTO Fruit (ID, Name) VALUES (?, ?)", {"B1", "\xC9t\xE9"});
    EXPECT_EQ(Rows(db, "SELECT ID FROM Fruit WHERE Name = ?", {"\xC9T\xE9"}), std::vector<std::string>{"B1"});
    // \xC9 and \xE9 are the two cases of one letter, yet they do not match.
    EXPECT_EQ(Rows(db, "SELECT ID FROM Fruit WHERE Name = ?", {"\xE9t\xE9"}), std::vector<std::string>{});
}

}  // namespace
