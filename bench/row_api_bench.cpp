// The row API against the bare engine on the same table: 10,000 qvCfgCDB_row_insert, a
// qvCfgCDB_count over 10,000 rows and a first/next walk over them. The engine side does the
// same file work without the library: one locked and flushed append per row, a seek and
// single skips that count the rows, and a seek and skips that read every column. The table
// is a table of a session on a copy of the sample installation and application, so each
// insert also announces its write in the lock registry and validates its row. Prints the
// ratio API/engine of each pair after the figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "dbase/dbase.h"
#include "qvcfg.h"
#include "engine_points.h"
#include "points_session.h"
#include "ratio_reporter.h"
#include "table/engine_start.h"

namespace {

constexpr int kRows = kPointRows;

namespace fs = std::filesystem;

void BM_ApiInsert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<PointsSession> session;
        session.emplace();
        state.ResumeTiming();
        session->fill();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}

void BM_ApiCount(benchmark::State& state) {
    PointsSession session;
    session.fill();
    for (auto _ : state) {
        session.begin();
        int32_t count = 0;
        if (qvCfgCDB_count(session.points(), &count) != QVCFG_E_GOOD || count != kRows) std::abort();
        qvCfgCDB_select_end(session.points());
    }
}

void BM_ApiWalk(benchmark::State& state) {
    PointsSession session;
    session.fill();
    QVCFG_FLD* descr = nullptr;
    qvCfgCDB_find_fld(session.points(), "DESCR", &descr);
    char text[32];
    for (auto _ : state) {
        session.begin();
        int count = 0;
        for (int32_t rc = qvCfgCDB_select_first(session.points()); rc == QVCFG_E_GOOD;
             rc = qvCfgCDB_select_next(session.points())) {
            qvCfgFld_get_value(descr, text, sizeof text);
            benchmark::DoNotOptimize(text);
            ++count;
        }
        if (count != kRows) std::abort();
        qvCfgCDB_select_end(session.points());
    }
}

// ---- the bare engine ----

const char kGroupKey[] = "SHARED  G       ";

// The same rows, each appended under its own lock and flushed, as an insert writes it.
dbase::Data4* engine_fill(const std::string& dir) {
    dbase::Data4* data = engine_points_create(dir);
    for (int i = 0; i < kRows; ++i) {
        dbase::d4lock_file(data);
        dbase::d4lock_index(data);
        engine_points_append(data, "SHARED", i);
        dbase::d4flush(data);
        dbase::d4unlock(data);
    }
    return data;
}

void BM_EngineInsert(benchmark::State& state) {
    for (auto _ : state) {
        const std::string dir = bench_fresh_dir();
        dbase::d4close(engine_fill(dir));
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
}

// Walks the group's rows from a seek, reading each row's columns when read_columns is set.
template <bool read_columns>
void engine_walk(benchmark::State& state) {
    const std::string dir = bench_fresh_dir();
    dbase::Data4* data = engine_fill(dir);
    dbase::Field4* group = dbase::d4field(data, "GROUP");
    for (auto _ : state) {
        // A selection holds the table's lock from its beginning to its end.
        dbase::d4lock_file(data);
        dbase::d4lock_index(data);
        int count = 0;
        for (int rc = dbase::d4seek(data, kGroupKey); rc == 0 && !dbase::d4eof(data); rc = dbase::d4skip(data, 1)) {
            if (dbase::d4deleted(data) || dbase::f4str(group)[0] != 'G') break;
            if (read_columns)
                for (int j = 1; j <= 5; ++j) benchmark::DoNotOptimize(dbase::f4str(dbase::d4field_j(data, j)));
            ++count;
        }
        if (count != kRows) std::abort();
        dbase::d4unlock(data);
    }
    dbase::d4close(data);
    fs::remove_all(dir);
}

void BM_EngineCount(benchmark::State& state) { engine_walk<false>(state); }
void BM_EngineWalk(benchmark::State& state) { engine_walk<true>(state); }

BENCHMARK(BM_ApiInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ApiCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApiWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    qvCfg_set_msgbox_handler([](const char*, const char*, int32_t) { return int32_t{0}; });
    RatioReporter reporter({{"row API / engine, 10,000 inserts", "BM_ApiInsert", "BM_EngineInsert"},
                            {"row API / engine, count over 10,000 rows", "BM_ApiCount", "BM_EngineCount"},
                            {"row API / engine, first/next walk over 10,000 rows", "BM_ApiWalk", "BM_EngineWalk"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
