// Finding tags by their reference text in a run-time object table of 50,000 records, held in
// one table (every lookup a binary search) or in ten (most lookups pass over tables by their
// last record first).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ct_file.h"
#include "ctbytes/ct_bytes.h"
#include "temp_dir.h"

namespace {

constexpr int kRecords = 50000;

std::string key_of(int i) {
  char key[16];
  std::snprintf(key, sizeof key, "TAG%06d", i);
  return key;
}

void BM_FindName(benchmark::State& state) {
  const int tables = static_cast<int>(state.range(0));
  std::vector<CtTable> layout;
  for (int t = 0; t < tables; ++t) {
    std::vector<std::string> keys;
    for (int i = t * kRecords / tables; i < (t + 1) * kRecords / tables; ++i) keys.push_back(key_of(i));
    layout.push_back(object_table("T" + std::to_string(t), keys));
  }
  TempDir dir;
  dir.write("ct/object.ct", ct_bytes(CT_VERSION_CURRENT, layout));
  CT_FILE ct{};
  if (ct_open_object(&ct, dir.path().c_str()) != 0) {
    state.SkipWithError("cannot open the object table");
    return;
  }
  std::vector<std::string> wanted;
  std::mt19937 random(42);
  std::uniform_int_distribution<int> pick(0, kRecords - 1);
  for (int i = 0; i < 4096; ++i) wanted.push_back(key_of(pick(random)));

  unsigned char record[CT_OBJECT_RECORD_LENGTH];
  size_t next = 0;
  for (auto _ : state) {
    const int32_t rc = ct_find_name(&ct, wanted[next].c_str(), record);
    benchmark::DoNotOptimize(rc);
    next = (next + 1) % wanted.size();
  }
  state.SetItemsProcessed(state.iterations());
  ct_close(&ct);
}

BENCHMARK(BM_FindName)->Arg(1)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
