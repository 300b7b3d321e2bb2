#include "engine.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "ado/text_codec.h"

namespace ado::detail {
namespace {

constexpr int kDefaultBusyTimeout = 5000;
// A connection is used by one thread at a time (the apartment that opened it), so the engine
// need not lock it on every call.
constexpr int kOpenFlags = SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_NOMUTEX;

// The engine reads a name that begins with "file:" as a URI; a relative path is given a "./"
// so that a file of that name is still just a file.
std::string engine_name(const std::string& native) {
    if (!native.empty() && native[0] == '/') return native;
    return "./" + native;
}

// The engine's message (UTF-8) as the system's texts are, and the file it concerns.
EngineStatus status(int code, std::string_view message, const std::string& path) {
    EngineStatus s;
    s.code = code;
    s.message = Windows1252FromUtf8(message) + " (" + path + ")";
    return s;
}

// Whether the path names a regular file. The file is not opened here: closing a descriptor of
// a file drops the locks that the engine's connections in this process hold on it.
bool is_file(const std::string& native) {
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether only blanks and comments follow the first statement.
bool only_one_statement(sqlite3* db, const char* tail) {
    if (tail == nullptr || *tail == '\0') return true;
    sqlite3_stmt* next = nullptr;
    int rc = sqlite3_prepare_v3(db, tail, -1, 0, &next, nullptr);
    sqlite3_finalize(next);
    return rc == SQLITE_OK && next == nullptr;
}

}  // namespace

// ---- Statement ----

Statement::Statement(Statement&& other) noexcept
    : entry_(other.entry_), prepared_(std::move(other.prepared_)) {
    other.entry_ = nullptr;
    other.prepared_ = {};
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        give_back();
        entry_ = other.entry_;
        prepared_ = std::move(other.prepared_);
        other.entry_ = nullptr;
        other.prepared_ = {};
    }
    return *this;
}

Statement::~Statement() { give_back(); }

void Statement::reset() { sqlite3_reset(prepared_.stmt); }

const std::shared_ptr<const Columns>& Statement::columns(int first) {
    const int prepared_as = sqlite3_stmt_status(prepared_.stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (!prepared_.columns || prepared_.columns_from != first || prepared_.prepared_as != prepared_as) {
        prepared_.columns = DescribeColumns(prepared_.stmt, first);
        prepared_.columns_from = first;
        prepared_.prepared_as = prepared_as;
    }
    return prepared_.columns;
}

void Statement::give_back() {
    if (prepared_.stmt == nullptr) return;
    sqlite3_reset(prepared_.stmt);
    sqlite3_clear_bindings(prepared_.stmt);
    entry_->idle.push_back(std::move(prepared_));
    --entry_->lent;
    prepared_ = {};
    entry_ = nullptr;
}

// ---- Database ----

Database::Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

Database::~Database() {
    for (auto& [text, entry] : cache_) {
        for (Prepared& prepared : entry.idle) sqlite3_finalize(prepared.stmt);
    }
    sqlite3_close_v2(db_);
}

EngineStatus Database::Open(const std::string& native_path, bool read_only,
                            std::unique_ptr<Database>& out) {
    if (!is_file(native_path)) return status(SQLITE_CANTOPEN, sqlite3_errstr(SQLITE_CANTOPEN), native_path);
    sqlite3* db = nullptr;
    const int flags = (read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | kOpenFlags;
    int rc = sqlite3_open_v2(engine_name(native_path).c_str(), &db, flags, nullptr);
    std::unique_ptr<Database> opened(new Database(db, native_path));
    if (rc != SQLITE_OK) return opened->Failure(rc);
    EngineStatus configured = opened->Configure(read_only);
    if (!configured.ok()) return configured;
    // An empty file would pass as an empty database.
    sqlite3_stmt* pages = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &pages, nullptr);
    const bool empty = pages == nullptr || sqlite3_step(pages) != SQLITE_ROW || sqlite3_column_int64(pages, 0) == 0;
    sqlite3_finalize(pages);
    if (empty) return status(SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB), native_path);
    if (!read_only) opened->turns_ = std::make_unique<WriterTurns>(native_path);
    out = std::move(opened);
    return {};
}

EngineStatus Database::Create(const std::string& native_path, std::unique_ptr<Database>& out) {
    // The exclusive creation refuses any file, directory or link already there, also one that
    // another process makes at the same moment.
    int fd = ::open(native_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return status(SQLITE_CANTOPEN,
                      errno == EEXIST ? "a file of that name exists" : sqlite3_errstr(SQLITE_CANTOPEN),
                      native_path);
    }
    ::close(fd);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(engine_name(native_path).c_str(), &db,
                             SQLITE_OPEN_READWRITE | kOpenFlags,
                             nullptr);
    std::unique_ptr<Database> made(new Database(db, native_path));
    EngineStatus result = rc != SQLITE_OK ? made->Failure(rc) : made->Configure(false);
    // Writing the first page gives the file its header, so that it opens as a database.
    if (result.ok()) result = made->Exec("PRAGMA user_version = 0; VACUUM");
    if (!result.ok()) {
        made.reset();
        ::unlink(native_path.c_str());
        return result;
    }
    made->turns_ = std::make_unique<WriterTurns>(native_path);
    out = std::move(made);
    return {};
}

EngineStatus Database::Configure(bool read_only) {
    sqlite3_extended_result_codes(db_, 1);
    // Files that a user picks are outside input: their schema must not reach functions with
    // side effects, nor change the file's structure behind the engine, nor load code.
    int ignored = 0;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, &ignored);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &ignored);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &ignored);
    sqlite3_enable_load_extension(db_, 0);
    SetBusyTimeout(kDefaultBusyTimeout);
    // Reading the schema shows a damaged file now rather than at the first statement.
    EngineStatus checked = Exec("SELECT count(*) FROM sqlite_schema");
    if (!checked.ok() || read_only) return checked;
    // A rollback journal keeps the database one file that can be copied as it is.
    return Exec("PRAGMA journal_mode = DELETE");
}

