// A record page finding the row of one tag element (FindRecordForTag: the domain's header rows,
// the related rows below each, the persistent-tag value of each compared with the element's
// reference) in a table of 10,000 rows under 100 header rows, beside a bare walk of the same
// filtered selection through the library reading the same value. Prints the ratio find/walk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench_files.h"
#include "pages/CQVTagPage.h"
#include "pages/tag_element.h"
#include "qvcfg.h"
#include "server/CTagEditor.h"
#include "shared_fixture.h"
#include "sheet/CTagSheet.h"
#include "tables/definition_search.h"
#include "tables/table_helpers.h"

namespace {

namespace fs = std::filesystem;

// 100 groups of 100 rows make 10,000. The tag's dimension in write_rows is spelled out as the text
// "10000" and has to follow if either count changes.
constexpr int kGroups = 100;
constexpr int kRowsPerGroup = 100;
constexpr int kRows = kGroups * kRowsPerGroup;

int32_t quiet(const char*, const char*, int32_t) { return 0; }

void bench_check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "benchmark setup failed: %s\n", what);
    std::exit(1);
}

// Header rows grouping the rows of their tag elements, as a record page's table tree does.
void write_definition(const fs::path& root) {
    // The two tables are joined by GRPNAM: the header relates to BPROWS through it, and BPROWS
    // selects on it. The stream is a temporary, so the file is flushed and closed at the end of
    // this statement, before a session reads it.
    std::ofstream(root / "install/ac/benchpage.ac")
        << "task \"BENCHPG\", \"Bench Page\"\n\n"
           "ct \"BPHDR\", \"bphdr\", \"Bench Groups\"\n\tid 1, 0x80\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
           "\tfield 241, combo, \"GRPNAM\", ct_char, 16, , , , , , \"u\" heading \"Group\", 16 relate \"BPROWS\", "
           "\"GRPNAM\", \"\"\n\tindex \"BPHDRNDX\", \"DOMAIN+GRPNAM\", 0\nend\n\n"
           "ct \"BPROWS\", \"bprows\", \"Bench Rows\"\n\tid 2, 0x80\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
           "\tselect 296, \"GRPNAM\", 16 heading \"Group\", 16\n"
           "\tfield 300, tedit, \"GRPNAM\", ct_char, 16, , , , , , \"ur\"\n"
           "\tfield 301, tedit, \"TAGNAME\", ct_ptag, 32, , \"tagtypes\", , , , \"u\" heading \"Tag\", 16\n"
           "\tfield 302, tedit, \"NOTE\", ct_char, 40, , , , , , \"b\" heading \"Note\", 20\n"
           "\tindex \"BPROWNDX\", \"DOMAIN+GRPNAM+TAGNAME\", 0\nend\n";
    // Opened for appending, so the sample's own map entries survive beside the new one.
    std::ofstream(root / "install/ac/ac2ct.map", std::ios::app)
        << "\nAC \"benchpage.ac\"\nBEGIN\n\tTASK \"BENCHPG\"\n\tTITLE \"Bench Page\"\n\tCT \"BPHDR\"\n\tCT \"BPROWS\"\nEND\n";
}

void insert(QVCFG_CDB* table, QVCFG_VALERR* error) {
    bench_check(qvCfgCDB_row_insert(table, error) == 0, qvCfgValErr_get_valmsg(error));
}

// The library selects on every key column: each select value is its column's value.
void set_selects(QVCFG_CDB* table) {
    // Reads the values back from the table's current fields, so the fields have to be filled
    // before this is called. A field without a value gives an empty select value. The text is held
    // in a local string because the setter is handed a writable buffer.
    for (int32_t index = 0, count = qvCfgCDB_num_selfld(table); index < count; ++index) {
        QVCFG_SELFLD* select = nullptr;
        qvCfgCDB_nth_selfld(table, index, &select);
        std::string value = tageditor::GetFieldValueCopy(table, qvCfgSel_get_name(select)).value_or("");
        qvCfgSel_set_value(select, value.data());
    }
}

// Zero padding keeps text order equal to numeric order: 7 gives G007 and 99 gives G099, which with
// its terminator takes 5 of the 8 bytes.
std::string group(int g) {
    char name[8];
    std::snprintf(name, sizeof name, "G%03d", g);
    return name;
}

