// The import dialog's selection rules on a large source: 200 application objects each holding 5
// of 500 record templates, each record template with 10 variables of its own. One run checks
// the application-objects folder and then unchecks the record folder, as a user does, beside a
// plain walk over the same nodes setting Checked twice. Prints the ratio rules/walk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ado/connection.h"
#include "bench_files.h"
#include "com/testing/com_environment.h"
#include "frmImportObjects.h"
#include "import_bench_source.h"
#include "model/AOObjectServer.h"
#include "ratio_reporter.h"

namespace {

constexpr int kApplicationObjects = 200, kRecordTemplates = 500, kHeld = 5, kVariables = 10;

const std::string &source() {
  static const std::string made = [] {
    const std::string file = work_dir() + "/source.mdb";
    write_import_source(file, kRecordTemplates, kVariables, kApplicationObjects, kHeld);
    return file;
  }();
  return made;
}

std::unique_ptr<templatelib::frmImportObjects> &dialog() {
  static std::unique_ptr<templatelib::frmImportObjects> made = [] {
    auto loaded = std::make_unique<templatelib::frmImportObjects>();
    loaded->SetAOServer(com::make<templatelib::AOObjectServer>());
    ado::Connection connection;
    connection.Open(source(), ado::adModeRead);
    loaded->LoadDatabase(connection, work_dir() + "/app");
    return loaded;
  }();
  return made;
}

forms::Node &node(const char *key) { return dialog()->Tree.get_Nodes().Item(com::Variant(key)); }

void uncheck_all() {
  for (forms::Node *root = dialog()->Tree.get_Nodes().first_root(); root != nullptr; root = root->Next()) {
    dialog()->SetCheckedTree(*root, false);
  }
}

void BM_SelectionRules(benchmark::State &state) {
  forms::TreeView &tree = dialog()->Tree;
  for (auto _ : state) {
    state.PauseTiming();
    uncheck_all();
    state.ResumeTiming();
    tree.user_click_check(node("TemplateLibAppObjRoot"));
    tree.user_click_check(node("TemplateLibConfigObjRoot"));
  }
  // A record template held by a checked application object stays checked.
  if (!node(("TemplateLibConfigObjRoot||" + bench_id('R', 0)).c_str()).get_Checked())
    state.SkipWithError("not checked");
  state.counters["nodes"] = dialog()->Tree.get_Nodes().Count();
}

void BM_PlainWalkSettingChecked(benchmark::State &state) {
  for (auto _ : state) {
    for (bool checked : {true, false}) {
      for (forms::Node *root = dialog()->Tree.get_Nodes().first_root(); root != nullptr; root = root->Next()) {
        dialog()->SetCheckedTree(*root, checked);
      }
    }
  }
  state.counters["nodes"] = dialog()->Tree.get_Nodes().Count();
}

BENCHMARK(BM_SelectionRules)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWalkSettingChecked)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  com::testing::ComEnvironment environment;
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"ratio selection rules/plain walk", "BM_SelectionRules", "BM_PlainWalkSettingChecked"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  dialog() = nullptr;
  std::filesystem::remove_all(work_dir());
  return 0;
}
