// Calls to an object of the single-use test server beside the same late-bound calls on an object
// of the same class in this process: an empty call, and a call that passes a 1,000 x 10 String
// array by reference (it travels to the server and back). Prints the ratio remote/in-process of
// each pair after the figures.
#include <benchmark/benchmark.h>

#include <string>

#include "com/apartment.h"
#include "com/array.h"
#include "com/late_binding.h"
#include "com/local_server.h"
#include "ratio_reporter.h"
#include "remote_test_classes.h"

namespace {

using com::Variant;

const Variant &remote_object() {
  static const Variant object =
      com::create_local_object(COMTEST_SERVER, comtest::single_use_clsid, com::Instancing::single_use, "bench");
  return object;
}

const Variant &local_object() {
  static const Variant object = com::make<comtest::RemoteTest>()->dispatch();
  return object;
}

Variant string_array() {
  com::Array array(com::VarType::String, {{0, 999}, {0, 9}});
  for (int64_t i = 0; i < array.size(); ++i) array.set_at(i, "value " + std::to_string(i));
  return Variant(std::move(array));
}

void empty_call(benchmark::State &state, const Variant &object) {
  for (auto _ : state) com::call(object, "Nothing");
}

void array_call(benchmark::State &state, const Variant &object) {
  Variant values = string_array();
  for (auto _ : state) com::call(object, "Pass", Variant::ref(values));
}

void BM_RemoteEmptyCall(benchmark::State &state) { empty_call(state, remote_object()); }
void BM_LocalEmptyCall(benchmark::State &state) { empty_call(state, local_object()); }
void BM_RemoteArrayCall(benchmark::State &state) { array_call(state, remote_object()); }
void BM_LocalArrayCall(benchmark::State &state) { array_call(state, local_object()); }

BENCHMARK(BM_RemoteEmptyCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocalEmptyCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoteArrayCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocalArrayCall)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"ratio remote/in-process, empty call", "BM_RemoteEmptyCall", "BM_LocalEmptyCall"},
                          {"ratio remote/in-process, 1,000 x 10 String array by reference", "BM_RemoteArrayCall",
                           "BM_LocalArrayCall"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
