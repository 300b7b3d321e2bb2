// Reading through recordsets: position, fields, values, Find, and what a closed or read-only
// recordset refuses.
#include <gtest/gtest.h>

#include "com/basic.h"
#include "fixture.h"

namespace {

using fixture::ErrorOf;

// Walks recordsets over the four fruit rows and pins down where each move lands, what a field
// yields there and which error number a misuse raises. The base fixture gives each test a new
// database file and an open connection, db. Query opens a read-only recordset on db and returns it
// still open; tests that need a table, a filter or another lock type open theirs directly. Many
// checks come in pairs: a call is refused, then the recordset is used again to show that the
// refusal left it where it was.
class Recordsets : public fixture::FruitDatabase {
protected:
    ado::Recordset Query(const std::string& sql, ado::CursorTypeEnum cursor = ado::adOpenStatic,
                         std::vector<com::Variant> parameters = {}) {
        ado::Recordset rs;
        rs.Open(sql, db, cursor, ado::adLockReadOnly, std::move(parameters));
        return rs;
    }
};

TEST_F(Recordsets, AnEmptyResultIsAtBothEnds) {
    // The cursor type decides what RecordCount can tell: a forward-only recordset gives -1, which
    // means unknown rather than empty, and a static one gives 0.
    for (ado::CursorTypeEnum cursor : {ado::adOpenForwardOnly, ado::adOpenStatic}) {
        ado::Recordset rs = Query("SELECT * FROM Fruit WHERE ID = ?", cursor, {"none"});
        EXPECT_TRUE(rs.IsEOF());
        EXPECT_TRUE(rs.IsBOF());
        EXPECT_EQ(rs.RecordCount(), cursor == ado::adOpenForwardOnly ? -1 : 0);
        // The columns are known without a row, so count and names can be read here. A field's
        // Value needs a current row and raises adErrNoCurrentRecord below.
        EXPECT_EQ(rs.Fields().Count(), 6);
        EXPECT_EQ(rs.Fields().Item(1).Name(), "Name");
        const com::Error error = ErrorOf([&] { rs.MoveNext(); });
        EXPECT_EQ(error.number(), ado::adErrNoCurrentRecord);
        EXPECT_EQ(error.source(), "ADODB.Recordset");
        EXPECT_EQ(ErrorOf([&] { rs.Fields().Item("ID").Value(); }).number(), ado::adErrNoCurrentRecord);
    }
}

TEST_F(Recordsets, MovesStopAtTheEndsAndForwardOnlyNeverGoesBack) {
    ado::Recordset rs = Query("SELECT ID FROM Fruit ORDER BY ID");
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.MoveLast();
    EXPECT_EQ(com::CStr(rs.Fields().Item(0).Value()), "F4");
    // Stepping off the last row is allowed once and lands on EOF. It is a further move in the same
    // direction that raises, as MovePrevious shows below.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_FALSE(rs.IsBOF());
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_EQ(ErrorOf([&] { rs.MovePrevious(); }).number(), ado::adErrNoCurrentRecord);
    // From BOF one step forward gives F1, so the refused MovePrevious did not change the position.
    rs.MoveNext();
    EXPECT_EQ(com::CStr(rs.Fields().Item(0).Value()), "F1");

    ado::Recordset forward = Query("SELECT ID FROM Fruit ORDER BY ID", ado::adOpenForwardOnly);
    EXPECT_EQ(forward.CursorType(), ado::adOpenForwardOnly);
    forward.MoveFirst();  // already there: not a move back
    forward.MoveNext();
    // MoveLast is refused along with the two backward moves, although its target lies ahead. The
    // position must survive all three refusals: the recordset went from F1 to F2 before the loop
    // and still reads F2 after it.
    for (auto move : {&ado::Recordset::MovePrevious, &ado::Recordset::MoveFirst, &ado::Recordset::MoveLast}) {
        EXPECT_EQ(ErrorOf([&] { (forward.*move)(); }).number(), ado::adErrCannotFetchBackward);
    }
    EXPECT_EQ(com::CStr(forward.Fields().Item(0).Value()), "F2");
}

TEST_F(Recordsets, FieldsByPositionOrByNameInAnyCase) {
    ado::Recordset rs = Query("SELECT * FROM Fruit WHERE ID = ?", ado::adOpenForwardOnly, {"F1"});
    const char* names[] = {"ID", "Name", "ParentMember", "Table", "Qty", "Price"};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(rs.Fields().Item(i).Name(), names[i]);
    EXPECT_EQ(com::CStr(rs.Fields().Item("name").Value()), "apple");
    EXPECT_EQ(com::CStr(rs.Fields().Item("TABLE").Value()), "T1");
    EXPECT_EQ(com::CStr(rs.Fields().Item(1).Value()), "apple");
    // The lookup itself raises, before any Value is read. "Nam" shows that the start of a name is
    // no match; with six columns the valid positions are 0 to 5, so 6 and -1 fall just outside.
    for (auto item : std::vector<std::function<void()>>{[&] { rs.Fields().Item("Nam"); }, [&] { rs.Fields().Item(6); },
                                                         [&] { rs.Fields().Item(-1); }}) {
        const com::Error error = ErrorOf(item);
        EXPECT_EQ(error.number(), ado::adErrItemNotFound);
        EXPECT_EQ(error.description(),
                  "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    }
}

TEST_F(Recordsets, ValuesShowNullLongDoubleOrString) {
    // 3000000000 is above 2147483647, the largest 32-bit Long, so Qty has to come back as a
    // Double. ParentMember is left out and the 2 has no decimal point on purpose.
    fixture::Run(db, "INSERT INTO Fruit (ID, Qty, Price) VALUES ('F5', 3000000000, 2)");
    // The order by ID matters: the checks below walk F2, F3 and F5 with one MoveNext between them.
    ado::Recordset rs = Query("SELECT ParentMember, Qty, Price FROM Fruit WHERE ID IN (?, ?, ?) ORDER BY ID",
                              ado::adOpenForwardOnly, {"F2", "F3", "F5"});
    // Looks the field up at each call, so after a MoveNext it reports the type in the new current
    // row.
    const auto type_of = [&](int32_t i) { return rs.Fields().Item(i).Value().type(); };
    EXPECT_EQ(type_of(0), com::VarType::Null);  // F2: Null ...
    EXPECT_EQ(type_of(1), com::VarType::Long);
    EXPECT_EQ(rs.Fields().Item(1).Value().number(), 20);
    EXPECT_EQ(type_of(2), com::VarType::Null);
    rs.MoveNext();
    EXPECT_EQ(type_of(0), com::VarType::String);  // ... and F3: the empty text
    EXPECT_EQ(rs.Fields().Item(0).Value().str(), "");
    rs.MoveNext();
    EXPECT_EQ(type_of(1), com::VarType::Double);  // too large for a Long
    EXPECT_EQ(rs.Fields().Item(1).Value().number(), 3000000000.0);
    EXPECT_EQ(type_of(2), com::VarType::Double);  // a REAL column holds 2 as a real
}

TEST_F(Recordsets, FindSearchesForwardAsTheColumnCompares) {
    ado::Recordset rs = Query("SELECT ID, Name, Qty FROM Fruit ORDER BY ID");
    // The search starts at F1 and stops at F3, whose Name is "cherry": case is ignored in the
    // column's name and in the compared text.
    rs.Find("name", "CHERRY");
    EXPECT_EQ(com::CStr(rs.Fields().Item("ID").Value()), "F3");
    rs.Find("Name", "cherry");  // the current row counts
    EXPECT_EQ(com::CStr(rs.Fields().Item("ID").Value()), "F3");
    // "apple" is in F1, behind the current F3. A search without a match raises nothing; it ends at
    // EOF, so callers have to test IsEOF before they read a field.
    rs.Find("Name", "apple");  // only forward
    EXPECT_TRUE(rs.IsEOF());
    // Needed before the next search, because Find without a current row raises, as the last check
    // shows.
    rs.MoveFirst();
    rs.Find("Qty", "30");  // a text for a whole-number column
    EXPECT_EQ(com::CStr(rs.Fields().Item("ID").Value()), "F3");
    rs.Find("Qty", int32_t{40});
    EXPECT_EQ(com::CStr(rs.Fields().Item("ID").Value()), "F4");
    EXPECT_EQ(ErrorOf([&] { rs.Find("Colour", "red"); }).number(), ado::adErrItemNotFound);
    // The refused search for "Colour" left F4 current, so this step reaches EOF. Had the position
    // been lost, MoveNext itself would raise.
    rs.MoveNext();
    EXPECT_EQ(ErrorOf([&] { rs.Find("Name", "Pump"); }).number(), ado::adErrNoCurrentRecord);
}

TEST_F(Recordsets, AClosedRecordsetRefusesEverything) {
    ado::Recordset never_opened;
    ado::Recordset rs = Query("SELECT ID FROM Fruit");
    // A field taken while the recordset was open, kept to show further down that it becomes
    // unusable once its recordset is closed.
    ado::Field field = rs.Fields().Item(0);
    rs.Close();
    // Left open here so that db.Close() has a recordset to close.
    ado::Recordset on_closed_connection = Query("SELECT ID FROM Fruit");
    db.Close();
    // Three ways to be closed: never opened, closed by its own Close, and closed along with its
    // connection. All must answer alike.
    for (ado::Recordset* closed : {&never_opened, &rs, &on_closed_connection}) {
        EXPECT_FALSE(closed->IsOpen());
        // IsOpen is the one question a closed recordset answers. Even IsEOF and a second Close
        // raise, so cleanup code has to ask IsOpen first.
        const std::function<void()> calls[] = {
            [&] { closed->MoveNext(); },      [&] { closed->MoveFirst(); }, [&] { closed->IsEOF(); },
            [&] { closed->RecordCount(); },   [&] { closed->Fields(); },    [&] { closed->Close(); },
            [&] { closed->Find("ID", "F1"); }, [&] { closed->AddNew(); },   [&] { closed->Update(); },
        };
        for (const auto& call : calls) {
            const com::Error error = ErrorOf(call);
            EXPECT_EQ(error.number(), ado::adErrObjectClosed);
            EXPECT_EQ(error.description(), "Operation is not allowed when the object is closed.");
        }
    }
    EXPECT_EQ(ErrorOf([&] { field.Value(); }).number(), ado::adErrObjectClosed);
    // A new recordset cannot be opened on a closed connection either, and the error has the same
    // number.
    EXPECT_EQ(ErrorOf([&] { ado::Recordset().Open("SELECT 1", db); }).number(), ado::adErrObjectClosed);
}

TEST_F(Recordsets, AQueryCannotBeChanged) {
    ado::Recordset rs;
    // A query opens without complaint but does not get what was asked for: the keyset becomes
    // static and the pessimistic lock read-only. Code that wants to write must use OpenTable.
    rs.Open("SELECT * FROM Fruit", db, ado::adOpenKeyset, ado::adLockPessimistic);
    EXPECT_EQ(rs.CursorType(), ado::adOpenStatic);
    EXPECT_EQ(rs.LockType(), ado::adLockReadOnly);
    // Update and CancelUpdate are refused although no edit is pending, so the refusal depends on
    // the recordset being read-only and not on its edit state.
    const std::function<void()> changes[] = {
        [&] { rs.Fields().Item("Name").SetValue("pear"); }, [&] { rs.AddNew(); }, [&] { rs.Update(); },
        [&] { rs.Delete(); }, [&] { rs.CancelUpdate(); },
    };
    for (const auto& change : changes) EXPECT_EQ(ErrorOf(change).number(), ado::adErrFeatureNotAvailable);
    ado::Recordset table;
    table.OpenTable("Fruit", db, ado::adOpenKeyset, ado::adLockReadOnly);
    // A table opened read-only refuses at the assignment, before any Update.
    EXPECT_EQ(ErrorOf([&] { table.Fields().Item("Name").SetValue("pear"); }).number(), ado::adErrFeatureNotAvailable);
    EXPECT_EQ(fixture::Rows(db, "SELECT Name FROM Fruit WHERE ID = 'F1'"), std::vector<std::string>{"apple"});
}

TEST_F(Recordsets, OpenTwiceIsRefused) {
    ado::Recordset rs = Query("SELECT ID FROM Fruit");
    EXPECT_EQ(ErrorOf([&] { rs.Open("SELECT ID FROM Fruit", db); }).number(), ado::adErrObjectOpen);
    // Close would raise on a closed recordset, so this also shows that the refused Open left the
    // first result open. After it the same object can be opened again.
    rs.Close();
    // The filter's "f2" finds F2 because ID compares without case, which leaves one row.
    rs.OpenTable("Fruit", db, ado::adOpenKeyset, ado::adLockOptimistic, "ID = ?", {"f2"});
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(com::CStr(rs.Fields().Item("Name").Value()), "Banana");
}

}  // namespace
