// Changing tables through recordsets: assignments by the column's type, refusals that keep the
// edit pending, deletes, and the two lock types.
#include <gtest/gtest.h>

#include "com/basic.h"
#include "fixture.h"

namespace {

using fixture::ErrorOf;
using fixture::Rows;

// Opens tables and assigns fields for the tests below, which run against the fixture's small
// database. Tests that concern both lock types loop over them, because a pessimistic edit can fail
// at the first assignment while an optimistic one fails at Update.
class Edits : public fixture::FruitDatabase {
protected:
    // The lock is pessimistic unless the caller says otherwise. The filter is SQL text whose
    // question marks are filled from the parameters in order.
    ado::Recordset Table(const std::string& table, ado::LockTypeEnum lock = ado::adLockPessimistic,
                         const std::string& filter = {}, std::vector<com::Variant> parameters = {}) {
        ado::Recordset rs;
        rs.OpenTable(table, db, ado::adOpenKeyset, lock, filter, std::move(parameters));
        return rs;
    }
    // The first assignment on a row begins an edit. On a pessimistic recordset that also takes the
    // write lock and reads the row again, so this call itself may raise an error.
    static void Set(ado::Recordset& rs, const char* field, const com::Variant& value) {
        rs.Fields().Item(field).SetValue(value);
    }
};

TEST_F(Edits, AssignmentsTakeTheColumnsTypeAndARefusedOneLeavesTheOthers) {
    for (ado::LockTypeEnum lock : {ado::adLockPessimistic, ado::adLockOptimistic}) {
        // The second pass meets the row as the first left it, with Name Null and Qty -1, so the
        // assignments cannot pass by finding their values already there.
        ado::Recordset rs = Table("Fruit", lock, "ID = ?", {"F1"});
        Set(rs, "Qty", "12");
        Set(rs, "Name", int32_t{5});
        Set(rs, "Price", "2.5");
        // "abc" is no number and 1e999 is beyond the range of a double. Each is refused at the
        // assignment, not at Update, and the earlier 12 and 2.5 stay in the pending edit.
        const com::Error refused = ErrorOf([&] { Set(rs, "Qty", "abc"); });
        EXPECT_EQ(refused.number(), ado::adErrValueDoesNotFit);
        EXPECT_EQ(refused.description(), "Multiple-step operation generated errors. Check each status value.");
        EXPECT_EQ(ErrorOf([&] { Set(rs, "Price", "1e999"); }).number(), ado::adErrValueDoesNotFit);
        EXPECT_EQ(rs.EditMode(), ado::adEditInProgress);
        rs.Update();
        // Reading back gives the column's type: the string "12" went in and a Long comes out.
        EXPECT_EQ(rs.Fields().Item("Qty").Value().type(), com::VarType::Long);
        EXPECT_EQ(rs.Fields().Item("Qty").Value().number(), 12);
        EXPECT_EQ(Rows(db, "SELECT typeof(Qty), Qty, typeof(Name), Name, Price FROM Fruit WHERE ID = 'F1'"),
                  std::vector<std::string>{"integer|12|text|5|2.5"});
        Set(rs, "Name", com::Variant());  // Empty stores Null
        // True is stored as -1, the Basic value of True, and not as 1.
        Set(rs, "Qty", com::Variant(true));
        rs.Update();
        EXPECT_EQ(Rows(db, "SELECT Name, Qty FROM Fruit WHERE ID = 'F1'"), std::vector<std::string>{"<Null>|-1"});
    }
}

TEST_F(Edits, AddNewAppendsARowThatBecomesCurrent) {
    ado::Recordset rs = Table("Fruit");
    rs.MoveLast();
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), ado::adEditAdd);
    EXPECT_FALSE(rs.IsEOF());
    Set(rs, "ID", "F5");
    Set(rs, "Name", "pear");
    EXPECT_EQ(com::CStr(rs.Fields().Item("Name").Value()), "pear");
    // A field of the new row that was not assigned reads as Null even before the row is saved.
    EXPECT_TRUE(rs.Fields().Item("Qty").Value().is_null());
    rs.Update();
    // The count goes from the fixture's four to five without the recordset being opened again.
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(com::CStr(rs.Fields().Item("ID").Value()), "F5");
    rs.AddNew();
    Set(rs, "ID", "F6");
    rs.MoveFirst();  // a move saves the new row first
    EXPECT_EQ(rs.EditMode(), ado::adEditNone);
    EXPECT_EQ(com::CStr(rs.Fields().Item("ID").Value()), "F1");
    rs.AddNew();
    rs.CancelUpdate();  // back to the row it left from
    EXPECT_EQ(com::CStr(rs.Fields().Item("ID").Value()), "F1");
    // The fixture's rows have rowids 1 to 4, so this selects what was added here. The third AddNew
    // was cancelled and left no row.
    EXPECT_EQ(Rows(db, "SELECT ID, Name FROM Fruit WHERE rowid > 4 ORDER BY rowid"),
              (std::vector<std::string>{"F5|pear", "F6|<Null>"}));
}

