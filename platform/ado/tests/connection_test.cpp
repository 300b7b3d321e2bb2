// Opening database files by their path, and what a connection refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "fixture.h"

namespace {

using fixture::ErrorOf;
using fixture::Rows;

TEST(Connections, APathWithSemicolonsAndSpacesOpensExactlyThatFile) {
    TempDir dir;
    dir.mkdir("a;b c");
    fixture::Create(dir / "a;b c/x;DBQ=y z.mdb");
    fixture::Create(dir / "a");  // what a spliced connection string would have named
    fixture::Run(fixture::Open(dir / "a;b c/x;DBQ=y z.mdb"), "INSERT INTO Stock (FruitID) VALUES ('here')");
    // The row 'here' was inserted through the exact spelling only, so a count of 1 shows that each
    // spelling reached that same file.
    const std::string spellings[] = {
        dir / "a;b c/x;DBQ=y z.mdb",
        dir / "A;B C/X;dbq=Y Z.MDB",  // other letter case
        "C:" + std::filesystem::path(dir / "A;B C\\x;DBQ=y z.mdb").string(),  // the Windows form
    };
    for (const std::string& path : spellings) {
        ado::Connection db = fixture::Open(path);
        EXPECT_EQ(Rows(db, "SELECT count(*) FROM Stock WHERE FruitID = 'here'"), std::vector<std::string>{"1"}) << path;
    }
    // The decoy still has just the four Stock rows that fixture::Create gave it, so the insert did
    // not land there.
    EXPECT_EQ(Rows(fixture::Open(dir / "a"), "SELECT count(*) FROM Stock"), std::vector<std::string>{"4"});
}

TEST(Connections, WhatIsNoDatabaseFailsAndNothingIsCreated) {
    TempDir dir;
    dir.mkdir("folder");
    std::string noise(4096, '\0');
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(3);
    for (char& c : noise) c = static_cast<char>(random());
    dir.write("noise.mdb", noise);
    // The native numbers are SQLite result codes: 14 for a file that cannot be opened, 26 for a
    // file that is not a database.
    const struct {
        std::string name;
        int native;
    } cases[] = {{"missing.mdb", 14}, {"folder", 14}, {"noise.mdb", 26}, {"no/such/dir/x.mdb", 14}};
    for (const auto& c : cases) {
        // Both modes are tried because a read-write open is the one that could create a missing
        // file, and neither may.
        for (ado::ConnectModeEnum mode : {ado::adModeReadWrite, ado::adModeRead}) {
            ado::Connection db;
            const com::Error error = ErrorOf([&] { db.Open(dir / c.name, mode); });
            EXPECT_EQ(error.number(), ado::adErrEngine);
            EXPECT_EQ(error.source(), "ADODB.Connection");
            EXPECT_NE(error.description().find(dir / c.name), std::string::npos) << error.description();
            // An assertion that ends the test, since the next lines index the first entry of the
            // list.
            ASSERT_EQ(db.Errors().size(), 1u);
            EXPECT_EQ(db.Errors()[0].NativeError, c.native) << c.name;
            EXPECT_EQ(db.Errors()[0].SQLState, "HY000");
            EXPECT_FALSE(db.IsOpen());
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.mdb"));
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
    // The failed opens, read-write included, must leave the foreign file as it was, byte for byte.
    EXPECT_EQ(dir.read("noise.mdb"), noise);
}

TEST(Connections, CreateDatabaseMakesAnEmptyFileAndNeverReplacesOne) {
    TempDir dir;
    ado::Connection made;
    made.CreateDatabase(dir / "new.mdb");
    EXPECT_TRUE(made.IsOpen());
    fixture::Run(made, "CREATE TABLE T (A TEXT)");
    made.Close();
    EXPECT_EQ(Rows(fixture::Open(dir / "new.mdb"), "SELECT count(*) FROM T"), std::vector<std::string>{"0"});

    dir.write("taken.mdb", "not mine");
    ado::Connection refused;
    // The refusal does not depend on the content: taken.mdb holds plain text and new.mdb a real
    // database, and both are kept.
    EXPECT_EQ(ErrorOf([&] { refused.CreateDatabase(dir / "taken.mdb"); }).number(), ado::adErrEngine);
    EXPECT_EQ(ErrorOf([&] { refused.CreateDatabase(dir / "new.mdb"); }).number(), ado::adErrEngine);
    EXPECT_EQ(dir.read("taken.mdb"), "not mine");
}

TEST(Connections, AReadOnlyConnectionRefusesWrites) {
    TempDir dir;
    fixture::Create(dir / "x.mdb");
    ado::Connection db = fixture::Open(dir / "x.mdb", ado::adModeRead);
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM Fruit"), std::vector<std::string>{"4"});
    EXPECT_EQ(ErrorOf([&] { fixture::Run(db, "DELETE FROM Fruit"); }).number(), ado::adErrEngine);
    EXPECT_EQ(db.Errors().at(0).NativeError, 8);  // read-only
    ado::Recordset rs;
    // Opening with an optimistic lock and assigning a field both succeed on a read-only
    // connection. The refusal comes at Update, when the change has to reach the file.
    rs.OpenTable("Fruit", db, ado::adOpenKeyset, ado::adLockOptimistic);
    rs.Fields().Item("Name").SetValue("x");
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }).number(), ado::adErrEngine);
    // Drops the edit that could not be saved, so the recordset is left with nothing pending; the
    // query below then shows that 'apple' was not overwritten.
    rs.CancelUpdate();
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM Fruit WHERE Name = 'apple'"), std::vector<std::string>{"1"});
}

TEST(Connections, OpenAndClosedStatesAreChecked) {
    TempDir dir;
    fixture::Create(dir / "x.mdb");
    ado::Connection db;
    EXPECT_EQ(db.BusyTimeout(), 5000);
    // The calls share one connection that has not been opened yet, and each must fail with the
    // closed-object error rather than reach the engine.
    const std::function<void()> on_closed[] = {
        [&] { db.Close(); }, [&] { db.BeginTrans(); }, [&] { db.CommitTrans(); },
        [&] { fixture::Run(db, "SELECT 1"); },
    };
    for (const auto& call : on_closed) EXPECT_EQ(ErrorOf(call).number(), ado::adErrObjectClosed);
    // The source names the object the call went through: fixture::Run executes a Command, so the
    // error is the command's even though it is the connection that is closed.
    EXPECT_EQ(ErrorOf([&] { fixture::Run(db, "SELECT 1"); }).source(), "ADODB.Command");
    db.Open(dir / "x.mdb");
    // Opening an open connection is refused even for the same path; it has to be closed first.
    EXPECT_EQ(ErrorOf([&] { db.Open(dir / "x.mdb"); }).number(), ado::adErrObjectOpen);
    ado::Connection same = db;  // a copy is the same connection
    same.Close();
    EXPECT_FALSE(db.IsOpen());
    db.Open(dir / "x.mdb");  // and it opens again
    EXPECT_EQ(Rows(db, "SELECT count(*) FROM Fruit"), std::vector<std::string>{"4"});
}

}  // namespace
