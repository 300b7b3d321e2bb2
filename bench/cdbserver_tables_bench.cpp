// The database server's table routines in the benchmark process: opening a two-level row path
// on an AC of 20 tables beside the close and open of that AC's tables that every open makes,
// and the position of row 100,000 counted by skipping beside a CdbSelectNext walk to it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "com/basic.h"
#include "com/create.h"
#include "com/testing/com_environment.h"
#include "ratio_reporter.h"
#include "sessions/cQorv6.h"
#include "wide_application.h"

namespace {

using com::Variant;

constexpr int32_t kPosition = kWideRows;

WideApplication &files() {
  static WideApplication made;
  return made;
}

// The server object with its installation directory, and the two-level path of the row of
// position row_position (1-based) in LEVEL2.
struct Server {
  Server() {
    server->put_Qorv(files().install());
    path = files().level2_path();
  }
  int32_t open() {
    int32_t handle = 0;
    if (server->OpenRecordPath(path, handle) != 0 || handle == 0) std::abort();
    return handle;
  }
  int32_t call(const char *method, int32_t handle) { return com::CLng(com::call(server->CfgControl, method, handle)); }

  com::Ptr<cdbserver::cQorv6> server = com::make<cdbserver::cQorv6>();
  com::Ptr<qv::IRecordPath> path;
};

void BM_OpenRecordPath(benchmark::State &state) {
  Server s;
  for (auto _ : state) benchmark::DoNotOptimize(s.open());
}

void BM_ReopenAcTables(benchmark::State &state) {
  Server s;
  s.open();
  for (auto _ : state) {
    s.call("AcCloseCdbs", s.server->CfgAC);
    if (com::CLng(com::call(s.server->CfgControl, "AcOpenCdbs", s.server->CfgAC, 1)) != 0) std::abort();
  }
}

// The table positioned on the row at kPosition.
int32_t at_position(Server &s, int32_t table) {
  s.server->SelectRow(table, "");
  if (com::CLng(com::call(s.server->CfgControl, "CdbSelectSkip", table, kPosition - 1)) != 0) std::abort();
  return table;
}

void BM_CountRowsBySkipping(benchmark::State &state) {
  Server s;
  int32_t table = s.open();
  for (auto _ : state) {
    state.PauseTiming();
    at_position(s, table);
    state.ResumeTiming();
    if (s.server->CountRowsBySkipping(table) != kPosition) std::abort();
    state.PauseTiming();
    s.call("CdbSelectBegin", table);
    state.ResumeTiming();
  }
}

void BM_SelectNextWalk(benchmark::State &state) {
  Server s;
  int32_t table = s.open();
  for (auto _ : state) {
    if (s.call("CdbSelectFirst", table) != 0) std::abort();
    for (int32_t i = 1; i < kPosition; ++i) {
      if (int32_t status = s.call("CdbSelectNext", table); status != 0) {
        std::fprintf(stderr, "CdbSelectNext to row %d: %d\n", i + 1, status);
        std::abort();
      }
    }
  }
}

BENCHMARK(BM_OpenRecordPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReopenAcTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountRowsBySkipping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectNextWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  com::testing::ComEnvironment environment;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(
      {{"OpenRecordPath of a two-level row path / the reopen of the AC's 20 tables", "BM_OpenRecordPath",
        "BM_ReopenAcTables"},
       {"position 100,000 by skipping / CdbSelectNext walk to it", "BM_CountRowsBySkipping", "BM_SelectNextWalk"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
