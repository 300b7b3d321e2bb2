// The parent choice of a record template on a table of 50,000 rows: the template server asks the
// configuration database server's process for the rows of the level (ReturnRecords), fills the
// parent-record dialog with a line for each, and the first line, chosen by the prompt service's
// script, is registered in the tree (no instance database is open, so nothing is remembered).
// Beside it, ReturnRecords alone through the same server process. Prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_templates.h"
#include "com/array.h"
#include "com/testing/com_environment.h"
#include "instances/AOIObject.h"
#include "interfaces/app_obj_write.h"
#include "model/AOObjectServer.h"
#include "qvcfg.h"
#include "ratio_reporter.h"
#include "server_program.h"
#include "selectparent_ui/frmSelectParent.h"
#include "templatelib/ao_constants.h"

namespace {

constexpr int32_t kRows = 50000;
constexpr int32_t kSampleGroups = 2;  // the sample's alarm groups of SHARED
constexpr const char *kLevel = "ALARM/SHARED/ALMGRP";

// A copy of the sample whose alarm groups of SHARED are kRows, written through the library.
struct Application {
  Application() {
    namespace fs = std::filesystem;
    fs::copy(QV_SAMPLES_DIR "/install", install, fs::copy_options::recursive);
    fs::copy(QV_SAMPLES_DIR "/app", app, fs::copy_options::recursive);
    ::setenv("QORV", install.c_str(), 1);
    fill();
  }
  ~Application() { std::filesystem::remove_all(dir); }

  void fill() const {
    QVCFG_SESS *session = nullptr;
    QVCFG_AC *alarm = nullptr;
    if (qvCfgSess_open(install.c_str(), app.c_str(), &session) != QVCFG_E_GOOD) std::abort();
    for (int32_t i = 0; i < qvCfgSess_num_ac(session); ++i) {
      QVCFG_AC *ac = nullptr;
      qvCfgSess_nth_ac(session, i, &ac);
      if (std::string(qvCfgAC_get_filename(ac)) == "alarm.ac") alarm = ac;
    }
    QVCFG_CDB *groups = nullptr;
    QVCFG_DOMFLD *domain = nullptr;
    QVCFG_SELFLD *select = nullptr;
    QVCFG_FLD *group = nullptr;
    QVCFG_VALERR *error = nullptr;
    if (alarm == nullptr || qvCfgAC_open_cdbs(alarm, 1) != QVCFG_E_GOOD ||
        qvCfgAC_nth_hdrcdb(alarm, 0, &groups) != QVCFG_E_GOOD || qvCfgCDB_get_domfld(groups, &domain) != QVCFG_E_GOOD ||
        qvCfgCDB_find_selfld(groups, "GROUP", &select) != QVCFG_E_GOOD ||
        qvCfgCDB_find_fld(groups, "GROUP", &group) != QVCFG_E_GOOD || qvCfgValErr_create(&error) != QVCFG_E_GOOD) {
      std::abort();
    }
    char name[16];
    for (int32_t i = kSampleGroups; i < kRows; ++i) {
      std::snprintf(name, sizeof name, "G%07d", i);
      qvCfgDom_set_value(domain, "SHARED");
      qvCfgSel_set_value(select, name);
      qvCfgFld_set_value(group, name);
      if (qvCfgCDB_row_insert(groups, error) != QVCFG_E_GOOD) {
        std::fprintf(stderr, "%s\n", qvCfgValErr_get_valmsg(error));
        std::abort();
      }
    }
    qvCfgValErr_destroy(&error);
    qvCfgSess_close(&session);
  }

  std::string dir = bench_fresh_dir();
  std::string install = dir + "/install", app = dir + "/app";
};

// The template server with its database server's process, and a tree of a record template
// whose parent level is the alarm groups.
struct Choice {
  Choice() {
    com::Ptr<templatelib::AOObject> tank = bench_template("Tank", qv::AOQorvRecord);
    tank->get_Properties()->Add("ParentTablePath", kLevel);
    root->putref_AppObject(bench_template(templatelib::template_root, qv::AOGroup));
    root->putref_GenerateHandle(server->GeneratedValues);
    root->putref_Server(server);
    root->put_Qvapp(files.app);
    node = root->AddChild(tank, server->GeneratedValues, com::Variant("{TANK-INSTANCE}"));
    server->ConnectCDBServer();
    // The server's session opened outside the timing, on the level as the choice registers it.
    root->AddTable("", kLevel, "");
    return_records();
  }
  ~Choice() { root->ReleaseTree(); }

  // The rows of the level as the choice reads them; the number read.
  int32_t return_records() {
    server->RecordPath->SetPathText(node->ReturnRecordPath(kLevel));
    std::string needed, from_first;
    com::Variant rows, row_ids;
    int32_t number = 99999999;
    server->CDBServer->ReturnRecords(server->RecordPath, needed, rows, row_ids, from_first, number);
    return row_ids.array().ubound();
  }

  Application files;
  com::Ptr<templatelib::AOObjectServer> server = com::make<templatelib::AOObjectServer>();
  com::Ptr<templatelib::AOIObject> root = com::make<templatelib::AOIObject>(), node;
};

// Made at the first benchmark, ended before the automation environment is.
Choice &choice() { return ServerProgram<Choice>::running(); }

void BM_ParentChoiceToTheFilledDialog(benchmark::State &state) {
  Choice &c = choice();
  const templatelib::frmSelectParent &dialog = templatelib::frmSelectParent::instance();
  for (auto _ : state) {
    if (!c.server->ChooseParentRecord(c.node, kLevel, "")) state.SkipWithError("not chosen");
    if (dialog.lstRecordValues.ListCount() != kRows) state.SkipWithError("not every row offered");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReturnRecordsAlone(benchmark::State &state) {
  Choice &c = choice();
  for (auto _ : state) {
    if (c.return_records() != kRows) state.SkipWithError("not every row read");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_ParentChoiceToTheFilledDialog)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReturnRecordsAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv) {
  com::testing::ComEnvironment environment;
  // More choices than the benchmark makes.
  environment.write_script(std::vector<std::string>(100, "form frmSelectParent 1 lstRecordValues=0"));
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"the parent choice of 50,000 rows up to the filled dialog / ReturnRecords alone",
                           "BM_ParentChoiceToTheFilledDialog", "BM_ReturnRecordsAlone"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  ServerProgram<Choice>::end();
  benchmark::Shutdown();
  return 0;
}
