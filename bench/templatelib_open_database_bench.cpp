// The template server's instance database: a call that finds its connection in the cache beside
// one that opens it (the connection, the version check and the look-ups of the root rows), on a
// copy of the sample application.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "com/testing/com_environment.h"
#include "model/AOObjectServer.h"
#include "ratio_reporter.h"
#include "schema/instance_schema.h"
#include "temp_dir.h"

namespace {

struct Application {
  Application() {
    std::filesystem::copy(std::string(QV_SAMPLES_DIR) + "/app", app, std::filesystem::copy_options::recursive);
    std::filesystem::remove(app + "/APPOBJ/AOInstances.mdb");
    templatelib::WriteBlankInstanceDatabase(app + "/APPOBJ/AOInstances.mdb");
    if (!server->OpenInstanceDatabase(app)) std::abort();
  }
  TempDir dir;
  std::string app = dir / "app";
  com::Ptr<templatelib::AOObjectServer> server = com::make<templatelib::AOObjectServer>();
};

void BM_CachedInstanceDatabase(benchmark::State &state) {
  Application a;
  for (auto _ : state) benchmark::DoNotOptimize(a.server->OpenInstanceDatabase(a.app));
}

void BM_OpenInstanceDatabase(benchmark::State &state) {
  Application a;
  for (auto _ : state) {
    a.server->Connections.close_all();
    benchmark::DoNotOptimize(a.server->OpenInstanceDatabase(a.app));
  }
}

BENCHMARK(BM_CachedInstanceDatabase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenInstanceDatabase)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  com::testing::ComEnvironment environment;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"instance database opened / found in the cache", "BM_OpenInstanceDatabase",
                           "BM_CachedInstanceDatabase"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