TEST_F(Edits, RefusedRowsTellUniqueKeysFromOtherConstraints) {
    // The native numbers are SQLite's extended codes, which keep the constraint code 19 in the low
    // byte and the kind above it: 2067 is 8 * 256 + 19 for a unique index, 1555 is 6 * 256 + 19
    // for a primary key.
    const struct {
        const char* table;
        const char* id;
        const char* field;
        com::Variant value;
        int native;
        bool unique;
    } cases[] = {
        {"Fruit", "f1", "Name", "again", 2067, true},              // the unique ID, in other case
        {"Guarded", "G1", "Name", "x", 1555, true},               // the primary key
        {"Guarded", "G2", "Name", "refused", 1811, false},        // the trigger's RAISE
        {"Counted", nullptr, "N", int32_t{1}, 1299, false},       // NOT NULL
        {"Counted", "C1", "N", int32_t{-1}, 275, false},          // CHECK
    };
    // Gives the primary key case a row to collide with; the Fruit case collides with the fixture's
    // F1, because the ID column ignores case.
    fixture::Run(db, "INSERT INTO Guarded (ID, Name) VALUES ('G1', 'first')");
    for (const auto& c : cases) {
        for (ado::LockTypeEnum lock : {ado::adLockPessimistic, ado::adLockOptimistic}) {
            // The rows are noted before each pass, so the check after CancelUpdate compares with
            // what the table held just then.
            const std::vector<std::string> before = Rows(db, std::string("SELECT * FROM ") + c.table);
            ado::Recordset rs = Table(c.table, lock);
            rs.AddNew();
            // A null id leaves the field unassigned, which is what makes the NOT NULL case fail.
            if (c.id != nullptr) Set(rs, "ID", c.id);
            Set(rs, c.field, c.value);
            const com::Error error = ErrorOf([&] { rs.Update(); });
            EXPECT_EQ(error.number(), ado::adErrEngine) << c.table;
            EXPECT_EQ(error.source(), "ADODB.Recordset");
            ASSERT_EQ(db.Errors().size(), 1u) << c.table;
            EXPECT_EQ(db.Errors()[0].NativeError, c.native) << error.description();
            EXPECT_EQ(db.Errors()[0].SQLState, "23000");
            EXPECT_EQ(db.Errors()[0].Number, ado::adErrEngine);
            EXPECT_EQ(ado::IsUniqueKeyRefusal(db), c.unique) << c.table;
            EXPECT_EQ(rs.EditMode(), ado::adEditAdd);  // still pending
            // Moving away is no way out of a refused row: the move tries to save it and fails
            // again, so CancelUpdate has to come before anything else.
            EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }).number(), ado::adErrEngine);  // the move saves first
            rs.CancelUpdate();
            EXPECT_EQ(Rows(db, std::string("SELECT * FROM ") + c.table), before);
            rs.Close();
        }
    }
}

TEST_F(Edits, ACommandsRefusalIsTold) {
    const com::Error error = ErrorOf([&] { fixture::Run(db, "INSERT INTO Fruit (ID) VALUES (?)", {"F2"}); });
    EXPECT_EQ(error.source(), "ADODB.Command");
    EXPECT_TRUE(ado::IsUniqueKeyRefusal(db));
    EXPECT_EQ(db.Errors().at(0).NativeError, 2067);
    fixture::Run(db, "INSERT INTO Fruit (ID) VALUES (?)", {"F7"});
    EXPECT_TRUE(db.Errors().empty());  // each call starts with none
    // The error list and this answer last for different times. A successful call empties the list
    // but leaves the answer true, so it tells why a call failed, not whether the last one did.
    EXPECT_TRUE(ado::IsUniqueKeyRefusal(db));  // the last failed call
    // A trigger's refusal is a failure of another kind and replaces the remembered one.
    ErrorOf([&] { fixture::Run(db, "INSERT INTO Guarded (ID, Name) VALUES ('G9', 'refused')"); });
    EXPECT_FALSE(ado::IsUniqueKeyRefusal(db));
}

