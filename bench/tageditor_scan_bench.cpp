// A tag that 10,000 rows of five tables reference: the tag sheet binding it (SetTagObject: the
// tag's lookup, then the cross-reference scan that lists each reference of another task with its
// column and table) beside a bare walk of the same cross-reference selection through the
// library reading the attributes the scan reads; and the X-Ref page filling its grid (a row of
// every field's text for each reference) beside a walk reading those texts. Prints both ratios.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench_files.h"
#include "forms/flex_grid.h"
#include "pages/xref_page.h"
#include "qvcfg.h"
#include "server/CTagEditor.h"
#include "shared_fixture.h"
#include "sheet/CTagSheet.h"
#include "tag_references_fixture.h"

namespace {

constexpr int kPerTable = 2000;
constexpr size_t kReferences = static_cast<size_t>(kReferenceTables) * kPerTable;

struct Fixture {
    Fixture() {
        // The rows are written, and the fixture's session closed, before the editor opens its own.
        { TagReferences written(work_dir(), kPerTable); }
        editor = com::make<tageditor::CTagEditor>();
        bench_check(editor->OpenSession(install(), app()) == 0, "session");
        sheet = std::make_unique<tageditor::CTagSheet>("Tag Editor", 0, 0);
        // The X-Ref page lists the references of the sheet's tag.
        sheet->SetTagObject(*editor, install(), app(), "BENCH");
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

    void fill() {
        tageditor::CXrefPage page(*sheet);
        page.OnInitDialog();
        auto* grid = dynamic_cast<forms::FlexGrid*>(page.item(tageditor::id_xref_grid));
        bench_check(grid != nullptr && grid->get_Rows() == static_cast<int32_t>(kReferences) + 1,
                    "every reference a row");
    }

    // The cross-reference rows of the tag, reading what each visit reads.
    template <typename Visit>
    size_t walk_rows(Visit visit) {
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
            visit(xref, row);
            ++rows;
        }
        qvCfgXREF_select_end(xref);
        qvCfgXREF_destroy(&row);
        return rows;
    }

    void walk() {
        size_t rows = walk_rows([](QVCFG_CDB*, QVCFG_XREF* row) {
            const char* value = nullptr;
            for (int32_t attribute : {QVCFGXREF_ATTR_DOMAIN, QVCFGXREF_ATTR_DIMEN, QVCFGXREF_ATTR_TASK,
                                      QVCFGXREF_ATTR_COLUMN, QVCFGXREF_ATTR_CTNAME}) {
                qvCfgXREF_get_attrvalp(row, attribute, &value);
                benchmark::DoNotOptimize(value);
            }
        });
        bench_check(rows == kReferences, "every reference walked");
    }

    void walk_fields() {
        size_t rows = walk_rows([](QVCFG_CDB* xref, QVCFG_XREF*) {
            char text[257];
            for (int32_t index = 0, count = qvCfgCDB_num_fld(xref); index < count; ++index) {
                QVCFG_FLD* field = nullptr;
                qvCfgCDB_nth_fld(xref, index, &field);
                qvCfgFld_get_value(field, text, sizeof text);
                benchmark::DoNotOptimize(text);
            }
        });
        bench_check(rows == kReferences, "every reference walked");
    }

    com::Ptr<tageditor::CTagEditor> editor;
    std::unique_ptr<tageditor::CTagSheet> sheet;
};

void BM_SetTagObjectOf10000References(benchmark::State& state) {
    Fixture& f = shared_fixture<Fixture>();
    for (auto _ : state) f.bind();
}
BENCHMARK(BM_SetTagObjectOf10000References)->Unit(benchmark::kMillisecond);

void BM_Walk10000ReferencesThroughTheLibrary(benchmark::State& state) {
    Fixture& f = shared_fixture<Fixture>();
    for (auto _ : state) f.walk();
}
BENCHMARK(BM_Walk10000ReferencesThroughTheLibrary)->Unit(benchmark::kMillisecond);

void BM_FillXrefPageOf10000References(benchmark::State& state) {
    Fixture& f = shared_fixture<Fixture>();
    for (auto _ : state) f.fill();
}
BENCHMARK(BM_FillXrefPageOf10000References)->Unit(benchmark::kMillisecond);

void BM_Walk10000ReferencesReadingEveryField(benchmark::State& state) {
    Fixture& f = shared_fixture<Fixture>();
    for (auto _ : state) f.walk_fields();
}
BENCHMARK(BM_Walk10000ReferencesReadingEveryField)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios<Fixture>(
        argc, argv,
        {{"SetTagObject / bare walk", "BM_SetTagObjectOf10000References", "BM_Walk10000ReferencesThroughTheLibrary"},
         {"X-Ref fill / bare walk", "BM_FillXrefPageOf10000References", "BM_Walk10000ReferencesReadingEveryField"}});
}
