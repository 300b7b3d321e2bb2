// The tag sheet binding a tag that 10,000 rows of five tables reference (SetTagObject: the tag's
// lookup, then the cross-reference scan that lists each reference of another task with its
// column and table) beside a bare walk of the same cross-reference selection through the
// library, reading the attributes the scan reads. Prints the ratio binding/walk.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_files.h"
#include "qvcfg.h"
#include "ratio_reporter.h"
#include "server/CTagEditor.h"
#include "sheet/CTagSheet.h"
#include "tag_references_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPerTable = 2000;
constexpr size_t kReferences = static_cast<size_t>(kReferenceTables) * kPerTable;

struct Fixture {
    Fixture() {
        // The rows are written, and the fixture's session closed, before the editor opens its own.
        { TagReferences written(work_dir(), kPerTable); }
        editor = com::make<tageditor::CTagEditor>();
        bench_check(editor->OpenSession(install(), app()) == 0, "session");
        sheet = std::make_unique<tageditor::CTagSheet>("Tag Editor", 0, 0);
    }
    ~Fixture() {
        sheet.reset();
        editor->CloseSession();
    }
    static std::string install() { return work_dir() + "/install"; }
    static std::string app() { return work_dir() + "/app"; }

    void bind() {
        sheet->SetTagObject(*editor, install(), app(), "BENCH");
        bench_check(sheet->referring_tables().size() == kReferences, "every reference listed");
    }

    void walk() {
        QVCFG_CDB* xref = nullptr;
        QVCFG_XREF* row = nullptr;
        qvCfgXREF_get_cdb(editor->session(), &xref);
        qvCfgXREF_select_begin(xref);
        qvCfgXREF_create(&row);
        size_t rows = 0;
        const char* value = nullptr;
        for (int32_t rc = qvCfgXREF_select_name(xref, "BENCH", row); rc == 0; rc = qvCfgXREF_select_next(xref, row)) {
            qvCfgXREF_get_attrvalp(row, QVCFGXREF_ATTR_NAME, &value);
            if (std::strcmp(value, "BENCH") != 0) break;
            for (int32_t attribute : {QVCFGXREF_ATTR_DOMAIN, QVCFGXREF_ATTR_DIMEN, QVCFGXREF_ATTR_TASK,
                                      QVCFGXREF_ATTR_COLUMN, QVCFGXREF_ATTR_CTNAME}) {
                qvCfgXREF_get_attrvalp(row, attribute, &value);
                benchmark::DoNotOptimize(value);
            }
            ++rows;
        }
        qvCfgXREF_select_end(xref);
        qvCfgXREF_destroy(&row);
        bench_check(rows == kReferences, "every reference walked");
    }

    com::Ptr<tageditor::CTagEditor> editor;
    std::unique_ptr<tageditor::CTagSheet> sheet;
};

// Made at the first benchmark and closed before the scratch directory goes.
Fixture* g_fixture = nullptr;

Fixture& fixture() {
    if (g_fixture == nullptr) g_fixture = new Fixture;
    return *g_fixture;
}

void BM_SetTagObjectOf10000References(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.bind();
}
BENCHMARK(BM_SetTagObjectOf10000References)->Unit(benchmark::kMillisecond);

void BM_Walk10000ReferencesThroughTheLibrary(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.walk();
}
BENCHMARK(BM_Walk10000ReferencesThroughTheLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"SetTagObject / bare walk", "BM_SetTagObjectOf10000References",
                             "BM_Walk10000ReferencesThroughTheLibrary"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    delete g_fixture;
    std::error_code ec;
    fs::remove_all(work_dir(), ec);
    return 0;
}
