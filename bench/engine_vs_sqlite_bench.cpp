// The table engine against SQLite on the same rows and keys: appending 100,000 rows to a table
// with two indexes (one unique), 100,000 random seeks on the unique key, and a full walk in the
// order of the other index. Beside them the cost of the writers' marks (appends and changes of
// an indexed column of every row, with and without them) and the rebuild of three tags after a
// killed writer beside a plain opening. Both work without syncing to disk (SQLite: synchronous off, the
// inserts in one transaction; the engine: under its file lock, flushed at the end). Prints the
// ratio engine/SQLite of each pair after the figures.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "dbase/dbase.h"
#include "bench_files.h"
#include "ratio_reporter.h"

namespace {

// Both sides take their rows from rows() and their seek keys from probes(), each built once per
// process, so the two work on the same data. The append benchmarks make a new table in each pass,
// while the seeks and walks share one filled table per side, made on first use and kept open until
// the process ends. Failed calls and short walks abort the program, so no ratio is printed from
// incomplete work. The update and opening benchmarks concern the engine alone and use tables of
// their own.
constexpr int kRows = 100000;

struct Row {
    std::string code;  // unique key
    std::string name;  // key with repeats
    double qty;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> made = [] {
        std::vector<Row> list;
        // The fixed seed gives the same rows each time the program runs, so the figures of
        // separate runs can be compared.
        std::mt19937 random(42);
        std::vector<int> order(kRows);
        for (int i = 0; i < kRows; ++i) order[static_cast<size_t>(i)] = i;
        // The codes are a permutation of 0 to 99,999: unique, as both unique indexes require, yet
        // appended out of key order.
        std::shuffle(order.begin(), order.end(), random);
        char code[16], name[24];
        for (int i = 0; i < kRows; ++i) {
            std::snprintf(code, sizeof code, "K%08d", order[static_cast<size_t>(i)]);
            // 100,000 rows draw from 20,000 numbers, so a name occurs about five times on average.
            std::snprintf(name, sizeof name, "NAME%06u", static_cast<unsigned>(random() % 20000));
            list.push_back({code, name, (random() % 100000) / 100.0});
        }
        return list;
    }();
    return made;
}

// The probes are codes taken from rows(), so each one is stored and the seek benchmarks can treat
// a miss as a failure.
const std::vector<std::string>& probes() {
    static const std::vector<std::string> made =
        random_picks(kRows, kRows, [](int i) { return rows()[static_cast<size_t>(i)].code; });
    return made;
}

// ---- the engine ----

struct Engine {
    dbase::Code4 code;
    dbase::Data4* data = nullptr;
    // marks: the writers' marks that make a killed writer harmless (off: the engine without them).
    explicit Engine(bool marks = true) {
        dbase::code4init(&code);
        // append_all creates bench.cdb again in each pass, so d4create has to be able to replace
        // an existing file.
        code.safety = false;
        code.default_unique = dbase::e4unique;
        code.write_marks = marks;
    }
    // The table is not closed here by name: append_all, change_names and open_three_tags call
    // d4close before their Engine goes.
    ~Engine() { dbase::code4init_undo(&code); }
    // Makes the table under work_dir() and leaves it open in data. The third tag, on QTY, is asked
    // for only by open_three_tags; the others keep two indexes, as the SQLite table has.
    void create(const char* name = "bench", bool third_tag = false) {
        static const dbase::Field4Info fields[] = {
            {"CODE", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"QTY", 'N', 10, 2}, {nullptr, 0, 0, 0}};
        static const dbase::Tag4Info tags[] = {{"CODE", "CODE", nullptr, dbase::e4unique, 0},
                                               {"NAME", "NAME", nullptr, 0, 0},
                                               {"QTY", "QTY", nullptr, 0, 0},
                                               {nullptr, nullptr, nullptr, 0, 0}};
        // Picks CODE, NAME and the closing null entry by position, leaving out QTY at 2. A tag
        // added to the list above shifts these positions.
        static const dbase::Tag4Info two_tags[] = {tags[0], tags[1], tags[3]};
        data = dbase::d4create(&code, (work_dir() + "/" + name + ".cdb").c_str(), fields, third_tag ? tags : two_tags);
        if (data == nullptr) std::abort();
    }
    void fill() {
        // One lock spans all the appends, the counterpart of the single transaction in
        // Sqlite::fill.
        dbase::d4lock_file(data);
        dbase::Field4* code_field = dbase::d4field(data, "CODE");
        dbase::Field4* name_field = dbase::d4field(data, "NAME");
        dbase::Field4* qty_field = dbase::d4field(data, "QTY");
        for (const Row& row : rows()) {
            // Each record is started, its fields assigned, and only then appended; the field
            // handles found above serve for every row.
            dbase::d4append_start(data);
            dbase::f4assign(code_field, row.code.c_str());
            dbase::f4assign(name_field, row.name.c_str());
            dbase::f4assign_double(qty_field, row.qty);
            if (dbase::d4append(data) != 0) std::abort();
        }
        dbase::d4unlock(data);
    }
};

// Creating, filling and closing all fall within the timing, so work put off until d4close is
// counted. BM_SqliteAppend likewise times its connection from opening to closing.
void append_all(benchmark::State& state, bool marks) {
    for (auto _ : state) {
        Engine engine(marks);
        engine.create();
        engine.fill();
        dbase::d4close(engine.data);
    }
}
void BM_EngineAppend(benchmark::State& state) { append_all(state, true); }
void BM_EngineAppendNoMarks(benchmark::State& state) { append_all(state, false); }

// Changes the indexed NAME of every row: under the file lock held through the run (as a block
// write of the server does), or each row a write of its own that settles at once.
void change_names(benchmark::State& state, bool marks, bool each_alone) {
    Engine engine(marks);
    engine.create(each_alone ? "update_each" : "update_run");
    engine.fill();
    dbase::Data4* data = engine.data;
    dbase::Field4* name = dbase::d4field(data, "NAME");
    char text[24];
    int round = 0;
    for (auto _ : state) {
        ++round;
        if (!each_alone) dbase::d4lock_file(data);
        // Record numbers start at 1, so the last one equals kRows.
        for (int32_t record = 1; record <= kRows; ++record) {
            if (dbase::d4go(data, record) != 0) std::abort();
            // The factor scatters neighbouring records over the key range: in round 1, record 3
            // gives 23757 % 20000 = 3757 and the text "NEW00375701". The largest product,
            // 791,900,000, still fits an int32_t. The round's two digits make the key differ from
            // that of the pass before; without them a second pass would assign the names already
            // there.
            std::snprintf(text, sizeof text, "NEW%06d%02d", (record * 7919) % 20000, round % 100);
            dbase::f4assign(name, text);
            if (dbase::d4write(data, record) != 0) std::abort();
        }
        if (!each_alone) dbase::d4unlock(data);
    }
    dbase::d4close(data);
}
void BM_EngineUpdateRun(benchmark::State& state) { change_names(state, true, false); }
void BM_EngineUpdateRunNoMarks(benchmark::State& state) { change_names(state, false, false); }
void BM_EngineUpdateEach(benchmark::State& state) { change_names(state, true, true); }
void BM_EngineUpdateEachNoMarks(benchmark::State& state) { change_names(state, false, true); }

// A table of three tags opened and closed, and the same after a writer died (its mark left
// beside the index): that opening rebuilds the three tags from the 100,000 records.
void open_three_tags(benchmark::State& state, bool after_kill) {
    const std::string path = work_dir() + "/three.cdb";
    {
        // The block ends the maker and its table before the engine under test opens the same
        // files.
        Engine maker;
        maker.create("three", true);
        maker.fill();
        dbase::d4close(maker.data);
    }
    Engine engine;
    engine.code.reports_off = true;
    for (auto _ : state) {
        if (after_kill) {
            // The mark is laid again before every opening, outside the timing, so that each pass
            // measures a rebuild.
            state.PauseTiming();
            std::FILE* mark = std::fopen((work_dir() + "/three.mdx.writing").c_str(), "w");
            if (mark == nullptr) std::abort();
            std::fclose(mark);
            state.ResumeTiming();
        }
        dbase::Data4* data = dbase::d4open(&engine.code, path.c_str());
        // A rebuilding open still returns a table and reports itself through error_code. Without
        // r4rebuilt the pass would have timed a plain opening, so it aborts.
        if (data == nullptr || (after_kill && engine.code.error_code != dbase::r4rebuilt)) std::abort();
        // Cleared so that the check in the next pass cannot succeed on the r4rebuilt of this one.
        engine.code.error_code = 0;
        dbase::d4close(data);
    }
}
void BM_EngineOpen(benchmark::State& state) { open_three_tags(state, false); }
void BM_EngineRebuildAtOpen(benchmark::State& state) { open_three_tags(state, true); }

// The library may call a benchmark function several times while it settles the iteration count;
// the static pointer keeps the table from being filled again. Callers fetch it before their loop,
// so the filling is not timed.
Engine& filled_engine() {
    static Engine* engine = [] {
        auto* made = new Engine;
        made->create();
        made->fill();
        return made;
    }();
    return *engine;
}

void BM_EngineSeek(benchmark::State& state) {
    dbase::Data4* data = filled_engine().data;
    // The selected tag belongs to the shared table: BM_EngineWalk selects NAME on it, so each
    // benchmark must choose its own order first.
    dbase::d4tag_select(data, dbase::d4tag(data, "CODE"));
    dbase::Field4* name = dbase::d4field(data, "NAME");
    dbase::d4lock_file(data);
    // One iteration is all 100,000 probes, so the reported time is for the whole set and not for
    // one seek.
    for (auto _ : state)
        for (const std::string& probe : probes()) {
            if (dbase::d4seek(data, probe.c_str()) != 0) std::abort();
            benchmark::DoNotOptimize(dbase::f4ptr(name));
        }
    dbase::d4unlock(data);
}

void BM_EngineWalk(benchmark::State& state) {
    dbase::Data4* data = filled_engine().data;
    dbase::d4tag_select(data, dbase::d4tag(data, "NAME"));
    dbase::Field4* code = dbase::d4field(data, "CODE");
    dbase::d4lock_file(data);
    for (auto _ : state) {
        int count = 0;
        // Starts at the first key of the selected tag and steps one record at a time until a call
        // returns nonzero.
        for (int rc = dbase::d4top(data); rc == 0; rc = dbase::d4skip(data, 1)) {
            benchmark::DoNotOptimize(dbase::f4ptr(code));
            ++count;
        }
        // An error ends the loop above just as the end of the table does; the count tells a full
        // walk from a broken one.
        if (count != kRows) std::abort();
    }
    dbase::d4unlock(data);
}

// ---- SQLite ----

struct Sqlite {
    sqlite3* db = nullptr;
    explicit Sqlite(bool fresh) {
        std::string path = work_dir() + "/bench.sqlite";
        // Must come before the open: fill() creates t unconditionally and would abort on a file
        // that already has it. Removing a file that does not exist is no error.
        if (fresh) std::filesystem::remove(path);
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
        exec("PRAGMA synchronous=OFF");
    }
    ~Sqlite() { sqlite3_close(db); }
    void exec(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
    void fill() {
        exec("CREATE TABLE t(code TEXT, name TEXT, qty REAL)");
        // Both indexes exist before the first row, so every insert maintains them, as the engine's
        // appends do with their tags.
        exec("CREATE UNIQUE INDEX t_code ON t(code)");
        exec("CREATE INDEX t_name ON t(name)");
        exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?, ?, ?)", -1, &insert, nullptr);
        for (const Row& row : rows()) {
            // SQLITE_STATIC makes SQLite use the text without copying it, which holds because the
            // strings in rows() live until the process ends.
            sqlite3_bind_text(insert, 1, row.code.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, row.name.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 3, row.qty);
            if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(insert);
        }
        // sqlite3_close refuses a connection that still has statements, so this one has to be
        // finalized before the destructor runs.
        sqlite3_finalize(insert);
        exec("COMMIT");
    }
};

void BM_SqliteAppend(benchmark::State& state) {
    for (auto _ : state) {
        Sqlite sqlite(true);
        sqlite.fill();
    }
}

// Made once and never deleted, for the same reasons as filled_engine().
Sqlite& filled_sqlite() {
    static Sqlite* sqlite = [] {
        auto* made = new Sqlite(true);
        made->fill();
        return made;
    }();
    return *sqlite;
}

void BM_SqliteSeek(benchmark::State& state) {
    Sqlite& sqlite = filled_sqlite();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(sqlite.db, "SELECT name FROM t WHERE code = ?", -1, &select, nullptr);
    // One transaction around all passes spares SQLite taking and releasing its read lock for each
    // seek, as the file lock does in BM_EngineSeek.
    sqlite.exec("BEGIN");
    for (auto _ : state)
        for (const std::string& probe : probes()) {
            sqlite3_bind_text(select, 1, probe.c_str(), -1, SQLITE_STATIC);
            // The code is unique, so a single step gives the only row; the reset below ends the
            // query without stepping on to SQLITE_DONE.
            if (sqlite3_step(select) != SQLITE_ROW) std::abort();
            benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
            sqlite3_reset(select);
        }
    sqlite.exec("COMMIT");
    sqlite3_finalize(select);
}

void BM_SqliteWalk(benchmark::State& state) {
    Sqlite& sqlite = filled_sqlite();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(sqlite.db, "SELECT code FROM t ORDER BY name", -1, &select, nullptr);
    sqlite.exec("BEGIN");
    for (auto _ : state) {
        int count = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
            ++count;
        }
        // Rewinds the statement so that the next pass runs the query from the first row.
        sqlite3_reset(select);
        if (count != kRows) std::abort();
    }
    sqlite.exec("COMMIT");
    sqlite3_finalize(select);
}

