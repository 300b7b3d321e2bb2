/*
 * Prepares the data a benchmark runs on: a scratch copy of the sample with an added definition of
 * five tables, one stored tag, and rows in every table that name it. The constructor does all the
 * work, and its order matters: the files have to be in place before the session reads them, and
 * the tag is stored before the rows that refer to it. A step that fails its check ends the process
 * through bench_check. The destructor releases the two records and then closes the session; the
 * copied files stay on disk.
 */
#include "tag_references_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

int32_t quiet(const char*, const char*, int32_t) { return 0; }

// Each table with a domain, a sequence and one tag column.
void write_bench_ac(const fs::path& root) {
    std::ofstream ac(root / "install/ac/bench.ac");
    ac << "task \"BENCH\", \"Benchmark\"\n";
    // Append mode keeps the entries the copied map already has.
    std::ofstream map(root / "install/ac/ac2ct.map", std::ios::app);
    map << "\nAC \"bench.ac\"\nBEGIN\n\tTASK \"BENCH\"\n\tTITLE \"Benchmark\"\n";
    // One pass writes both files, so the definition and the map name the same tables: t = 3 gives
    // BENCH3, bench3 and id 3.
    for (int t = 1; t <= kReferenceTables; ++t) {
        ac << "\nct \"BENCH" << t << "\", \"bench" << t << "\", \"Bench " << t << "\"\n"
           << "\tid " << t << "\n\tedit default\n\tdomain \"DOMAIN\", 8\n\tseq \"SEQNUM\", 5\n"
           << "\tfield \"DOMAIN\", \"CHARACTER\", 8, , , , , , \"ur\"\n"
           << "\tfield \"SEQNUM\", \"NUMBER\", 5, , , , , , \"r\"\n"
           << "\tfield \"TAGNAME\", \"TAG\", 32, , \"tagtypes\", , , , \"u\"\n"
           << "\tindex \"BENCHNDX\", \"DOMAIN+SEQNUM\", 0\nend\n";
        map << "\tCT \"BENCH" << t << "\"\n";
    }
    map << "END\n";
}

}  // namespace

void bench_check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "benchmark setup failed: %s\n", what);
    // std::exit does not unwind the stack, so a half-built fixture's destructor is not run.
    std::exit(1);
}

TagReferences::TagReferences(const std::string& root_dir, int rows_per_table)
    : root(root_dir), per_table(rows_per_table) {
    fs::copy(QV_SAMPLES_DIR "/install", fs::path(root) / "install", fs::copy_options::recursive);
    fs::copy(QV_SAMPLES_DIR "/app", fs::path(root) / "app", fs::copy_options::recursive);
    fs::remove(fs::path(root) / "app/qvcmlock.cdb");
    write_bench_ac(root);

    // Installed before the session opens, so messages during setup and the timed runs get the
    // answer 0 from quiet.
    qvCfg_set_msgbox_handler(quiet);
    bench_check(qvCfgSess_open((root + "/install").c_str(), (root + "/app").c_str(), &sess) == 0, "session");
    bench_check(qvCfgObj_get_cdb(sess, &object) == 0, "object table");
    bench_check(qvCfgTag_create(&tag) == 0 && qvCfgValErr_create(&valerr) == 0, "records");
    qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_NAME, name.c_str());
    qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_TYPE, "ANALOG");
    qvCfgTag_set_attrval(tag, QVCFGTAG_ATTR_DOMAIN, "SHARED");
    bench_check(qvCfgObj_add(object, tag, valerr) == 0, qvCfgValErr_get_valmsg(valerr));
    for (int32_t i = 0; i < qvCfgSess_num_ac(sess); ++i) {
        QVCFG_AC* ac = nullptr;
        qvCfgSess_nth_ac(sess, i, &ac);
        if (std::string(qvCfgAC_get_filename(ac)) != "bench.ac") continue;
        bench_check(qvCfgAC_open_cdbs(ac, 1) == 0, "bench tables");
        for (int32_t t = 0; t < qvCfgAC_num_hdrcdb(ac); ++t) {
            QVCFG_CDB* table = nullptr;
            qvCfgAC_nth_hdrcdb(ac, t, &table);
            // The pointers are borrowed from the open AC, which is left open for the benchmarks to
            // use.
            tables.push_back(table);
        }
    }
    // Also catches a bench.ac that the session did not list, since tables would then be empty.
    bench_check(tables.size() == kReferenceTables, "five tables");
    for (QVCFG_CDB* table : tables) {
        QVCFG_DOMFLD* domain = nullptr;
        QVCFG_SEQFLD* seq = nullptr;
        qvCfgCDB_get_domfld(table, &domain);
        qvCfgCDB_get_seqfld(table, &seq);
        for (int r = 0; r < per_table; ++r) {
            qvCfgDom_set_value(domain, "SHARED");
            qvCfgSeq_set_value(seq, 0);
            qvCfgFld_set_value(column(table), name.c_str());
            bench_check(qvCfgCDB_row_insert(table, valerr) == 0, qvCfgValErr_get_valmsg(valerr));
        }
    }
}

TagReferences::~TagReferences() {
    qvCfgTag_destroy(&tag);
    qvCfgValErr_destroy(&valerr);
    qvCfgSess_close(&sess);
}

QVCFG_FLD* TagReferences::column(QVCFG_CDB* table) {
    QVCFG_FLD* fld = nullptr;
    qvCfgCDB_find_fld(table, "TAGNAME", &fld);
    return fld;
}
