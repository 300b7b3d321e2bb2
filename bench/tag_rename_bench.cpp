// Renaming a tag that 1,000 rows of five tables reference (one tag edit through
// qvCfgObj_select_update: both phases, every row rewritten, the cross references renamed),
// beside the same 1,000 row rewrites through qvCfgCDB_select_update, on a copy of the sample
// with a benchmark AC of five tables. Prints the ratio rename/rewrites after the figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_files.h"
#include "qvcfg.h"
#include "ratio_reporter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTables = 5;
constexpr int kRowsPerTable = 200;

int32_t quiet(const char*, const char*, int32_t) { return 0; }

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "benchmark setup failed: %s\n", what);
    std::exit(1);
}

// A copy of the sample whose installation has the AC bench.ac: five tables BENCH1 .. BENCH5,
// each with a domain, a sequence and one tag column.
std::string make_copy() {
    const fs::path root = work_dir();
    fs::copy(QV_SAMPLES_DIR "/install", root / "install", fs::copy_options::recursive);
    fs::copy(QV_SAMPLES_DIR "/app", root / "app", fs::copy_options::recursive);
    fs::remove(root / "app/qvcmlock.cdb");
    std::ofstream ac(root / "install/ac/bench.ac");
    ac << "task \"BENCH\", \"Benchmark\"\n";
    std::ofstream map(root / "install/ac/ac2ct.map", std::ios::app);
    map << "\nAC \"bench.ac\"\nBEGIN\n\tTASK \"BENCH\"\n\tTITLE \"Benchmark\"\n";
    for (int t = 1; t <= kTables; ++t) {
        ac << "\nct \"BENCH" << t << "\", \"bench" << t << "\", \"Bench " << t << "\"\n"
           << "\tid " << t << "\n\tedit default\n\tdomain \"DOMAIN\", 8\n\tseq \"SEQNUM\", 5\n"
           << "\tfield \"DOMAIN\", \"CHARACTER\", 8, , , , , , \"ur\"\n"
           << "\tfield \"SEQNUM\", \"NUMBER\", 5, , , , , , \"r\"\n"
           << "\tfield \"TAGNAME\", \"TAG\", 32, , \"tagtypes\", , , , \"u\"\n"
           << "\tindex \"BENCHNDX\", \"DOMAIN+SEQNUM\", 0\nend\n";
        map << "\tCT \"BENCH" << t << "\"\n";
    }
    map << "END\n";
    return root.string();
}

struct Fixture {
    std::string root = make_copy();
    QVCFG_SESS* sess = nullptr;
    QVCFG_CDB* object = nullptr;
    std::vector<QVCFG_CDB*> tables;
    QVCFG_TAG* tag = nullptr;
    QVCFG_VALERR* valerr = nullptr;
    std::string name = "BENCH";

    Fixture() {
        qvCfg_set_msgbox_handler(quiet);
        check(qvCfgSess_open((root + "/install").c_str(), (root + "/app").c_str(), &sess) == 0, "session");
        check(qvCfgObj_get_cdb(sess, &object) == 0, "object table");
        check(qvCfgTag_create(&tag) == 0 && qvCfgValErr_create(&valerr) == 0, "records");
        qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_NAME, name.c_str());
        qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_TYPE, "ANALOG");
        qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_DOMAIN, "SHARED");
        check(qvCfgObj_add(object, tag, valerr) == 0, qvCfgValErr_get_valmsg(valerr));
        for (int32_t i = 0; i < qvCfgSess_num_ac(sess); ++i) {
            QVCFG_AC* ac = nullptr;
            qvCfgSess_nth_ac(sess, i, &ac);
            if (std::string(qvCfgAC_get_filename(ac)) != "bench.ac") continue;
            check(qvCfgAC_open_cdbs(ac, 1) == 0, "bench tables");
            for (int32_t t = 0; t < qvCfgAC_num_hdrcdb(ac); ++t) {
                QVCFG_CDB* table = nullptr;
                qvCfgAC_nth_hdrcdb(ac, t, &table);
                tables.push_back(table);
            }
        }
        check(tables.size() == kTables, "five tables");
        for (QVCFG_CDB* table : tables) fill(table);
    }
    ~Fixture() {
        qvCfgTag_destroy(&tag);
        qvCfgValErr_destroy(&valerr);
        qvCfgSess_close(&sess);
    }

    QVCFG_FLD* column(QVCFG_CDB* table) {
        QVCFG_FLD* fld = nullptr;
        qvCfgCDB_find_fld(table, "TAGNAME", &fld);
        return fld;
    }
    void fill(QVCFG_CDB* table) {
        QVCFG_DOMFLD* domain = nullptr;
        QVCFG_SEQFLD* seq = nullptr;
        qvCfgCDB_get_domfld(table, &domain);
        qvCfgCDB_get_seqfld(table, &seq);
        for (int r = 0; r < kRowsPerTable; ++r) {
            qvCfgDom_set_value(domain, "SHARED");
            qvCfgSeq_set_value(seq, 0);
            qvCfgFld_set_value(column(table), name.c_str());
            check(qvCfgCDB_row_insert(table, valerr) == 0, qvCfgValErr_get_valmsg(valerr));
        }
    }

    // One tag edit: the tag gets the other of its two names.
    void rename() {
        const std::string next = name == "BENCH" ? "BENCH2" : "BENCH";
        check(qvCfgObj_select_begin(object) == 0, "selection");
        check(qvCfgObj_select_name(object, name.c_str(), tag) == 0, "the tag");
        qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_NAME, next.c_str());
        check(qvCfgObj_select_update(object, tag, valerr) == 0, "rename");
        qvCfgObj_select_end(object);
        name = next;
    }
    // Every referencing row rewritten once through the row API.
    void rewrite() {
        for (QVCFG_CDB* table : tables) {
            check(qvCfgCDB_select_begin(table) == 0, "selection");
            int rows = 0;
            for (int32_t rc = qvCfgCDB_select_first(table); rc == 0; rc = qvCfgCDB_select_next(table)) {
                qvCfgFld_set_value(column(table), name.c_str());
                check(qvCfgCDB_select_update(table, valerr) == 0, "rewrite");
                ++rows;
            }
            qvCfgCDB_select_end(table);
            check(rows == kRowsPerTable, "every row");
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

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"tag rename / row rewrites", "BM_RenameTagOf1000References",
                             "BM_Rewrite1000RowsThroughTheRowApi"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    delete g_fixture;
    std::error_code ec;
    fs::remove_all(work_dir(), ec);
    return 0;
}
