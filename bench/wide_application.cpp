/*
 * Builds a throwaway copy of the sample with one more AC, and fills its tables through the table
 * library. The constructor writes the definition and its map entry first, then fill() opens a
 * session that reads them, so both files must be complete by then. Callers take the same route as
 * fill(): open_session(), open_wide_tables(), then select_wide_group() before a selection or an
 * insert. The caller closes the session, which the AC and table pointers depend on.
 */
#include "wide_application.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench_files.h"
#include "com/create.h"
#include "qvcfg.h"

WideApplication::WideApplication(int32_t rows, bool with_tags) : dir_(bench_fresh_dir()) {
  namespace fs = std::filesystem;
  fs::copy(QV_SAMPLES_DIR "/install", install(), fs::copy_options::recursive);
  fs::copy(QV_SAMPLES_DIR "/app", app(), fs::copy_options::recursive);
  std::ofstream ac(install() + "/ac/wide.ac");
  // LEVEL1 relates to LEVEL2 by GROUP, and both are indexed on DOMAIN+GROUP, the two columns that
  // select_wide_group() sets. OWNER is defined only with tags.
  ac << "task \"WIDE\", \"Wide\"\n"
        "ct \"LEVEL1\", \"level1\", \"Level 1\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
        "\tfield \"GROUP\", \"CHARACTER\", 8, , , , , , \"u\" relate \"LEVEL2\", \"GROUP\", "
        "\"\"\n"
        "\tindex \"L1NDX\", \"DOMAIN+GROUP\", 0\nend\n"
        "ct \"LEVEL2\", \"level2\", \"Level 2\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
        "\tselect \"GROUP\", 8\n\tfield \"GROUP\", \"CHARACTER\", 8, , , , , , \"ur\"\n"
        "\tfield \"NAME\", \"CHARACTER\", 12, , , , , , \"u\"\n"
     << (with_tags ? "\tfield \"OWNER\", \"TAG\", 32, , \"tagtypes\", , , , \"bu\"\n" : "")
     << "\tindex \"L2NDX\", \"DOMAIN+GROUP\", 0\nend\n";
  std::string map =
      "\nAC \"wide.ac\"\nBEGIN\n\tTASK \"WIDE\"\n\tTITLE \"Wide\"\n\tCT \"LEVEL1\"\n\tCT "
      "\"LEVEL2\"\n";
  // Runs from 3 to 20 and so adds 18 tables, OTHER3 to OTHER20, to the two levels. Each goes into
  // both the definition and the map entry, which must list the same tables.
  for (int32_t t = 3; t <= kWideTables; ++t) {
    const std::string name = "OTHER" + std::to_string(t);
    ac << "ct \"" << name << "\", \"other" << t << "\", \"Other\"\n\tedit default\n"
       << "\tfield \"NAME\", \"CHARACTER\", 12, , , , , , \"u\"\n\tindex \"O" << t << "NDX\", \"NAME\", 0\nend\n";
    map += "\tCT \"" + name + "\"\n";
  }
  ac.close();
  // The temporary stream is closed at the end of this statement, before fill() opens the session.
  std::ofstream(install() + "/ac/ac2ct.map", std::ios::app) << map << "END\n";
  fill(rows, with_tags);
}

WideApplication::~WideApplication() { std::filesystem::remove_all(dir_); }

com::Ptr<qv::IRecordPath> WideApplication::level2_path() const {
  auto made = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  made->put_Application(app());
  made->put_Task("WIDE");
  made->put_Domain("SHARED");
  made->AddLevel("LEVEL1");
  // Row 1 is the single row that fill() inserts into LEVEL1. LEVEL2 gets no selection, so the path
  // stays open to all its rows.
  made->AddSelection("$ROW", "1", com::Variant(), com::Variant());
  made->AddLevel("LEVEL2");
  return made;
}

