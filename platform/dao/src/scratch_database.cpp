/*
 * Serves an existing SQLite 3 file as a database. Opening it runs a first statement as a check,
 * and after that statements are run directly or through recordsets. A recordset copies its whole
 * answer into memory when it is made, so moving and reading need no further access to the file;
 * only adding a row goes back to the connection. The database object owns that connection, and
 * recordsets merely borrow it, so they must be done with it before the database is closed.
 */
#include "scratch_database.h"

#include <sqlite3.h>

#include <utility>
#include <vector>

#include "com/basic.h"
#include "dao/errors.h"
#include "qvfs/fs.h"
#include "row_cursor.h"

namespace dao {

namespace {

// The engine's error of an SQLite refusal.
[[noreturn]] void RaiseStatementError(sqlite3 *db, int code, const std::string &about) {
  // SQLite gives a missing table no code of its own, so the start of the message decides: "no such
  // table: X" becomes 3078. Whatever is left becomes 3075, with SQLite's message in place of
  // about. The message is copied at once because its buffer belongs to the connection.
  const std::string message = sqlite3_errmsg(db);
  if (code == SQLITE_NOTADB) RaiseDaoError(daoNotADatabase, about);
  if (message.rfind("no such table", 0) == 0 || message.rfind("table ", 0) == 0) {
    RaiseDaoError(daoNoSuchTable, about);
  }
  RaiseDaoError(daoSyntaxError, message);
}

// Owns one prepared statement and finalizes it on every way out, also when a step raises an error.
class Statement {
 public:
  // When preparing fails, SQLite leaves the statement pointer null, so nothing leaks although the
  // destructor does not run after a throw here.
  Statement(sqlite3 *db, const std::string &sql, const std::string &about) : db_(db) {
    const int code = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr);
    if (code != SQLITE_OK) RaiseStatementError(db, code, about);
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;

  // True for a row, false at the end.
  bool Step(const std::string &about) {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    RaiseStatementError(db_, code, about);
  }
  // Parameters count from 1, unlike result columns, which count from 0. Empty, Null and missing
  // values are all stored as NULL.
  void Bind(int index, const com::Variant &value) {
    if (value.is_empty() || value.is_null() || value.is_missing()) {
      sqlite3_bind_null(statement_, index);
    } else if (value.type() == com::VarType::String) {
      const std::string text = com::CStr(value);
      // SQLITE_TRANSIENT makes SQLite take its own copy, needed because text is gone before the
      // statement is stepped.
      sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else if (value.type() == com::VarType::Single || value.type() == com::VarType::Double) {
      sqlite3_bind_double(statement_, index, com::CDbl(value));
    } else {
      sqlite3_bind_int64(statement_, index, com::CLng(value));
    }
  }
  sqlite3_stmt *get() const { return statement_; }

 private:
  sqlite3 *db_;
  sqlite3_stmt *statement_ = nullptr;
};

com::Variant ColumnValue(sqlite3_stmt *statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      return com::Variant::null();
    case SQLITE_INTEGER:
      return com::Variant(static_cast<int32_t>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
      return com::Variant(sqlite3_column_double(statement, column));
    default:
      return com::Variant(std::string(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                      static_cast<size_t>(sqlite3_column_bytes(statement, column))));
  }
}

// A recordset of the rows a statement answered when it was opened; on a table, rows are added
// with AddNew, Field values and Update.
class ScratchRecordset final : public RowCursor {
 public:
  // An empty table name marks a query's recordset, which takes no new rows. The column names are
  // read before the first step, so they are known even when no row answers.
  ScratchRecordset(sqlite3 *db, const std::string &sql, std::string table) : db_(db), table_(std::move(table)) {
    Statement statement(db, sql, table_.empty() ? sql : table_);
    for (int c = 0; c < sqlite3_column_count(statement.get()); ++c) names_.push_back(sqlite3_column_name(statement.get(), c));
    while (statement.Step(sql)) {
      std::vector<com::Variant> &row = rows_.emplace_back();
      for (size_t c = 0; c < names_.size(); ++c) row.push_back(ColumnValue(statement.get(), static_cast<int>(c)));
    }
  }

