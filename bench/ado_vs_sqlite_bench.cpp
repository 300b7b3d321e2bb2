// The database layer beside SQLite's own prepared statements on the same table (six text
// columns, a unique NOCASE ID): 10,000 appends in one transaction, 10,000 look-ups by ID and a
// walk over 10,000 rows reading six fields. Prints the ratio layer/SQLite of each pair.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ado/command.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "bench_files.h"
#include "ratio_reporter.h"

namespace {

// One pass of a benchmark loop covers this many rows or look-ups, so a time of 10 ms per iteration
// means 1 microsecond for each.
constexpr int kRows = 10000;
// The order is that of kSchema and of the INSERT in append_all. The SQLite side addresses a column
// by its index here and the layer by its name, so the three lists must change together.
const char* const kColumns[] = {"ID", "Name", "Kind", "Place", "Owner", "Note"};
constexpr char kSchema[] =
    "CREATE TABLE T (ID TEXT COLLATE NOCASE UNIQUE, Name TEXT COLLATE NOCASE, Kind TEXT COLLATE NOCASE, "
    "Place TEXT COLLATE NOCASE, Owner TEXT COLLATE NOCASE, Note TEXT COLLATE NOCASE)";

using Row = std::vector<std::string>;

// Built at the first call and kept to the end of the program, so both sides write the same data
// and pointers into the strings stay valid.
const std::vector<Row>& rows() {
    static const std::vector<Row> made = [] {
        std::vector<Row> list;
        char text[64];
        for (int i = 0; i < kRows; ++i) {
            Row row;
            // The unsigned product wraps at 32 bits, which scatters the IDs of neighbouring rows
            // over the unique index: row 1 begins {9E3779B1 and row 2 {3C6EF362. The row number in
            // the last group alone keeps every ID distinct. The text has 38 characters and fits
            // the buffer.
            std::snprintf(text, sizeof text, "{%08X-0000-4000-8000-%012d}", static_cast<unsigned>(i * 2654435761u), i);
            row.push_back(text);
            for (int c = 1; c < 6; ++c) {
                std::snprintf(text, sizeof text, "%s value %d of row %d", kColumns[c], c, i);
                row.push_back(text);
            }
            list.push_back(std::move(row));
        }
        return list;
    }();
    return made;
}

// The picks are drawn with replacement, so an ID can come up more than once and another not at
// all. Both look-up benchmarks go through the same list in the same order.
const std::vector<std::string>& probes() {
    static const std::vector<std::string> made =
        random_picks(kRows, kRows, [](int i) { return rows()[static_cast<size_t>(i)][0]; });
    return made;
}

// Takes the results of sqlite3_exec and of sqlite3_step alike, hence three good codes. Anything
// else ends the program, since a ratio from a failed step would mean nothing.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

// Every row, in one transaction, through one prepared statement.
void append_all(sqlite3* db) {
    // Without the surrounding transaction each INSERT would commit by itself, and the commits
    // would outweigh the work being compared.
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO T (ID, Name, Kind, Place, Owner, Note) VALUES (?, ?, ?, ?, ?, ?)", -1,
                             &insert, nullptr), db);
    for (const Row& row : rows()) {
        // Parameters count from 1 and columns from 0. SQLITE_STATIC makes SQLite keep the pointer
        // instead of copying, which holds because rows() outlives the statement.
        for (int c = 0; c < 6; ++c) sqlite3_bind_text(insert, c + 1, row[c].data(), static_cast<int>(row[c].size()), SQLITE_STATIC);
        check(sqlite3_step(insert), db);
        // A statement that has been stepped refuses new bindings until it is reset.
        sqlite3_reset(insert);
    }
    // Must come before the connection is closed: sqlite3_close refuses while a statement is still
    // open.
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

// A new file with the table and, when filled, every row.
std::string fresh_database(const char* name, bool filled) {
    const std::string path = work_dir() + "/" + name;
    // The append benchmarks use the same name in every iteration; with the old file in place
    // CREATE TABLE would fail and check would abort. A file that does not exist is no error here.
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db);
    check(sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr), db);
    if (filled) append_all(db);
    sqlite3_close(db);
    return path;
}

// Written once and then only read by the look-ups and walks of both sides, which call this before
// their timed loops.
const std::string& filled_database() {
    static const std::string path = fresh_database("filled.mdb", true);
    return path;
}