QVCFG_AC *WideApplication::open_session(QVCFG_SESS **session) const {
  bench_require(qvCfgSess_open(install().c_str(), app().c_str(), session) == QVCFG_E_GOOD);
  QVCFG_AC *wide = nullptr;
  // The AC is found by its file name, as its position depends on the other ACs in the session.
  for (int32_t i = 0; i < qvCfgSess_num_ac(*session); ++i) {
    QVCFG_AC *ac = nullptr;
    qvCfgSess_nth_ac(*session, i, &ac);
    if (std::string(qvCfgAC_get_filename(ac)) == "wide.ac") wide = ac;
  }
  bench_require(wide != nullptr);
  return wide;
}

QVCFG_CDB *open_wide_tables(QVCFG_AC *wide, QVCFG_CDB **level1) {
  QVCFG_CDB *header = nullptr, *level2 = nullptr;
  // Each call needs the handle from the one before, and && stops at the first failure. LEVEL1 is
  // the AC's first header table, and LEVEL2 its first and only related one.
  bench_require(qvCfgAC_open_cdbs(wide, 1) == QVCFG_E_GOOD && qvCfgAC_nth_hdrcdb(wide, 0, &header) == QVCFG_E_GOOD &&
                qvCfgCDB_nth_relatecdb(header, 0, &level2) == QVCFG_E_GOOD);
  if (level1 != nullptr) *level1 = header;
  return level2;
}

void select_wide_group(QVCFG_CDB *table) {
  QVCFG_DOMFLD *domain = nullptr;
  // The columns of a table's index are its select fields.
  QVCFG_SELFLD *group = nullptr;
  // Works for LEVEL1 and LEVEL2 alone; the OTHER tables have neither a domain nor a GROUP column.
  qvCfgCDB_get_domfld(table, &domain);
  qvCfgDom_set_value(domain, "SHARED");
  qvCfgCDB_find_selfld(table, "GROUP", &group);
  char value[] = "G";
  qvCfgSel_set_value(group, value);
}

namespace {

// Ends the run with what failed.
void require(int32_t status, const char *what) {
  if (status == QVCFG_E_GOOD) return;
  std::fprintf(stderr, "%s: %d\n", what, status);
  // abort() runs no destructors, so the copy's directory stays on disk.
  std::abort();
}

void set(QVCFG_CDB *table, const char *name, const char *value) {
  // Changes only the record being prepared; the table gets it with the next row insert.
  QVCFG_FLD *field = nullptr;
  bench_require(qvCfgCDB_find_fld(table, name, &field) == QVCFG_E_GOOD &&
                qvCfgFld_set_value(field, value) == QVCFG_E_GOOD);
}

}  // namespace

void WideApplication::fill(int32_t rows, bool with_tags) {
  QVCFG_SESS *session = nullptr;
  QVCFG_CDB *level1 = nullptr;
  QVCFG_CDB *level2 = open_wide_tables(open_session(&session), &level1);
  QVCFG_VALERR *error = nullptr;
  bench_require(qvCfgValErr_create(&error) == QVCFG_E_GOOD);
  // LEVEL1's row goes in first, so that LEVEL2's rows have a group to belong to. With rows at 0 it
  // is the only row written.
  select_wide_group(level1);
  set(level1, "GROUP", "G");
  require(qvCfgCDB_row_insert(level1, error), qvCfgValErr_get_valmsg(error));
  char name[16];
  for (int32_t i = 0; i < rows; ++i) {
    // Row 42 becomes N0000042, 8 characters for a field of 12. The zero padding keeps name order
    // equal to insertion order up to row 9,999,999.
    std::snprintf(name, sizeof name, "N%07d", i);
    // Set again for each row, because the selection values serve only the next insert.
    select_wide_group(level2);
    set(level2, "GROUP", "G");
    set(level2, "NAME", name);
    // Owners repeat every four rows: row 5 gets 5 % 4 = 1, PUMP1.
    if (with_tags) set(level2, "OWNER", kWideOwners[i % kWideOwners.size()].c_str());
    require(qvCfgCDB_row_insert(level2, error), qvCfgValErr_get_valmsg(error));
  }
  qvCfgValErr_destroy(&error);
  qvCfgSess_close(&session);
}
