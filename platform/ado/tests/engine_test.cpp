/*
 * Checks the layer directly above SQLite: which files open, how a connection is set up, and which
 * SQL text a statement accepts. Each test works in its own temporary directory and goes from
 * Database::Create or Open to Exec or Prepare. Results are read with raw SQLite calls on the
 * handles, so the checks do not lean on the recordset layer above.
 */
#include "engine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "temp_dir.h"

namespace {

using ado::detail::Database;
using ado::detail::EngineStatus;
using ado::detail::Statement;

// A failed creation is recorded but does not end the test, and the pointer may then be null.
std::unique_ptr<Database> create(const std::string& path) {
    std::unique_ptr<Database> db;
    EXPECT_TRUE(Database::Create(path, db).ok());
    return db;
}

// The single value of a one-row query, as text.
std::string query(Database& db, const char* sql) {
    Statement stmt;
    EXPECT_TRUE(db.Prepare(sql, stmt).ok()) << sql;
    if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW) return "<none>";
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    return text == nullptr ? "<null>" : reinterpret_cast<const char*>(text);
}

TEST(Engine, OpensOnlyAnExistingDatabaseFileAndCreatesNothing) {
    TempDir dir;
    dir.mkdir("folder");
    dir.write("random.mdb", "\x13\x77 these bytes are no database at all, not even close to one");
    // SQLite itself takes an empty file for a new, empty database. Open must refuse it instead,
    // and the last check shows that nothing was written into it.
    dir.write("empty.mdb", "");
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"missing.mdb", SQLITE_CANTOPEN},
        {"folder", SQLITE_CANTOPEN},
        {"random.mdb", SQLITE_NOTADB},
        {"empty.mdb", SQLITE_NOTADB},
    };
    for (const auto& c : cases) {
        for (bool read_only : {false, true}) {
            std::unique_ptr<Database> db;
            EngineStatus status = Database::Open(dir / c.name, read_only, db);
            EXPECT_EQ(status.code, c.code) << c.name;
            EXPECT_NE(status.message.find(dir / c.name), std::string::npos) << status.message;
            EXPECT_EQ(db, nullptr);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.mdb"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.mdb-journal"));
    EXPECT_EQ(dir.read("empty.mdb"), "");
}

TEST(Engine, CreatesADatabaseThatOpensAndRefusesToReplaceAFile) {
    TempDir dir;
    // The reset closes the creating connection first. No table was made, and since Open refuses an
    // empty file, Create has to have written a database by itself.
    create(dir / "new.mdb").reset();
    std::unique_ptr<Database> db;
    ASSERT_TRUE(Database::Open(dir / "new.mdb", true, db).ok());

    dir.write("taken.mdb", "keep me");
    std::unique_ptr<Database> refused;
    EngineStatus status = Database::Create(dir / "taken.mdb", refused);
    EXPECT_EQ(status.code, SQLITE_CANTOPEN);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(dir.read("taken.mdb"), "keep me");
}

TEST(Engine, ConnectionsAreSetUpForFilesFromOutside) {
    TempDir dir;
    auto db = create(dir / "x.mdb");
    EXPECT_EQ(query(*db, "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(query(*db, "PRAGMA trusted_schema"), "0");
    int on = -1;
    // An argument of -1 leaves the setting alone and only reports it. The variable starts at -1,
    // so a call that reports nothing cannot pass for either answer.
    sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &on);
    EXPECT_EQ(on, 1);
    sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, -1, &on);
    EXPECT_EQ(on, 0);
    // Defensive mode: the schema cannot be written directly.
    EXPECT_FALSE(db->Exec("PRAGMA writable_schema = ON; DELETE FROM sqlite_schema").ok());
    EXPECT_FALSE(db->Exec("SELECT load_extension('/nonexistent/lib.so')").ok());
}

TEST(Engine, ASchemaFromOutsideCannotCallFunctionsWithSideEffects) {
    TempDir dir;
    {
        auto db = create(dir / "x.mdb");
        // Making the view is allowed; it is its use, after the file is closed and opened again,
        // that must fail.
        ASSERT_TRUE(db->Exec("CREATE TABLE T (A TEXT); CREATE VIEW V AS SELECT load_extension('/x.so') AS A").ok());
    }
    std::unique_ptr<Database> db;
    ASSERT_TRUE(Database::Open(dir / "x.mdb", false, db).ok());
    Statement stmt;
    EngineStatus status = db->Prepare("SELECT A FROM V", stmt);
    // The refusal may come while preparing or at the first step, so the statement is stepped only
    // if preparing went well, and either status will do.
    if (status.ok()) status = db->Failure(sqlite3_step(stmt.get()));
    EXPECT_NE(status.code, 0);
    EXPECT_NE(status.message.find("unsafe use of load_extension"), std::string::npos) << status.message;
}

TEST(Engine, ATextWithASecondStatementIsRefusedAndNothingRuns) {
    TempDir dir;
    auto db = create(dir / "x.mdb");
    ASSERT_TRUE(db->Exec("CREATE TABLE T (A TEXT)").ok());
    // The first statement of a refused text must not run either, so the count below stays 0. A
    // text without any statement, empty or only a comment, is refused as well.
    const char* refused[] = {
        "INSERT INTO T VALUES ('a'); DROP TABLE T",
        "INSERT INTO T VALUES ('a'); DROP TABLE T; --",
        "INSERT INTO T VALUES ('a'); not even a statement",
        "",
        "  -- only a comment",
    };
    for (const char* sql : refused) {
        Statement stmt;
        EngineStatus status = db->Prepare(sql, stmt);
        EXPECT_EQ(status.code, SQLITE_ERROR) << sql;
        EXPECT_FALSE(stmt) << sql;
    }
    EXPECT_EQ(query(*db, "SELECT count(*) FROM T"), "0");
    // A closing semicolon, blanks and a comment after it are no second statement, and a semicolon
    // inside a literal ends nothing. The two inserts among these make the count 2.
    const char* accepted[] = {"INSERT INTO T VALUES ('a');", "INSERT INTO T VALUES ('b') ; -- note", "SELECT ';' FROM T"};
    for (const char* sql : accepted) {
        Statement stmt;
        ASSERT_TRUE(db->Prepare(sql, stmt).ok()) << sql;
        sqlite3_step(stmt.get());
    }
    EXPECT_EQ(query(*db, "SELECT count(*) FROM T"), "2");
}

TEST(Engine, ARelativeNameIsAFileNotAUri) {
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // Read as a URI, this name would ask for a database in memory. Here it is a directory, so the
    // database must turn up as a file inside it, which the size check confirms.
    dir.mkdir("file:x.mdb?mode=memory");
    {
        auto db = create("file:x.mdb?mode=memory/y.mdb");
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(db->Exec("CREATE TABLE T (A)").ok());
    }
    std::filesystem::current_path(previous);
    EXPECT_GT(std::filesystem::file_size(dir / "file:x.mdb?mode=memory/y.mdb"), 0u);
}

}  // namespace