// The copy of the sample with tag BENCH of 10,000 elements, each owning one row.
void write_rows(const fs::path& root) {
    fs::copy(QV_SAMPLES_DIR "/install", root / "install", fs::copy_options::recursive);
    fs::copy(QV_SAMPLES_DIR "/app", root / "app", fs::copy_options::recursive);
    fs::remove(root / "app/qvcmlock.cdb");
    write_definition(root);
    // This session serves only to write the data and is closed at the end, before the fixture's
    // editor opens its own on the same directories.
    QVCFG_SESS* session = nullptr;
    bench_check(qvCfgSess_open((root / "install").c_str(), (root / "app").c_str(), &session) == 0, "session");
    QVCFG_CDB* objects = nullptr;
    QVCFG_TAG* tag = nullptr;
    QVCFG_VALERR* error = nullptr;
    qvCfgObj_get_cdb(session, &objects);
    qvCfgTag_create(&tag);
    qvCfgValErr_create(&error);
    // The dimension covers the subscripts 0 to 9999, one for each row written below.
    for (auto [attribute, value] : {std::pair{QVCFGTAG_ATTR_NAME, "BENCH"}, {QVCFGTAG_ATTR_DOMAIN, "SHARED"},
                                    {QVCFGTAG_ATTR_TYPE, "ANALOG"}, {QVCFGTAG_ATTR_DIMEN, "10000"}}) {
        qvCfgTag_set_attrval(tag, attribute, value);
    }
    bench_check(qvCfgObj_add(objects, tag, error) == 0, qvCfgValErr_get_valmsg(error));
    QVCFG_AC* ac = nullptr;
    QVCFG_CDB *header = nullptr, *rows = nullptr;
    bench_check(tageditor::FindAcByFile(session, "benchpage.ac", &ac) == 0, "definition");
    bench_check(qvCfgAC_open_cdbs(ac, 1) == 0, "tables");
    tageditor::FindHeaderTable(ac, "BPHDR", &header);
    bench_check(tageditor::FindTableInTree(header, "BPROWS", &rows) == 0, "rows table");
    // The header row of a group goes in before the rows below it. Subscripts run on across groups:
    // group 2, row 5 is BENCH[205], and the last row written, group 99, row 99, is BENCH[9999],
    // the element the fixture looks for.
    for (int g = 0; g < kGroups; ++g) {
        tageditor::SetDomainValue(header, "SHARED");
        tageditor::SetFieldValue(header, "GRPNAM", group(g));
        // Comes after the domain and group are set, because the select values are copied from
        // those fields.
        set_selects(header);
        insert(header, error);
        for (int r = 0; r < kRowsPerGroup; ++r) {
            tageditor::SetDomainValue(rows, "SHARED");
            tageditor::SetFieldValue(rows, "GRPNAM", group(g));
            tageditor::SetPtagFieldValue(rows, "BENCH[" + std::to_string(g * kRowsPerGroup + r) + "]");
            tageditor::SetFieldValue(rows, "NOTE", "row");
            set_selects(rows);
            insert(rows, error);
        }
    }
    // Released from the inside out: the tables, then the records, then the session they were used
    // with.
    qvCfgAC_close_cdbs(ac);
    qvCfgValErr_destroy(&error);
    qvCfgTag_destroy(&tag);
    qvCfgSess_close(&session);
}

