// Events through the table-change hub: one sender sends 1,000 record updates and two sinks, each
// in a process of its own, receive all of them. Items per second are events per second, from
// the sender's first call to the last event at the second sink.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"

namespace {

using com::Variant;

constexpr int32_t kEvents = 1000;

int32_t received(const Variant &peer) { return com::CLng(com::get(peer, "Count")); }

void BM_HubEventsToTwoSinks(benchmark::State &state) {
  Variant sender = com::CreateObject("HubTestPeer.Peer");
  Variant sinks[] = {com::CreateObject("HubTestPeer.Peer"), com::CreateObject("HubTestPeer.Peer")};
  for (const Variant &sink : sinks) com::call(sink, "Listen", int32_t{1});
  int32_t expected = 0;
  for (auto _ : state) {
    com::call(sender, "FireMany", kEvents);
    expected += kEvents;
    for (const Variant &sink : sinks) {
      while (received(sink) < expected) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}

BENCHMARK(BM_HubEventsToTwoSinks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  // The build's registrations, in a private copy, and a rendezvous directory of the run's own.
  com::testing::ComEnvironment environment;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
