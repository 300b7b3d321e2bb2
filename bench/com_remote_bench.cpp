// Calls to an object of the single-use test server beside the same late-bound calls on an object
// of the same class in this process: an empty call, and a call that passes a 1,000 x 10 String
// array by reference (it travels to the server and back). Beside each, the floor of the road: the
// same number of bytes there and back over a socketpair to a child process that does nothing with
// them. Prints the ratio remote/in-process and remote/socketpair of each call after the figures.
#include <benchmark/benchmark.h>

#include <string>

#include "com/apartment.h"
#include "com/array.h"
#include "com/late_binding.h"
#include "com/local_server.h"
#include "ratio_reporter.h"
#include "remote_test_classes.h"
#include "socket_round_trip.h"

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

// The frames of the calls: length, message, call id and operation, object id, member, kind and
// argument count there; length, message, call id, failed flag, an Empty result and the two counts
// of returned values back. The array adds its mode, type, dimensions and bounds, a length and the
// bytes of each element, and on the way back its argument index.
constexpr size_t kEmptyRequest = 28;
constexpr size_t kEmptyReply = 20;
constexpr size_t kArrayHeader = 20;

size_t string_bytes(const Variant &values) {
  size_t bytes = 0;
  for (const std::string &text : values.array().strings()) bytes += 4 + text.size();
  return bytes;
}

SocketRoundTrip &socket_peer() {
  static SocketRoundTrip peer;
  return peer;
}

void empty_call(benchmark::State &state, const Variant &object) {
  for (auto _ : state) com::call(object, "Nothing");
}

void array_call(benchmark::State &state, const Variant &object) {
  Variant values = string_array();
  for (auto _ : state) com::call(object, "Pass", Variant::ref(values));
}

void BM_SocketEmptyCall(benchmark::State &state) {
  for (auto _ : state) socket_peer().round_trip(kEmptyRequest, kEmptyReply);
}

void BM_SocketArrayCall(benchmark::State &state) {
  size_t bytes = string_bytes(string_array());
  for (auto _ : state) socket_peer().round_trip(kEmptyRequest + kArrayHeader + bytes, kEmptyReply + kArrayHeader + bytes);
}

void BM_RemoteEmptyCall(benchmark::State &state) { empty_call(state, remote_object()); }
void BM_LocalEmptyCall(benchmark::State &state) { empty_call(state, local_object()); }
void BM_RemoteArrayCall(benchmark::State &state) { array_call(state, remote_object()); }
void BM_LocalArrayCall(benchmark::State &state) { array_call(state, local_object()); }

BENCHMARK(BM_RemoteEmptyCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocalEmptyCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoteArrayCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocalArrayCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SocketEmptyCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SocketArrayCall)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"ratio remote/in-process, empty call", "BM_RemoteEmptyCall", "BM_LocalEmptyCall"},
                          {"ratio remote/in-process, 1,000 x 10 String array by reference", "BM_RemoteArrayCall",
                           "BM_LocalArrayCall"},
                          {"ratio remote/socketpair, empty call", "BM_RemoteEmptyCall", "BM_SocketEmptyCall"},
                          {"ratio remote/socketpair, 1,000 x 10 String array by reference", "BM_RemoteArrayCall",
                           "BM_SocketArrayCall"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return 0;
}
