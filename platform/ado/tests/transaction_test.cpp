// The connection's transaction: every write of the connection inside it, refusals that undo
// only themselves, and a transaction the engine ended by itself.
#include <gtest/gtest.h>

#include "com/basic.h"
#include "fixture.h"

namespace {

using fixture::ErrorOf;
using fixture::Rows;

// Watches one file through two connections: db writes inside a transaction while other shows what
// has really reached the file and whether the write lock is free. WriteWithRefusals does the
// shared work of the commit and rollback tests and returns with the transaction still open, so its
// caller has to end it. The remaining tests cover the edges: misplaced calls, a lock held
// elsewhere, a transaction the engine ended, closing in the middle, and an edit begun before the
// transaction.
class Transactions : public fixture::FruitDatabase {
protected:
    void SetUp() override {
        // Must come first: it creates the file that other opens next.
        FruitDatabase::SetUp();
        other = fixture::Open(path);
        // Several tests expect other to be refused by a lock, and each such refusal takes the full
        // timeout; 50 ms keeps them quick.
        other.SetBusyTimeout(50);
    }
    // The fixture's IDs begin with F, so this lists just the rows a test has added.
    std::vector<std::string> Seen(const ado::Connection& by) {
        return Rows(by, "SELECT ID FROM Fruit WHERE ID LIKE 'N%' ORDER BY ID");
    }
    // Inside a transaction: a row by a command, a refused duplicate Update of each lock type,
    // a refused duplicate command, then rows by each recordset and by a command.
    void WriteWithRefusals() {
        db.BeginTrans();
        fixture::Run(db, "INSERT INTO Fruit (ID) VALUES ('N1')");
        ado::Recordset pessimistic, optimistic;
        pessimistic.OpenTable("Fruit", db, ado::adOpenKeyset, ado::adLockPessimistic);
        optimistic.OpenTable("Fruit", db, ado::adOpenKeyset, ado::adLockOptimistic);
        for (ado::Recordset* rs : {&pessimistic, &optimistic}) {
            rs->AddNew();
            rs->Fields().Item("ID").SetValue("F1");
            EXPECT_EQ(ErrorOf([&] { rs->Update(); }).number(), ado::adErrEngine);
            // Asks the connection what kind of refusal it was. The number alone does not tell,
            // since a lock that cannot be had raises adErrEngine too.
            EXPECT_TRUE(ado::IsUniqueKeyRefusal(db));
            // The refused row is still pending after Update fails. It has to be dropped before the
            // recordset is used for the next rows.
            rs->CancelUpdate();
        }
        // "n1" clashes with the N1 inserted above in the same uncommitted transaction, because ID
        // ignores case.
        EXPECT_EQ(ErrorOf([&] { fixture::Run(db, "INSERT INTO Fruit (ID) VALUES ('n1')"); }).number(), ado::adErrEngine);
        EXPECT_TRUE(ado::IsUniqueKeyRefusal(db));
        pessimistic.AddNew();
        pessimistic.Fields().Item("ID").SetValue("N2");
        pessimistic.Update();
        // Relies on CancelUpdate having returned the recordset to the row it was on before AddNew.
        optimistic.Fields().Item("Name").SetValue("changed");  // the first row, F1
        optimistic.Update();
        optimistic.AddNew();
        optimistic.Fields().Item("ID").SetValue("N3");
        optimistic.Update();
        fixture::Run(db, "INSERT INTO Fruit (ID) VALUES ('N4')");
        // Nothing is visible to another connection, which can read but not write meanwhile.
        EXPECT_EQ(Seen(other), std::vector<std::string>{});
        EXPECT_EQ(ErrorOf([&] { fixture::Run(other, "INSERT INTO Stock (FruitID) VALUES ('x')"); }).number(),
                  ado::adErrEngine);
        EXPECT_EQ(Seen(db), (std::vector<std::string>{"N1", "N2", "N3", "N4"}));
        // Keeps a recordset on the table beyond this function, so the rollback test can read
        // through one that was open all along.
        pessimistic_ = pessimistic;
    }
    ado::Connection other;
    ado::Recordset pessimistic_;
};

TEST_F(Transactions, RowsWrittenAroundRefusalsAppearTogetherAtCommit) {
    WriteWithRefusals();
    db.CommitTrans();
    EXPECT_EQ(Seen(other), (std::vector<std::string>{"N1", "N2", "N3", "N4"}));
    EXPECT_EQ(Rows(other, "SELECT Name FROM Fruit WHERE ID = 'F1'"), std::vector<std::string>{"changed"});
}

TEST_F(Transactions, RowsWrittenAroundRefusalsGoTogetherAtRollback) {
    WriteWithRefusals();
    db.RollbackTrans();
    EXPECT_EQ(Seen(other), std::vector<std::string>{});
    EXPECT_EQ(Seen(db), std::vector<std::string>{});
    EXPECT_EQ(Rows(other, "SELECT Name FROM Fruit WHERE ID = 'F1'"), std::vector<std::string>{"apple"});
    // An open recordset shows the rows as the rollback left them.
    EXPECT_EQ(pessimistic_.RecordCount(), 4);
    // The recordset last wrote N2, a row that no longer exists, so the test goes to F1 before it
    // reads. That Name was "changed" inside the transaction.
    pessimistic_.MoveFirst();
    EXPECT_EQ(com::CStr(pessimistic_.Fields().Item("Name").Value()), "apple");
    // An insert needs the write lock, so this would raise after 50 ms if the rollback had left it
    // with db.
    fixture::Run(other, "INSERT INTO Stock (FruitID) VALUES ('the lock is free')");
}

TEST_F(Transactions, OneTransactionAtATime) {
    // The order matters: the first two calls need a connection without a transaction, and the
    // third leaves one open. There the first BeginTrans succeeds and the second raises.
    const struct {
        std::function<void()> call;
        int32_t number;
        const char* text;
    } cases[] = {
        {[&] { db.CommitTrans(); }, ado::adErrNoTransaction, "No transaction is active."},
        {[&] { db.RollbackTrans(); }, ado::adErrNoTransaction, "No transaction is active."},
        {[&] { db.BeginTrans(); db.BeginTrans(); }, ado::adErrTransactionOpen,
         "Only one transaction can be active on this session."},
    };
    for (const auto& c : cases) {
        const com::Error error = ErrorOf(c.call);
        EXPECT_EQ(error.number(), c.number);
        EXPECT_EQ(error.source(), "ADODB.Connection");
        EXPECT_EQ(error.description(), c.text);
    }
    db.CommitTrans();  // the first BeginTrans stays open
}

TEST_F(Transactions, BeginTransTakesTheWriteLockOrFails) {
    other.BeginTrans();
    // The fixture shortens the wait of other alone; here it is db that has to give up.
    db.SetBusyTimeout(50);
    EXPECT_EQ(ErrorOf([&] { db.BeginTrans(); }).number(), ado::adErrEngine);
    // 5 is SQLite's own code for a database that is busy.
    EXPECT_EQ(db.Errors().at(0).NativeError, 5);
    // A BeginTrans that fails must leave no transaction behind, so this commit finds none.
    EXPECT_EQ(ErrorOf([&] { db.CommitTrans(); }).number(), ado::adErrNoTransaction);
    other.RollbackTrans();
    db.BeginTrans();
    db.CommitTrans();
}

TEST_F(Transactions, ATransactionTheEngineEndedTakesNoMoreWritesUntilRolledBack) {
    db.BeginTrans();
    fixture::Run(db, "INSERT INTO Fruit (ID) VALUES ('N1')");
    // A conflict resolved by rolling back ends the whole transaction, as a full disk would.
    EXPECT_EQ(ErrorOf([&] { fixture::Run(db, "INSERT OR ROLLBACK INTO Fruit (ID) VALUES ('F1')"); }).number(),
              ado::adErrEngine);
    ado::Recordset rs;
    rs.OpenTable("Fruit", db, ado::adOpenKeyset, ado::adLockOptimistic);
    // A command, a recordset and the commit must all be refused. With the engine's transaction
    // gone, a write let through would be stored at once by itself, and a commit that succeeded
    // would hide that N1 was lost.
    const std::function<void()> refused[] = {
        [&] { fixture::Run(db, "INSERT INTO Fruit (ID) VALUES ('N2')"); },
        [&] { rs.AddNew(); rs.Fields().Item("ID").SetValue("N3"); rs.Update(); },
        [&] { db.CommitTrans(); },
    };
    for (const auto& write : refused) {
        const com::Error error = ErrorOf(write);
        EXPECT_EQ(error.number(), ado::adErrEngine);
        EXPECT_NE(error.description().find("rolled back"), std::string::npos) << error.description();
    }
    // N3 is still pending from the refused Update.
    rs.CancelUpdate();
    EXPECT_EQ(Seen(db), std::vector<std::string>{});  // reads still work
    // The caller still has to end the transaction, although the engine has already undone its
    // rows. After this, writes work again, and N5 reaches other without a commit.
    db.RollbackTrans();
    fixture::Run(db, "INSERT INTO Fruit (ID) VALUES ('N5')");
    EXPECT_EQ(Seen(other), std::vector<std::string>{"N5"});
}

TEST_F(Transactions, ClosingInsideATransactionRollsItBack) {
    db.BeginTrans();
    fixture::Run(db, "INSERT INTO Fruit (ID) VALUES ('N1')");
    ado::Recordset rs;
    rs.OpenTable("Fruit", db, ado::adOpenKeyset, ado::adLockPessimistic);
    // Adds an edit without an Update, so Close meets an open transaction and a pending change
    // together. Neither may reach the file.
    rs.Fields().Item("Name").SetValue("pending");
    db.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(Seen(other), std::vector<std::string>{});
    EXPECT_EQ(Rows(other, "SELECT Name FROM Fruit WHERE ID = 'F1'"), std::vector<std::string>{"apple"});
    fixture::Run(other, "INSERT INTO Stock (FruitID) VALUES ('the lock is free')");
}

TEST_F(Transactions, APendingPessimisticEditCarriesOverABeginTrans) {
    ado::Recordset rs;
    rs.OpenTable("Fruit", db, ado::adOpenKeyset, ado::adLockPessimistic);
    ado::Recordset saved;
    saved.OpenTable("Stock", db, ado::adOpenKeyset, ado::adLockPessimistic);
    // Under a pessimistic lock the first SetValue already takes the write lock, and the edit keeps
    // it until Update or CancelUpdate.
    rs.Fields().Item("Name").SetValue("pending");
    saved.Fields().Item("Amount").SetValue(int32_t{77});
    saved.Update();  // saved under the shared lock, before the transaction
    // Must succeed although the pending edit holds the write lock, because both belong to the same
    // connection.
    db.BeginTrans();
    fixture::Run(db, "INSERT INTO Fruit (ID) VALUES ('N1')");
    // Takes back N1 alone. The 77 was stored before the transaction began, and the pending Name is
    // not yet written, so both outlast it.
    db.RollbackTrans();
    EXPECT_EQ(Rows(other, "SELECT Amount FROM Stock WHERE FruitID = 'F1'"), std::vector<std::string>{"77"});
    EXPECT_EQ(ErrorOf([&] { fixture::Run(other, "INSERT INTO Stock (FruitID) VALUES ('x')"); }).number(),
              ado::adErrEngine);  // the pending edit holds the lock again
    // The edit begun before the transaction is written now, after the rollback, and other sees it
    // at once.
    rs.Update();
    EXPECT_EQ(Rows(other, "SELECT Name FROM Fruit WHERE ID = 'F1'"), std::vector<std::string>{"pending"});
    EXPECT_EQ(Seen(other), std::vector<std::string>{});
}

}  // namespace
