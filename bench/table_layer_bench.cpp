// The table layer against the bare engine on the same table: opening a new table and appending
// 10,000 rows under one table lock, and walking a selection of 10,000 rows. The engine side
// does the same file work without the layer (one data file, the same two tags, the same
// columns). Prints the ratio layer/engine of each pair after the figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/acdef.h"
#include "dbase/dbase.h"
#include "table/engine_start.h"
#include "model/model_build.h"
#include "engine_points.h"
#include "ratio_reporter.h"
#include "table/table_layer.h"

namespace {

constexpr int kRows = 10000;

// The points table: domain, one select field, a key-only NAME, two data columns and ROWID.
struct PointsTable {
    // Made before the table, which is built inside it, and released only in the destructor.
    QVCFG_ACDEF* def = acdef_new("bench.ac");
    QVCFG_CDB* table = nullptr;
    PointsTable() {
        ModelFault fault;
        table = cdb_new(def);
        bool rowid_omitted = false;
        FieldItems items;
        items.type = ct_char;
        if (cdb_begin(table, "points", "points", "Points", &fault) != 0 ||
            cdb_set_domain(table, "DOMAIN", 8, &fault) != 0 ||
            !cdb_add_select(table, "GROUP", 8, 0, nullptr, &fault))
            std::abort();
        // GROUP is entered a second time, now as a column of the same width 8 as its select value,
        // which is why fill() sets both. The type set above stays char for all three; only name
        // and width change.
        for (auto [name, width] : {std::pair{"GROUP", 8}, {"NAME", 12}, {"DESCR", 30}}) {
            items.name = name;
            items.width = width;
            if (!cdb_add_field(table, items, nullptr, &fault)) std::abort();
        }
        // The key joins the columns at their full widths, 8 + 8 + 12 = 28 characters, so the rows
        // of a group lie together, ordered by NAME.
        if (!cdb_add_index(table, "MAIN", "DOMAIN+GROUP+NAME", 0, &fault) ||
            cdb_end(table, &rowid_omitted, &fault) != 0)
            std::abort();
    }
    ~PointsTable() {
        // acdef_free releases what the definition holds, and std::free then gives back its own
        // block, so the order matters.
        acdef_free(def);
        std::free(def);
    }
    // The name must be a field of the table, as the result of the search is used unchecked. The
    // value is cut to the field's width, and one more byte takes the terminator: GROUP holds at
    // most 8 characters in 9 bytes.
    void set(const char* name, const char* value) {
        QVCFG_FLD* fld = cdb_find_field(table, name);
        std::snprintf(fld->value, size_t(fld->width) + 1, "%s", value);
    }
    void fill() {
        // One lock spans all the appends and one flush ends them, as in engine_fill, so neither
        // side pays for locking per row.
        cdb_lock_table(table);
        char name[16];
        for (int i = 0; i < kRows; ++i) {
            // Six digits with leading zeros make the key order equal the insertion order: N000009
            // comes before N000010.
            std::snprintf(name, sizeof name, "N%06d", i);
            std::snprintf(table->domain_field->value, 9, "SYS");
            std::snprintf(table->first_select->value, 9, "G");
            set("GROUP", "G");
            set("NAME", name);
            set("DESCR", "a point of the bench");
            set("ROWID", "");
            if (cdb_append_row(table) != 0) std::abort();
        }
        cdb_flush_unlock(table);
    }
};

void BM_TableOpenAppend(benchmark::State& state) {
    for (auto _ : state) {
        const std::string dir = bench_fresh_dir();
        // The definition is built and released inside the timed part, so its cost is in this
        // figure along with the opening and the appends.
        PointsTable points;
        if (cdb_open(dir.c_str(), points.table, 1) != 0) std::abort();
        points.fill();
        cdb_close(points.table);
        // Removing the files is kept out of the time, as on the engine side.
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}

void BM_TableSelectionWalk(benchmark::State& state) {
    const std::string dir = bench_fresh_dir();
    PointsTable points;
    if (cdb_open(dir.c_str(), points.table, 1) != 0) std::abort();
    points.fill();
    QVCFG_CDB* table = points.table;
    // Taken once around all iterations, so the figure holds only the seek and the steps, not the
    // locking.
    cdb_lock_table(table);
    for (auto _ : state) {
        std::snprintf(table->domain_field->value, 9, "SYS");
        std::snprintf(table->first_select->value, 9, "G");
        table->first_select->next->truncation = 1;  // every NAME of the group
        int count = 0;
        // The seek lands on the first row and is counted with it, so a full walk is one seek,
        // 9,999 successful steps and a last one whose nonzero result ends the loop.
        for (int rc = cdb_seek_selection(table, 0); rc == 0; rc = cdb_next(table)) ++count;
        if (count != kRows) std::abort();
    }
    cdb_unlock_table(table);
    cdb_close(table);
    std::filesystem::remove_all(dir);
}

// ---- the bare engine ----


dbase::Data4* engine_fill(const std::string& dir) {
    // Creates the table in dir, fills it under one lock and returns it open and unlocked; the
    // caller must close it.
    dbase::Data4* data = engine_points_create(dir);
    dbase::d4lock_file(data);
    dbase::d4lock_index(data);
    for (int i = 0; i < kRows; ++i) {
        engine_points_append(data, "SYS", i);
    }
    dbase::d4flush(data);
    dbase::d4unlock(data);
    return data;
}

void BM_EngineOpenAppend(benchmark::State& state) {
    for (auto _ : state) {
        const std::string dir = bench_fresh_dir();
        dbase::d4close(engine_fill(dir));
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}

void BM_EngineSelectionWalk(benchmark::State& state) {
    const std::string dir = bench_fresh_dir();
    dbase::Data4* data = engine_fill(dir);
    dbase::Field4* group = dbase::d4field(data, "GROUP");
    dbase::d4lock_file(data);
    for (auto _ : state) {
        int count = 0;
        // The seek key is the first 16 of the key's characters, SYS and G each padded with blanks
        // to 8, so it finds the group's first row whatever its NAME. The padding must keep to the
        // column widths or the G would stand in the wrong place.
        for (int rc = dbase::d4seek(data, "SYS     G       "); rc == 0 && !dbase::d4eof(data);
             rc = dbase::d4skip(data, 1)) {
            // The index order puts the group's rows together, so the first row of another group
            // ends the walk. A deleted row ends it too, and the count below would then abort the
            // run.
            if (dbase::d4deleted(data) || std::string(dbase::f4str(group), 1) != "G") break;
            // DoNotOptimize keeps the compiler from dropping a read whose result is not used.
            benchmark::DoNotOptimize(dbase::f4str(dbase::d4field_j(data, 4)));
            ++count;
        }
        if (count != kRows) std::abort();
    }
    dbase::d4unlock(data);
    dbase::d4close(data);
    std::filesystem::remove_all(dir);
}

// Both of a pair share one unit, since the reporter divides the times as given in each benchmark's
// unit.
BENCHMARK(BM_TableOpenAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOpenAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableSelectionWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSelectionWalk)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so that the ratios can be printed at the end.

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Each entry names its label, numerator and denominator, so 2.00 means the layer takes twice
    // the engine's time. The names must match the registered functions; if a filter leaves out one
    // of a pair, its ratio is not printed.
    RatioReporter reporter(
        {{"table layer / engine, open + 10,000 appends", "BM_TableOpenAppend", "BM_EngineOpenAppend"},
         {"table layer / engine, selection walk over 10,000 rows", "BM_TableSelectionWalk",
          "BM_EngineSelectionWalk"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
