// The record grid's print of the 50,000-row wide table into a PDF (all rows in the print table,
// the server in a process of its own), beside ReturnRecordsAsArrays of the same rows alone from
// the benchmark; with the pages printed per second and the process's peak memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "com/array.h"
#include "forms/testing/pdf_reading.h"
#include "grid_bench_fixture.h"
#include "server_program.h"

namespace {

using com::Variant;

WideApplication &files() { return grid_bench_files(); }

// The process's peak and current resident memory, in MB.
double memory_mb(const char *field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::string(field).size()) / 1024.0;
  }
  return 0;
}

struct Remote : RemoteGrid {
  Remote() {
    show(10);
    load();
  }
  void print() {
    forms::Toolbar &toolbar = grid->grid_surface()->tbrCommands;
    toolbar.ButtonClick(toolbar.Buttons(Variant("print")));
  }
  int32_t records_alone() {
    com::Ptr<qv::IRecordPath> path = files().level2_path();
    int32_t all = kGridBenchRows;
    bool restrict_back_fill = false, exclude_first = false;
    Variant none = Variant::missing(), ids, first;
    Variant rows = grid->server().cdb_data()->ReturnRecordsAsArrays(path, all, none, none, ids, restrict_back_fill,
                                                                    exclude_first, first);
    return rows.array().ubound();
  }
};

Remote &remote() { return ServerProgram<Remote>::running(); }

std::string pdf_file() { return files().app() + "/../print.pdf"; }

void BM_GridPrints(benchmark::State &state) {
  Remote &grid = remote();
  forms::testing::print_to_pdf(pdf_file());
  const double before = memory_mb("VmRSS:");
  int pages = 0;
  for (auto _ : state) {
    grid.print();
    state.PauseTiming();
    pages = forms::testing::pdf_page_count(pdf_file());
    if (pages < 1) state.SkipWithError("no PDF was printed");
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["pages_per_s"] = benchmark::Counter(pages * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rss_before_MB"] = before;
  state.counters["peak_MB"] = memory_mb("VmHWM:");
}

void BM_RecordsAlone(benchmark::State &state) {
  Remote &grid = remote();
  for (auto _ : state) {
    if (grid.records_alone() != kGridBenchRows) state.SkipWithError("rows are missing");
  }
}

BENCHMARK(BM_RecordsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridPrints)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char **argv) {
  // The print's destination is a user setting: the run writes it into a copy of the settings.
  char settings[] = "/tmp/qvprintbench.XXXXXX";
  if (::mkdtemp(settings) == nullptr) return 1;
  std::filesystem::copy(QV_BUILD_SETTINGS_DIR, settings, std::filesystem::copy_options::recursive);
  ::setenv("QV_SETTINGS_DIR", settings, 1);
  run_grid_benchmarks(argc, argv, {
      {"Print of 50,000 rows to PDF / ReturnRecordsAsArrays of them alone", "BM_GridPrints", "BM_RecordsAlone"},
  });
  ServerProgram<Remote>::end();
  std::filesystem::remove_all(settings);
  return 0;
}
