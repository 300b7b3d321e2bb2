// Reading and writing a three-level record path whose application is a ten-component directory
// holding qvapp.id (found by probing the leading parts of the text, longest first), beside the
// same path read by the SHARED/USER rule, where no leading part holds the marker file.
#include <benchmark/benchmark.h>

#include <string>

#include "objects/record_path.h"
#include "temp_dir.h"

namespace {

constexpr const char *levels = "/ALARMS/SHARED/AL_GROUP!$ROW={6F9619FF-8B86-D011-B42D-00C04FC964FF}"
                               "/AL_DEF!AL_NAME=HIGH,$ROW=17/AL_INFO@ATAG=\"TANK_LEVEL\"";

void read_and_write(benchmark::State &state, const std::string &text) {
  objects::RecordPath path;
  const objects::PathTextOptions copy{};
  for (auto _ : state) {
    if (!path.set_text(text)) {
      state.SkipWithError("the path does not read");
      return;
    }
    benchmark::DoNotOptimize(path.text(copy));
  }
}

std::string application_under(const TempDir &root, bool marker) {
  std::string app = root.path();
  for (int i = 1; i <= 10 - 3; ++i) app += "/dir" + std::to_string(i);  // /tmp/qvtest.X adds three
  root.mkdir(app.substr(root.path().size() + 1));
  if (marker) root.write(app.substr(root.path().size() + 1) + "/qvapp.id", "id\n");
  return app;
}

void BM_PathUnderMarkedApplication(benchmark::State &state) {
  TempDir root;
  read_and_write(state, application_under(root, true) + levels);
}

void BM_PathByDomainRule(benchmark::State &state) {
  TempDir root;
  read_and_write(state, application_under(root, false) + levels);
}

BENCHMARK(BM_PathUnderMarkedApplication);
BENCHMARK(BM_PathByDomainRule);

}  // namespace

BENCHMARK_MAIN();
