/*
 * Gives each test its own copy of the samples, which must be in place before the helper is pointed
 * at them. Rows are read back through a separate table session instead of the helper's gathered
 * lists, so a test compares what the tables hold.
 */
#include "logic_sample.h"

#include <filesystem>

#include "cCfgTableSession.h"

namespace exprit::testing {
namespace {

namespace fs = std::filesystem;

std::string field(QVCFG_CDB *table, const char *name) {
  QVCFG_FLD *found = nullptr;
  if (qvCfgCDB_find_fld(table, name, &found) != 0) return "";
  char value[128] = "";
  qvCfgFld_get_value(found, value, sizeof value);
  return value;
}

}  // namespace

LogicSample::LogicSample() {
  fs::copy(QV_SAMPLES_DIR "/install", dir_ / "install", fs::copy_options::recursive);
  fs::copy(QV_SAMPLES_DIR "/app", dir_ / "app", fs::copy_options::recursive);
  helper_.SetDirectories(install(), app());
}

std::string LogicSample::rows(const char *name, const char *domain) const {
  cCfgTableSession tables(install(), app());
  EXPECT_TRUE(tables.OpenSession());
  QVCFG_CDB *table = tables.FindTableOfTask("RXI", name, 3);
  if (table == nullptr) return "no table";
  std::string listed;
  // The domain is set between select_begin and select_first, so that the walk covers that domain's
  // rows; a nonzero answer ends the loop.
  qvCfgCDB_select_begin(table);
  QVCFG_DOMFLD *domain_field = nullptr;
  if (qvCfgCDB_get_domfld(table, &domain_field) == 0) qvCfgDom_set_value(domain_field, domain);
  for (int32_t at = qvCfgCDB_select_first(table); at == 0; at = qvCfgCDB_select_next(table)) {
    std::string row = field(table, "TAG");
    if (std::string(name) == "rxitrig") row += ":" + field(table, "PROC") + ":" + field(table, "MODE");
    listed += (listed.empty() ? "" : " ") + row;
  }
  qvCfgCDB_select_end(table);
  return listed;
}

}  // namespace exprit::testing