TEST_F(Edits, AKeysetDeleteRemovesTheCurrentRow) {
    for (ado::LockTypeEnum lock : {ado::adLockPessimistic, ado::adLockOptimistic}) {
        ado::Recordset rs = Table("Stock", lock);
        rs.MoveNext();
        rs.Delete();
        EXPECT_EQ(rs.RecordCount(), 3);
        // After Delete the recordset still stands on the removed row's place. Reading a field or
        // deleting again fails until a move leads to a row that exists.
        EXPECT_EQ(ErrorOf([&] { rs.Fields().Item(0).Value(); }).number(), ado::adErrNoCurrentRecord);
        EXPECT_EQ(ErrorOf([&] { rs.Delete(); }).number(), ado::adErrNoCurrentRecord);
        rs.MoveNext();
        // In both passes F2 is deleted and F3 follows. Going back from F3 must reach F1, and going
        // forward again must reach F3, so the gap is passed over in both directions.
        const std::string next = com::CStr(rs.Fields().Item("FruitID").Value());
        rs.MovePrevious();  // passes over the deleted row
        EXPECT_EQ(com::CStr(rs.Fields().Item("FruitID").Value()), "F1");
        rs.MoveNext();
        EXPECT_EQ(com::CStr(rs.Fields().Item("FruitID").Value()), next);
        // Refills the table, so that the pass with the other lock type again finds F2 in second
        // place.
        fixture::Run(db, "DELETE FROM Stock");
        fixture::Run(db, "INSERT INTO Stock (FruitID) VALUES ('F1'), ('F2'), ('F3'), ('F4')");
    }
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM Stock"), std::vector<std::string>{"4"});
}

TEST_F(Edits, OptimisticUpdateRefusesARowChangedOrDeletedSinceItWasRead) {
    ado::Connection other = fixture::Open(path);
    ado::Recordset rs = Table("Fruit", ado::adLockOptimistic);
    // The other connection changes Qty while the edit below sets only Name. The update is refused
    // all the same, because the row no longer matches what was read.
    fixture::Run(other, "UPDATE Fruit SET Qty = 99 WHERE ID = 'F1'");
    Set(rs, "Name", "mine");
    const com::Error error = ErrorOf([&] { rs.Update(); });
    EXPECT_EQ(error.number(), ado::adErrRowChanged);
    EXPECT_EQ(error.description(),
              "Row cannot be located for updating. Some values may have been changed since it was last read.");
    // Without this the move would first try to save the refused edit and fail.
    rs.CancelUpdate();
    rs.MoveNext();
    fixture::Run(other, "DELETE FROM Fruit WHERE ID = 'F2'");
    // The recordset keeps its place for F2 although the row is gone, so an optimistic assignment
    // still works and the loss shows only at Update.
    Set(rs, "Name", "mine");
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }).number(), ado::adErrRowChanged);
    rs.CancelUpdate();
    rs.MoveNext();
    Set(rs, "Name", "mine");  // a row nobody changed
    rs.Update();
    EXPECT_EQ(Rows(db, "SELECT ID, Name, Qty FROM Fruit ORDER BY ID"),
              (std::vector<std::string>{"F1|apple|99", "F3|mine|30", "F4|Pump|40"}));
}

