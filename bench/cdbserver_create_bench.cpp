// Creating and releasing the database server by ProgID (a server process started, the object's
// start-up with its control, helpers and hub, and the process's end) beside the same for the
// single-use test server of the automation layer, whose object makes nothing. Prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "com/create.h"
#include "ratio_reporter.h"

namespace {

void create_and_release(benchmark::State &state, const char *progid) {
  for (auto _ : state) {
    com::Variant object = com::CreateObject(progid);
    benchmark::DoNotOptimize(object);
  }
}

void BM_CreateDatabaseServer(benchmark::State &state) { create_and_release(state, "QorvCDBServer.cQorv6"); }
void BM_CreateTestServer(benchmark::State &state) { create_and_release(state, "ComTestServer.RemoteTest"); }

BENCHMARK(BM_CreateDatabaseServer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateTestServer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // The classes as the build registered them.
  ::setenv("QV_SETTINGS_DIR", QV_BUILD_SETTINGS_DIR, 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(
      {{"ratio database server/test server, create and release", "BM_CreateDatabaseServer", "BM_CreateTestServer"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