  com::Variant Field(const std::string &name) override {
    const size_t column = Column(name);
    if (Eof()) RaiseDaoError(daoNoCurrentRecord, "");
    return rows_[at_][column];
  }
  void AddNew() override {
    if (table_.empty()) RaiseDaoError(daoNotUpdatable, "");
    // Columns that SetField does not touch stay Null and are written as such. A second AddNew
    // without Update discards the values set so far.
    adding_.assign(names_.size(), com::Variant::null());
    editing_ = true;
  }
  void SetField(const std::string &name, const com::Variant &value) override {
    const size_t column = Column(name);
    if (!editing_) RaiseDaoError(daoUpdateWithoutAddNew, "");
    adding_[column] = value;
  }
  void Update() override {
    if (!editing_) RaiseDaoError(daoUpdateWithoutAddNew, "");
    // Cleared before the insert, so after a failed one a new AddNew is needed. The stored row does
    // not join rows_; a recordset opened later shows it.
    editing_ = false;
    std::string columns, places;
    for (size_t c = 0; c < names_.size(); ++c) {
      columns += (c ? "," : "") + Quoted(names_[c]);
      places += c ? ",?" : "?";
    }
    // For a table T with columns A and B the text is INSERT INTO "T" ("A","B") VALUES (?,?). Names
    // cannot be parameters and are quoted; the values are bound.
    Statement insert(db_, "INSERT INTO " + Quoted(table_) + " (" + columns + ") VALUES (" + places + ")", table_);
    for (size_t c = 0; c < adding_.size(); ++c) insert.Bind(static_cast<int>(c + 1), adding_[c]);
    insert.Step(table_);
  }
  std::vector<std::string> FieldNames() const override { return names_; }
  void Close() override { db_ = nullptr; }

 private:
  size_t RowCount() const override { return rows_.size(); }
  bool IsOpen() const override { return db_ != nullptr; }
  // Doubles each quote inside the name, so a"b becomes "a""b" and stays a single identifier.
  static std::string Quoted(const std::string &name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  }
  size_t Column(const std::string &name) const {
    for (size_t c = 0; c < names_.size(); ++c) {
      if (com::UCase(names_[c]) == com::UCase(name)) return c;
    }
    RaiseDaoError(daoItemNotFound, name);
  }

  sqlite3 *db_;
  std::string table_;  // empty for a recordset of a query
  std::vector<std::string> names_;
  std::vector<std::vector<com::Variant>> rows_;
  std::vector<com::Variant> adding_;
  bool editing_ = false;
};

class ScratchDatabase final : public Database {
 public:
  explicit ScratchDatabase(sqlite3 *db) : db_(db) {}
  ~ScratchDatabase() override { Close(); }

  std::unique_ptr<Recordset> OpenEqualsQuery(const std::string &, const std::string &, const std::string &) override {
    RaiseDaoError(daoNotSupported, "");
  }
  void Execute(const std::string &sql) override {
    Statement statement(Open(), sql, sql);
    // SQLite does its work while it is stepped, so the statement runs to its end and any rows are
    // dropped.
    while (statement.Step(sql)) {
    }
  }
  std::unique_ptr<Recordset> OpenRecordset(const std::string &source) override {
    // Only the first six characters decide, in any case; a source with a blank before SELECT is
    // taken as a table name.
    const bool query = com::UCase(source.substr(0, 6)) == "SELECT";
    // A table's name goes into the statement as a quoted name, never as text of the statement.
    std::string quoted = "\"";
    for (char c : source) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return std::make_unique<ScratchRecordset>(Open(), query ? source : "SELECT * FROM " + quoted + "\"",
                                              query ? std::string() : source);
  }
  void Close() override {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    // The null pointer makes a second Close do nothing and lets Open answer 3420 for later use.
    db_ = nullptr;
  }

 private:
  sqlite3 *Open() {
    if (db_ == nullptr) RaiseDaoError(daoObjectClosed, "");
    return db_;
  }
  sqlite3 *db_;
};

}  // namespace

std::unique_ptr<Database> OpenScratchFile(const std::string &native_path) {
  if (qvfs::file_info(native_path).kind != qvfs::Kind::file) RaiseDaoError(daoFileNotFound, native_path);
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(native_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and it must be closed; a null
    // one is ignored.
    sqlite3_close_v2(db);
    RaiseDaoError(daoFileNotFound, native_path);
  }
  // A statement that meets another connection's lock retries for up to 5000 milliseconds before it
  // fails.
  sqlite3_busy_timeout(db, 5000);
  // Owned from here on, so the connection is closed if the check below raises an error.
  auto database = std::make_unique<ScratchDatabase>(db);
  // SQLite reads the file's header only on the first statement: a file that is no database is
  // refused here, when it is opened.
  database->Execute("SELECT count(*) FROM sqlite_master");
  return database;
}

}  // namespace dao