struct Fixture {
    // The rows are written first, then the editor's session is opened, then the sheet is bound to
    // the element, and the page is built on that sheet last. The base template is registered
    // before the page is constructed from it.
    Fixture() {
        qvCfg_set_msgbox_handler(quiet);
        write_rows(work_dir());
        editor = com::make<tageditor::CTagEditor>();
        bench_check(editor->OpenSession(install(), app()) == 0, "session");
        sheet = std::make_unique<tageditor::CTagSheet>("Tag Editor", 0, 0);
        sheet->SetTagObject(*editor, install(), app(), "BENCH[9999]");
        tageditor::register_base_template();
        page = std::make_unique<tageditor::CQVTagPage>(*sheet, tageditor::base_template);
        bench_check(tageditor::FindAcByFile(editor->session(), "benchpage.ac", &ac) == 0, "definition");
        int32_t opened = qvCfgAC_open_cdbs(ac, 1);
        // Tables that are already open in the editor's session are as good as newly opened ones
        // here. In write_rows, where the session is fresh, just 0 is accepted.
        bench_check(opened == 0 || opened == QVCFG_E_ISOPEN, "tables");
        tageditor::FindHeaderTable(ac, "BPHDR", &header);
        tageditor::FindTableInTree(header, "BPROWS", &rows);
        // The element is reached through a reference to shared state, not a member of this
        // fixture. Name and subscript are filled in before BuildTagRef runs, and walk() compares
        // the rows with the element's reference afterwards.
        tageditor::TagElement& element = tageditor::tag_element();
        element.name = "BENCH";
        element.subscript = "[9999]";
        tageditor::BuildTagRef();
    }
    // The page was built on the sheet, so it goes first; the editor's session is closed once both
    // are gone.
    ~Fixture() {
        qvCfgAC_close_cdbs(ac);
        page.reset();
        sheet.reset();
        editor->CloseSession();
    }
    static std::string install() { return work_dir() + "/install"; }
    static std::string app() { return work_dir() + "/app"; }

    void find() {
        // Cleared on each run, so that the check below reports this search and not the success of
        // the one before.
        page->set_has_record(false);
        page->FindRecordForTag(header, "BPROWS");
        bench_check(page->has_record(), "the element's row found");
    }

    // The baseline for find(): an outer selection over the header rows and, for each, an inner one
    // over the related rows. Unlike a search that may stop at a match, it visits every row.
    void walk() {
        const std::string filter = "DOMAIN==\"SHARED\"", wanted = tageditor::tag_element().reference;
        QVCFG_FLD* tag = nullptr;
        // The field is looked up once, outside the loops; reading it gives the value of the row
        // the selection stands on.
        qvCfgCDB_find_fld(rows, "TAGNAME", &tag);
        int found = 0, walked = 0;
        // The selections begin as the page's do: without the select values earlier rows left.
        tageditor::BeginSelection(header, "SHARED");
        qvCfgCDB_set_filter(header, filter.c_str());
        for (int32_t g = qvCfgCDB_select_first(header); g == 0; g = qvCfgCDB_select_next(header)) {
            tageditor::BeginSelection(rows, "SHARED");
            qvCfgCDB_set_filter(rows, filter.c_str());
            for (int32_t r = qvCfgCDB_select_first(rows); r == 0; r = qvCfgCDB_select_next(rows)) {
                ++walked;
                if (tageditor::FieldValue(tag) == wanted) ++found;
            }
            // The inner selection is ended and its filter dropped before the next header row
            // starts a new one on the same table.
            qvCfgCDB_select_end(rows);
            qvCfgCDB_reset_filter(rows);
        }
        qvCfgCDB_select_end(header);
        qvCfgCDB_reset_filter(header);
        // 100 groups of 100 rows must give walked = 10,000, and one row alone may carry the
        // reference. A broken relation between the tables would show here instead of passing as a
        // fast run.
        bench_check(walked == kRows && found == 1, "every row walked");
    }

    com::Ptr<tageditor::CTagEditor> editor;
    std::unique_ptr<tageditor::CTagSheet> sheet;
    std::unique_ptr<tageditor::CQVTagPage> page;
    QVCFG_AC* ac = nullptr;
    // Both are found through ac, whose tables the destructor closes.
    QVCFG_CDB *header = nullptr, *rows = nullptr;
};

void BM_FindRecordForTagIn10000Rows(benchmark::State& state) {
    // Fetched ahead of the loop, so building the fixture stays out of the measured time.
    Fixture& f = shared_fixture<Fixture>();
    for (auto _ : state) f.find();
}
BENCHMARK(BM_FindRecordForTagIn10000Rows)->Unit(benchmark::kMillisecond);

void BM_Walk10000RowsThroughTheLibrary(benchmark::State& state) {
    Fixture& f = shared_fixture<Fixture>();
    for (auto _ : state) f.walk();
}
BENCHMARK(BM_Walk10000RowsThroughTheLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The second and third strings have to match the names of the benchmark functions registered
    // above.
    return run_with_ratios<Fixture>(argc, argv,
                                    {{"FindRecordForTag / bare walk", "BM_FindRecordForTagIn10000Rows",
                                      "BM_Walk10000RowsThroughTheLibrary"}});
}