// Benchmarks run in the order registered here. The appends replace bench.cdb and bench.sqlite, the
// files that filled_engine() and filled_sqlite() later keep open, so they must stay ahead of the
// seeks and walks.
BENCHMARK(BM_EngineAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineAppendNoMarks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineUpdateRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineUpdateRunNoMarks)->Unit(benchmark::kMillisecond)->Iterations(3);
// A single pass already makes 100,000 separate writes.
BENCHMARK(BM_EngineUpdateEach)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineUpdateEachNoMarks)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineRebuildAtOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteAppend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineSeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteSeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteWalk)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so that the ratios can be printed at the end.

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Each pair gives the dividend first and then the divisor, by function name, as its label
    // reads. BM_EngineAppend serves in two pairs.
    RatioReporter reporter({{"ratio engine/SQLite, append", "BM_EngineAppend", "BM_SqliteAppend"},
                            {"ratio marks/none, append", "BM_EngineAppend", "BM_EngineAppendNoMarks"},
                            {"ratio marks/none, indexed update of every row in one run", "BM_EngineUpdateRun",
                             "BM_EngineUpdateRunNoMarks"},
                            {"ratio marks/none, indexed update of every row, each alone", "BM_EngineUpdateEach",
                             "BM_EngineUpdateEachNoMarks"},
                            {"ratio rebuild at opening/opening, three tags", "BM_EngineRebuildAtOpen", "BM_EngineOpen"},
                            {"ratio engine/SQLite, seek", "BM_EngineSeek", "BM_SqliteSeek"},
                            {"ratio engine/SQLite, walk", "BM_EngineWalk", "BM_SqliteWalk"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Comes after the last benchmark, since the shared tables lie in this directory. They may
    // still be open here; POSIX systems allow an open file to be removed.
    std::filesystem::remove_all(work_dir());
    return 0;
}
