// Emptying a table of 2,000 rows with DeleteAllRecords, which announces each row to the hub
// with one sink connected in a process of its own, beside 2,000 CdbSelectDelete calls on the
// same table through the control, without events. The rows are added again, untimed, before
// each run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "ratio_reporter.h"
#include "sessions/cQorv6.h"
#include "temp_dir.h"

namespace {

using com::Variant;

constexpr int32_t kRows = 2000;

// The server object on a copy of the sample, and the path of its LOGDEF rows of SHARED.
struct Server {
  Server() {
    namespace fs = std::filesystem;
    fs::copy(QV_SAMPLES_DIR "/install", dir / "install", fs::copy_options::recursive);
    fs::copy(QV_SAMPLES_DIR "/app", dir / "app", fs::copy_options::recursive);
    server->put_Qorv(dir / "install");
    path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    path->put_Application(dir / "app");
    path->put_Task("LOGGING");
    path->put_Domain("SHARED");
    path->AddLevel("LOGDEF");
    server->DeleteAllRecords(path);  // the sample's own rows
  }
  int32_t open() {
    int32_t handle = 0;
    server->OpenRecordPath(path, handle);
    if (handle == 0) std::abort();
    return handle;
  }
  int32_t call(const char *method, int32_t handle) { return com::CLng(com::call(server->CfgControl, method, handle)); }
  void add_rows() {
    const int32_t table = open();
    call("CdbSelectEnd", table);
    int32_t valerr = 0, tag = 0, sequence = 0;
    const Variant &control = server->CfgControl;
    com::call(control, "ValErrCreate", Variant::ref(valerr));
    com::call(control, "CdbFindFld", table, "TAGNAME", Variant::ref(tag));
    com::call(control, "CdbGetSeqfld", table, Variant::ref(sequence));
    for (int32_t n = 1; n <= kRows; ++n) {
      com::call(control, "FldSetValue", tag, "FLOW");
      com::call(control, "SeqSetValue", sequence, n);
      server->ClearRowID(table);
      if (com::CLng(com::call(control, "CdbRowInsert", table, valerr)) != 0) std::abort();
    }
    com::call(control, "ValErrDestroy", Variant::ref(valerr));
  }

  TempDir dir;
  com::Ptr<cdbserver::cQorv6> server = com::make<cdbserver::cQorv6>();
  com::Ptr<qv::IRecordPath> path;
};

void BM_DeleteAllRecordsToOneSink(benchmark::State &state) {
  Server s;
  Variant sink = com::CreateObject("HubTestPeer.Peer");
  com::call(sink, "Listen", int32_t{1});
  int32_t announced = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.add_rows();
    state.ResumeTiming();
    s.server->DeleteAllRecords(s.path);
    state.PauseTiming();
    // Every event reaches the sink before the next run, so none is still on its way in it.
    announced += kRows;
    while (com::CLng(com::get(sink, "Count")) < announced) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SelectDeleteWithoutEvents(benchmark::State &state) {
  Server s;
  for (auto _ : state) {
    state.PauseTiming();
    s.add_rows();
    const int32_t table = s.open();
    state.ResumeTiming();
    if (s.call("CdbSelectFirst", table) != 0) std::abort();
    for (int32_t n = 1; n <= kRows; ++n) {
      if (s.call("CdbSelectDelete", table) != 0) std::abort();
    }
    state.PauseTiming();
    s.call("CdbSelectEnd", table);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_DeleteAllRecordsToOneSink)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectDeleteWithoutEvents)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv) {
  com::testing::ComEnvironment environment;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"DeleteAllRecords of 2,000 rows with one sink / 2,000 CdbSelectDelete calls",
                           "BM_DeleteAllRecordsToOneSink", "BM_SelectDeleteWithoutEvents"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