void Database::SetBusyTimeout(int milliseconds) {
    busy_timeout_ = std::chrono::milliseconds(std::max(milliseconds, 0));
    sqlite3_busy_handler(db_, &Database::Busy, this);
}

// Waits in short steps, so that a lock given back is taken soon after.
int Database::Busy(void* self, int count) {
    auto* database = static_cast<Database*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0 && !database->waiting_for_turn_) database->waiting_since_ = now;
    if (now - database->waiting_since_ >= database->busy_timeout_) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(count < 20 ? 200 : 1000));
    return 1;
}

EngineStatus Database::BeginWrite() {
    waiting_since_ = std::chrono::steady_clock::now();
    waiting_for_turn_ = true;
    const bool turn = turns_ == nullptr || turns_->Take(waiting_since_ + busy_timeout_);
    int rc = turn ? sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_BUSY;
    if (turns_ != nullptr) turns_->Give();
    waiting_for_turn_ = false;
    if (rc == SQLITE_OK) return {};
    return turn ? Failure(rc) : status(SQLITE_BUSY, sqlite3_errstr(SQLITE_BUSY), path_);
}

EngineStatus Database::Prepare(std::string_view sql, Statement& out) {
    auto found = cache_.find(sql);
    if (found != cache_.end() && !found->second.idle.empty()) {
        StatementEntry& entry = found->second;
        Prepared prepared = std::move(entry.idle.back());
        entry.idle.pop_back();
        ++entry.lent;
        entry.last_use = ++uses_;
        out = Statement(&entry, std::move(prepared));
        return {};
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &stmt, &tail);
    if (rc != SQLITE_OK) return Failure(rc);
    const std::string rest(tail == nullptr ? "" : tail, tail == nullptr ? 0 : sql.data() + sql.size() - tail);
    if (stmt == nullptr || !only_one_statement(db_, rest.c_str())) {
        sqlite3_finalize(stmt);
        return Failure(SQLITE_ERROR, stmt == nullptr ? "the command text holds no statement"
                                                     : "the command text holds more than one statement");
    }
    if (found == cache_.end()) {
        TrimCache();
        found = cache_.emplace(std::string(sql), StatementEntry{}).first;
    }
    StatementEntry& entry = found->second;
    ++entry.lent;
    entry.last_use = ++uses_;
    Prepared prepared;
    prepared.stmt = stmt;
    out = Statement(&entry, std::move(prepared));
    return {};
}

void Database::TrimCache() {
    if (cache_.size() < kCacheSize) return;
    auto oldest = cache_.end();
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->second.lent == 0 && (oldest == cache_.end() || it->second.last_use < oldest->second.last_use))
            oldest = it;
    }
    if (oldest == cache_.end()) return;
    for (Prepared& prepared : oldest->second.idle) sqlite3_finalize(prepared.stmt);
    cache_.erase(oldest);
}

EngineStatus Database::Exec(const char* sql) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? EngineStatus{} : Failure(rc);
}

EngineStatus Database::Failure(int rc) const {
    if (db_ == nullptr) return status(rc, sqlite3_errstr(rc), path_);
    const int code = sqlite3_extended_errcode(db_) != 0 ? sqlite3_extended_errcode(db_) : rc;
    const char* message = db_ != nullptr && sqlite3_errcode(db_) != SQLITE_OK ? sqlite3_errmsg(db_)
                                                                                : sqlite3_errstr(rc);
    return status(code, message, path_);
}

EngineStatus Database::Failure(int code, std::string_view message) const { return status(code, message, path_); }

bool Database::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

int64_t Database::Changes() const { return sqlite3_changes64(db_); }

int64_t Database::LastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

}  // namespace ado::detail
