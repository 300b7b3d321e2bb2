// The database engine under the layer: one SQLite connection set up the way every database of
// the system is opened, and its prepared statements. Failures travel as EngineStatus values;
// the public classes turn them into the errors their callers see.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "columns.h"
#include "writer_turns.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ado::detail {

// The engine's answer: its extended result code (0 for success) and, on failure, its message
// followed by the database file's name.
struct EngineStatus {
    int code = 0;
    std::string message;
    bool ok() const { return code == 0; }
};

class Database;

// One prepared statement with the description of its columns, made when first asked and made
// again when the engine has prepared the statement anew (after a change of the schema).
struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    std::shared_ptr<const Columns> columns;
    int columns_from = 0;
    int prepared_as = -1;
};

// The prepared statements of one text: those idle, and how many are lent out.
struct StatementEntry {
    std::vector<Prepared> idle;
    int lent = 0;
    uint64_t last_use = 0;
};

// A prepared statement lent out by its database. Giving it back (at destruction) resets it and
// clears its bindings, so no statement stays active between calls of the layer.
class Statement {
public:
    Statement() = default;
    Statement(StatementEntry* entry, Prepared prepared) : entry_(entry), prepared_(std::move(prepared)) {}
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    sqlite3_stmt* get() const { return prepared_.stmt; }
    explicit operator bool() const { return prepared_.stmt != nullptr; }
    void reset();

    // The result columns from column `first` on.
    const std::shared_ptr<const Columns>& columns(int first);

private:
    void give_back();

    StatementEntry* entry_ = nullptr;
    Prepared prepared_;
};

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing database file (a native path). A missing file, a directory or a file
    // without the engine's header fails and nothing is created.
    static EngineStatus Open(const std::string& native_path, bool read_only,
                             std::unique_ptr<Database>& out);
    // Makes a new empty database file, refused when anything exists at the path.
    static EngineStatus Create(const std::string& native_path, std::unique_ptr<Database>& out);

    // How long a statement waits for another connection's lock.
    void SetBusyTimeout(int milliseconds);

    // Begins a transaction that holds the write lock from its start, waiting for it (in turn
    // with the writers of other processes) up to the busy timeout.
    EngineStatus BeginWrite();

    // Prepares one statement of the text. A text that holds a second statement (or none) is
    // refused before anything runs. Statements are kept for reuse by their text.
    EngineStatus Prepare(std::string_view sql, Statement& out);

    // Runs one of the layer's own statements that take no parameters and give no rows.
    EngineStatus Exec(const char* sql);

    // The status after a failed call of the engine.
    EngineStatus Failure(int rc) const;
    EngineStatus Failure(int code, std::string_view message) const;

    bool InTransaction() const;
    int64_t Changes() const;
    int64_t LastInsertRowid() const;
    const std::string& path() const { return path_; }
    sqlite3* handle() const { return db_; }

private:
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    Database(sqlite3* db, std::string path);
    EngineStatus Configure(bool read_only);
    void TrimCache();
    static int Busy(void* self, int count);

    sqlite3* db_;
    std::string path_;
    std::unique_ptr<WriterTurns> turns_;
    std::chrono::milliseconds busy_timeout_{0};
    std::chrono::steady_clock::time_point waiting_since_;
    bool waiting_for_turn_ = false;
    // Prepared statements kept by their text; entries with none lent out are dropped, the
    // least recently used first, once more than kCacheSize texts are kept.
    static constexpr size_t kCacheSize = 64;
    std::unordered_map<std::string, StatementEntry, TextHash, std::equal_to<>> cache_;
    uint64_t uses_ = 0;
};

}  // namespace ado::detail