TEST_F(Edits, APessimisticEditHoldsTheWriteLockUntilItEnds) {
    ado::Connection other = fixture::Open(path);
    // Keeps the expected refusals short: the other connection gives up after about 50 ms instead
    // of the default 5000.
    other.SetBusyTimeout(50);
    ado::Recordset rs = Table("Fruit", ado::adLockPessimistic);
    const auto other_writes = [&] { fixture::Run(other, "INSERT INTO Stock (FruitID) VALUES ('x')"); };

    other_writes();  // an open recordset without an edit holds nothing
    Set(rs, "Name", "locked");
    EXPECT_EQ(other.Errors().size(), 0u);
    const com::Error error = ErrorOf(other_writes);
    EXPECT_EQ(error.number(), ado::adErrEngine);
    EXPECT_EQ(other.Errors().at(0).NativeError, 5);  // busy
    rs.Update();
    other_writes();
    // AddNew takes the lock by itself, before any field is assigned, as the refused write below
    // shows.
    rs.AddNew();
    EXPECT_EQ(ErrorOf(other_writes).number(), ado::adErrEngine);
    rs.CancelUpdate();
    other_writes();
    Set(rs, "Name", "never saved");
    rs.Close();  // cancels the edit and gives the lock back
    other_writes();
    // The name from the saved edit is there, while 'never saved' went away with Close.
    EXPECT_EQ(Rows(other, "SELECT Name FROM Fruit WHERE ID = 'F1'"), std::vector<std::string>{"locked"});
}

TEST_F(Edits, APessimisticEditStartsFromTheRowAsItIsNow) {
    ado::Connection other = fixture::Open(path);
    ado::Recordset rs = Table("Fruit", ado::adLockPessimistic);
    fixture::Run(other, "UPDATE Fruit SET Qty = 99 WHERE ID = 'F1'");
    Set(rs, "Name", "mine");
    // The recordset had read 10. Seeing 99 shows that the row was read again once the edit held
    // the lock, so saving Name does not put the old Qty back.
    EXPECT_EQ(rs.Fields().Item("Qty").Value().number(), 99);
    rs.Update();
    rs.MoveNext();
    fixture::Run(other, "DELETE FROM Fruit WHERE ID = 'F2'");
    // The row is looked for when the edit begins, so here the assignment fails, not Update. No
    // edit is left pending, and the insert from the other connection proves that the lock was
    // released.
    EXPECT_EQ(ErrorOf([&] { Set(rs, "Name", "gone"); }).number(), ado::adErrRowChanged);
    EXPECT_EQ(rs.EditMode(), ado::adEditNone);
    fixture::Run(other, "INSERT INTO Stock (FruitID) VALUES ('lock given back')");
    EXPECT_EQ(Rows(db, "SELECT ID, Name, Qty FROM Fruit ORDER BY ID"),
              (std::vector<std::string>{"F1|mine|99", "F3|cherry|30", "F4|Pump|40"}));
}

TEST_F(Edits, EditsOfOneConnectionShareItsLock) {
    ado::Recordset first = Table("Fruit", ado::adLockPessimistic);
    ado::Recordset second = Table("Stock", ado::adLockPessimistic);
    Set(first, "Name", "one");
    Set(second, "Amount", int32_t{1});  // does not wait for the first edit's lock
    second.Update();
    // A plain command on the connection can write too while the first recordset's edit is still
    // open.
    fixture::Run(db, "INSERT INTO Stock (FruitID) VALUES ('same connection')");
    first.Update();
    // A fresh connection sees committed rows only. The fixture's amounts are 20 to 80, so Amount =
    // 1 can only be the second edit's row, and the command's row makes two.
    EXPECT_EQ(Rows(fixture::Open(path), "SELECT count(*) FROM Stock WHERE Amount = 1 OR FruitID = 'same connection'"),
              std::vector<std::string>{"2"});
}

TEST_F(Edits, TheReservedWordTableIsAColumnLikeAnyOther) {
    // The filter is SQL, so the reserved word needs quotes there, while field names are given bare
    // and in any case. The value 't3' finds F4's 'T3' because the column ignores case.
    ado::Recordset rs = Table("Fruit", ado::adLockOptimistic, "\"Table\" = ?", {"t3"});
    ASSERT_EQ(rs.RecordCount(), 1);
    Set(rs, "table", "T9");
    rs.Update();
    rs.AddNew();
    Set(rs, "ID", "F8");
    Set(rs, "Table", "T9");
    rs.Update();
    EXPECT_EQ(Rows(db, "SELECT ID FROM Fruit WHERE \"Table\" = ? ORDER BY ID", {"T9"}),
              (std::vector<std::string>{"F4", "F8"}));
}

}  // namespace
