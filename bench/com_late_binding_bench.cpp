// The automation layer: a late-bound call of a three-argument method by name and by dispatch id
// beside the same call through its C++ interface, and the copy of a String-array Variant beside
// the copy of a vector of strings.
#include <benchmark/benchmark.h>

#include "com/array.h"
#include "com/late_binding.h"
#include "holder.h"
#include "ratio_reporter.h"

namespace {

// Objects, arguments and source arrays are set up before each loop, so the setup stays out of the
// timing. The three call benchmarks share the one object that holder() makes on first use and all
// sum 1, 2 and 3, so they differ only in how the call reaches Sum. The two copy benchmarks hold
// the same 10,000 texts, made by cell(). The pairs in main name the benchmark functions as
// strings, so a renamed function must be renamed there too.
com::Ptr<comtest::IHolder> holder() {
  static com::Ptr<comtest::IHolder> object = com::make<comtest::Holder>();
  return object;
}

void BM_CallThroughInterface(benchmark::State &state) {
  com::Ptr<comtest::IHolder> object = holder();
  int32_t a = 1;
  for (auto _ : state) {
    // Makes the compiler take a as changed in each pass, so it cannot work out the sum once ahead
    // of the loop.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(object->Sum(a, 2, 3));
  }
}
BENCHMARK(BM_CallThroughInterface);

void BM_LateBoundCallByName(benchmark::State &state) {
  com::Variant object(holder());
  for (auto _ : state) benchmark::DoNotOptimize(com::call(object, "Sum", 1, 2, 3));
}
BENCHMARK(BM_LateBoundCallByName);

void BM_LateBoundCallByDispId(benchmark::State &state) {
  com::Variant object(holder());
  // The name is resolved once, before the loop, so the timed call carries only the id.
  com::DispId sum = com::id_of(object, "Sum");
  for (auto _ : state) benchmark::DoNotOptimize(com::call(object, sum, 1, 2, 3));
}
BENCHMARK(BM_LateBoundCallByDispId);

constexpr int32_t rows = 1000, columns = 10;

// Row 2, column 3 gives "field value 23"; no two cells share a text.
std::string cell(int32_t row, int32_t column) { return "field value " + std::to_string(row * columns + column); }

void BM_CopyStringArrayVariant(benchmark::State &state) {
  com::Array table(com::VarType::String, {{0, rows - 1}, {0, columns - 1}});
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) table.set({row, column}, cell(row, column));
  }
  // The array is moved in, so table must not be read from here on.
  com::Variant value(std::move(table));
  for (auto _ : state) {
    com::Variant copy = value;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyStringArrayVariant);

void BM_CopyStringVector(benchmark::State &state) {
  std::vector<std::string> table;
  // The vector is filled column by column: its second element is cell(1, 0), "field value 10".
  for (int32_t column = 0; column < columns; ++column) {
    for (int32_t row = 0; row < rows; ++row) table.push_back(cell(row, column));
  }
  for (auto _ : state) {
    std::vector<std::string> copy = table;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyStringVector);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({
      {"late-bound call by name / call through the interface", "BM_LateBoundCallByName", "BM_CallThroughInterface"},
      {"late-bound call by dispatch id / call through the interface", "BM_LateBoundCallByDispId",
       "BM_CallThroughInterface"},
      {"copy of a 1,000 x 10 String-array Variant / copy of a vector of strings", "BM_CopyStringArrayVariant",
       "BM_CopyStringVector"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