// ---- SQLite's own prepared statements ----

void BM_SqliteAppend(benchmark::State& state) {
    for (auto _ : state) {
        // Creating the empty file is left out of the time; opening it, the transaction and closing
        // it count, as in BM_LayerAppend.
        state.PauseTiming();
        const std::string path = fresh_database("append.mdb", false);
        state.ResumeTiming();
        sqlite3* db = nullptr;
        check(sqlite3_open(path.c_str(), &db), db);
        append_all(db);
        sqlite3_close(db);
    }
}

void BM_SqliteLookup(benchmark::State& state) {
    sqlite3* db = nullptr;
    check(sqlite3_open(filled_database().c_str(), &db), db);
    sqlite3_stmt* select = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT * FROM T WHERE ID = ?", -1, &select, nullptr), db);
    for (auto _ : state) {
        for (const std::string& id : probes()) {
            sqlite3_bind_text(select, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
            check(sqlite3_step(select), db);
            // Result columns count from 0, so 1 is Name, the field the layer's look-up reads too.
            // The text has to be used before the reset, which ends its validity.
            benchmark::DoNotOptimize(sqlite3_column_text(select, 1));
            sqlite3_reset(select);
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

void BM_SqliteWalk(benchmark::State& state) {
    sqlite3* db = nullptr;
    check(sqlite3_open(filled_database().c_str(), &db), db);
    sqlite3_stmt* select = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT * FROM T", -1, &select, nullptr), db);
    for (auto _ : state) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 0; c < 6; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(select, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(select, c));
            }
        }
        // Puts the finished statement back to its start, so that the next iteration walks all rows
        // again.
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

// ---- The layer ----

void BM_LayerAppend(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = fresh_database("append.mdb", false);
        state.ResumeTiming();
        ado::Connection db;
        db.Open(path);
        db.BeginTrans();
        ado::Recordset rs;
        rs.OpenTable("T", db, ado::adOpenKeyset, ado::adLockOptimistic);
        for (const Row& row : rows()) {
            rs.AddNew();
            // Each field is found by its name for every row, so that search is part of the layer's
            // figure.
            for (int c = 0; c < 6; ++c) rs.Fields().Item(kColumns[c]).SetValue(row[c]);
            rs.Update();
        }
        rs.Close();
        db.CommitTrans();
        db.Close();
    }
}

void BM_LayerLookup(benchmark::State& state) {
    ado::Connection db;
    db.Open(filled_database());
    ado::Command command(db, "SELECT * FROM T WHERE ID = ?");
    // Makes the one parameter for the question mark; the loop replaces its value at index 0 and
    // keeps the same command.
    command.Append(com::Variant());
    for (auto _ : state) {
        for (const std::string& id : probes()) {
            command.Parameters()[0] = com::Variant(id);
            ado::Recordset rs = command.Execute();
            benchmark::DoNotOptimize(rs.Fields().Item("Name").Value());
        }
    }
}

void BM_LayerWalk(benchmark::State& state) {
    ado::Connection db;
    db.Open(filled_database());
    for (auto _ : state) {
        ado::Recordset rs;
        // Opened anew for each walk, so the layer's time includes opening the recordset.
        rs.Open("SELECT * FROM T", db, ado::adOpenForwardOnly, ado::adLockReadOnly);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            for (const char* name : kColumns) benchmark::DoNotOptimize(rs.Fields().Item(name).Value());
        }
    }
}

BENCHMARK(BM_SqliteAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Each entry has a label, then the layer's benchmark, then SQLite's. The names are plain text
    // and must match the registered functions, so a renamed benchmark has to be changed here as
    // well.
    RatioReporter reporter({{"ratio layer/SQLite, 10,000 appends in one transaction", "BM_LayerAppend", "BM_SqliteAppend"},
                            {"ratio layer/SQLite, 10,000 look-ups by ID", "BM_LayerLookup", "BM_SqliteLookup"},
                            {"ratio layer/SQLite, walk over 10,000 rows reading six fields", "BM_LayerWalk", "BM_SqliteWalk"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // With an error code the removal does not throw, so a leftover scratch directory does not turn
    // a finished run into a failure.
    std::error_code ec;
    std::filesystem::remove_all(work_dir(), ec);
    return 0;
}
