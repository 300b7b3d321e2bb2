// Renaming a tag that 1,000 rows of five tables reference (one tag edit through
// qvCfgObj_select_update: both phases, every row rewritten, the cross references renamed),
// beside the same 1,000 row rewrites through qvCfgCDB_select_update, on a copy of the sample
// with a benchmark AC of five tables; and what a rename adds to survive its process's death: its
// record written at each of its three phases and removed at its end, as the rename does it.
// Prints the ratios rename/rewrites and records/rename after the figures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_files.h"
#include "qvcfg.h"
#include "ratio_reporter.h"
#include "tag_references_fixture.h"
#include "tags/tgedit_intent.h"

namespace {

namespace fs = std::filesystem;

struct Fixture : TagReferences {
    Fixture() : TagReferences(work_dir()) {}

    // One tag edit: the tag gets the other of its two names.
    void rename() {
        const std::string next = name == "BENCH" ? "BENCH2" : "BENCH";
        bench_check(qvCfgObj_select_begin(object) == 0, "selection");
        bench_check(qvCfgObj_select_name(object, name.c_str(), tag) == 0, "the tag");
        qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_NAME, next.c_str());
        bench_check(qvCfgObj_select_update(object, tag, valerr) == 0, "rename");
        qvCfgObj_select_end(object);
        name = next;
    }
    // Every referencing row rewritten once through the row API.
    void rewrite() {
        for (QVCFG_CDB* table : tables) {
            bench_check(qvCfgCDB_select_begin(table) == 0, "selection");
            int rows = 0;
            for (int32_t rc = qvCfgCDB_select_first(table); rc == 0; rc = qvCfgCDB_select_next(table)) {
                qvCfgFld_set_value(column(table), name.c_str());
                bench_check(qvCfgCDB_select_update(table, valerr) == 0, "rewrite");
                ++rows;
            }
            qvCfgCDB_select_end(table);
            bench_check(rows == kReferencesPerTable, "every row");
        }
    }
};

// Made at the first benchmark and closed before the scratch directory goes.
Fixture* g_fixture = nullptr;

Fixture& fixture() {
    if (g_fixture == nullptr) g_fixture = new Fixture;
    return *g_fixture;
}

void BM_RenameTagOf1000References(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.rename();
}
BENCHMARK(BM_RenameTagOf1000References)->Unit(benchmark::kMillisecond);

void BM_Rewrite1000RowsThroughTheRowApi(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.rewrite();
}
BENCHMARK(BM_Rewrite1000RowsThroughTheRowApi)->Unit(benchmark::kMillisecond);

void BM_TheRecordsOfOneRename(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string app = f.root + "/app";
    for (auto _ : state) {
        for (TgeditPhase phase : {TgeditPhase::update, TgeditPhase::xrefs, TgeditPhase::tags})
            bench_check(tgedit_intent_write(app.c_str(), {"BENCH", "BENCH2", phase}), "record");
        tgedit_intent_remove(app.c_str());
    }
}
BENCHMARK(BM_TheRecordsOfOneRename)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"tag rename / row rewrites", "BM_RenameTagOf1000References",
                             "BM_Rewrite1000RowsThroughTheRowApi"},
                            {"rename records / tag rename", "BM_TheRecordsOfOneRename",
                             "BM_RenameTagOf1000References"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    delete g_fixture;
    std::error_code ec;
    fs::remove_all(work_dir(), ec);
    return 0;
}
