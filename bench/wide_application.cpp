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
  for (int32_t t = 3; t <= kWideTables; ++t) {
    const std::string name = "OTHER" + std::to_string(t);
    ac << "ct \"" << name << "\", \"other" << t << "\", \"Other\"\n\tedit default\n"
       << "\tfield \"NAME\", \"CHARACTER\", 12, , , , , , \"u\"\n\tindex \"O" << t << "NDX\", \"NAME\", 0\nend\n";
    map += "\tCT \"" + name + "\"\n";
  }
  ac.close();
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
  made->AddSelection("$ROW", "1", com::Variant(), com::Variant());
  made->AddLevel("LEVEL2");
  return made;
}

namespace {

// Ends the run with what failed.
void require(int32_t status, const char *what) {
  if (status == QVCFG_E_GOOD) return;
  std::fprintf(stderr, "%s: %d\n", what, status);
  std::abort();
}

void set(QVCFG_CDB *table, const char *name, const char *value) {
  QVCFG_FLD *field = nullptr;
  if (qvCfgCDB_find_fld(table, name, &field) != QVCFG_E_GOOD || qvCfgFld_set_value(field, value) != QVCFG_E_GOOD) {
    std::abort();
  }
}

}  // namespace

void WideApplication::fill(int32_t rows, bool with_tags) {
  QVCFG_SESS *session = nullptr;
  if (qvCfgSess_open(install().c_str(), app().c_str(), &session) != QVCFG_E_GOOD) std::abort();
  QVCFG_AC *wide = nullptr;
  for (int32_t i = 0; i < qvCfgSess_num_ac(session); ++i) {
    QVCFG_AC *ac = nullptr;
    qvCfgSess_nth_ac(session, i, &ac);
    if (std::string(qvCfgAC_get_filename(ac)) == "wide.ac") wide = ac;
  }
  QVCFG_CDB *level1 = nullptr, *level2 = nullptr;
  QVCFG_VALERR *error = nullptr;
  if (wide == nullptr || qvCfgAC_open_cdbs(wide, 1) != QVCFG_E_GOOD ||
      qvCfgAC_nth_hdrcdb(wide, 0, &level1) != QVCFG_E_GOOD ||
      qvCfgCDB_nth_relatecdb(level1, 0, &level2) != QVCFG_E_GOOD || qvCfgValErr_create(&error) != QVCFG_E_GOOD) {
    std::abort();
  }
  QVCFG_DOMFLD *domain1 = nullptr, *domain2 = nullptr;
  // The columns of a table's index are its select fields.
  QVCFG_SELFLD *parent_group = nullptr, *group = nullptr;
  qvCfgCDB_find_selfld(level1, "GROUP", &parent_group);
  qvCfgCDB_get_domfld(level1, &domain1);
  qvCfgCDB_get_domfld(level2, &domain2);
  qvCfgCDB_find_selfld(level2, "GROUP", &group);
  char group_value[] = "G";
  qvCfgDom_set_value(domain1, "SHARED");
  qvCfgSel_set_value(parent_group, group_value);
  set(level1, "GROUP", "G");
  require(qvCfgCDB_row_insert(level1, error), qvCfgValErr_get_valmsg(error));
  char name[16];
  for (int32_t i = 0; i < rows; ++i) {
    std::snprintf(name, sizeof name, "N%07d", i);
    qvCfgDom_set_value(domain2, "SHARED");
    qvCfgSel_set_value(group, group_value);
    set(level2, "GROUP", "G");
    set(level2, "NAME", name);
    if (with_tags) set(level2, "OWNER", kWideOwners[i % kWideOwners.size()].c_str());
    require(qvCfgCDB_row_insert(level2, error), qvCfgValErr_get_valmsg(error));
  }
  qvCfgValErr_destroy(&error);
  qvCfgSess_close(&session);
}
