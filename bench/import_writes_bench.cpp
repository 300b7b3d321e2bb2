// The import dialog's writes: 200 record templates with 10 variables each (2,000 variables)
// imported into an empty application through the dialog's logic (both folders checked, no
// clash), beside the same variables and templates stored with AddTVariableToDatabase and
// UpdateObject directly. Prints the ratio dialog/direct.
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

constexpr int kTemplates = 200, kVariables = 10;

// The static initializer writes the database at the first call, and later calls return the same
// path. The two zeros leave out application objects, so the source holds 200 templates and 2,000
// variables.
const std::string &source() {
  static const std::string made = [] {
    const std::string file = work_dir() + "/source.mdb";
    write_import_source(file, kTemplates, kVariables, 0, 0);
    return file;
  }();
  return made;
}

// One server serves both benchmarks and every dialog, so neither side is timed with a server of
// its own.
const com::Ptr<templatelib::AOObjectServer> &server() {
  static const com::Ptr<templatelib::AOObjectServer> made = com::make<templatelib::AOObjectServer>();
  return made;
}

// A new empty application.
std::string fresh_application() {
  static int count = 0;
  // The counter gives each pass a directory of its own (app1, app2 and so on), so no pass meets
  // what an earlier one stored. APPOBJ is created before the server opens the database there.
  const std::string directory = work_dir() + "/app" + std::to_string(++count);
  std::filesystem::create_directories(directory + "/APPOBJ");
  server()->OpenInstanceDatabase(directory);
  return directory;
}

// A new dialog on the shared server, filled from the source. The direct benchmark needs it too, as
// the place its variables and templates come from.
std::unique_ptr<templatelib::frmImportObjects> loaded(const std::string &application) {
  auto dialog = std::make_unique<templatelib::frmImportObjects>();
  dialog->SetAOServer(server());
  ado::Connection connection;
  connection.Open(source(), ado::adModeRead);
  dialog->LoadDatabase(connection, application);
  return dialog;
}

void BM_ImportThroughTheDialog(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string application = fresh_application();
    auto dialog = loaded(application);
    for (const char *folder : {"TemplateLibTVarsRoot", "TemplateLibConfigObjRoot"}) {
      // Checked as a user's click, not by setting Checked, so that the dialog's own handling of a
      // check runs.
      dialog->Tree.user_click_check(dialog->Tree.get_Nodes().Item(com::Variant(folder)));
    }
    state.ResumeTiming();
    // The one timed step of a pass; making the application, loading and checking the folders
    // happen while the clock is paused.
    dialog->cmdOKCancel_Click(1);
    state.PauseTiming();
    std::string no_name;
    // Looks up the last template written to the source, number 199 as numbering starts at 0, to
    // tell that the import reached it.
    if (!server()->GetAOObject(application, bench_id('R', kTemplates - 1), no_name))
      state.SkipWithError("not imported");
    // The clock has to run again before the pass ends, because the next one starts by pausing it.
    state.ResumeTiming();
  }
}

void BM_StoreDirectly(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string application = fresh_application();
    auto dialog = loaded(application);
    state.ResumeTiming();
    // These collections count from 1, so the loop includes get_Count() itself.
    for (int32_t i = 1; i <= dialog->mTVariables->get_Count(); ++i) {
      const com::Ptr<qv::I_AOTVariable> variable = dialog->mTVariables->get_Item(com::Variant(i));
      server()->AddTVariableToDatabase(application, variable->get_ID(), variable->get_Name(), "",
                                       variable->get_DataSource()->get_TextForm(),
                                       variable->get_Presentation()->get_TextForm(), variable->get_Description());
    }
    for (int32_t i = 1; i <= dialog->mObjects->get_Count(); ++i) {
      com::Ptr<qv::I_AOObject> ao = dialog->mObjects->get_Item(com::Variant(i));
      // UpdateObject is given no application, unlike AddTVariableToDatabase, so the target is set
      // on the object first.
      ao->put_Qvapp(application);
      server()->UpdateObject(ao);
    }
  }
}

// A fixed count keeps the library from adding passes to fill its minimum time, each of which would
// repeat the untimed setup.
BENCHMARK(BM_ImportThroughTheDialog)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StoreDirectly)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char **argv) {
  com::testing::ComEnvironment environment;
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"ratio dialog/direct", "BM_ImportThroughTheDialog", "BM_StoreDirectly"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::filesystem::remove_all(work_dir());
  return 0;
}
