// The grid's save of changed rows: UpdateBlock of 100 rows through the database server's process,
// beside the same 100 writes through the table library in the benchmark's process, on a table of
// 50,000 rows. The rows are spread over the table, each named by its row identifier with one
// changed field. Prints the ratio of the pair.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_files.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "direct_row_updates.h"
#include "interfaces/block_write.h"
#include "interfaces/cdb_data.h"
#include "qvcfg.h"
#include "ratio_reporter.h"
#include "server_program.h"
#include "wide_application.h"

namespace {

using com::Variant;

constexpr int32_t kRows = 50000;
constexpr int32_t kBlock = 100;
constexpr int32_t kSpacing = kRows / kBlock;

WideApplication &files() {
  static WideApplication made(kRows);
  return made;
}

// The NAME of the block's rows: one value, then the other, so that every write changes the row.
std::string name_of(int32_t row, int64_t round) { return (round % 2 == 0 ? "A" : "B") + std::to_string(row); }

// The server program with the installation of the wide application, and the block of rows read
// from it as the grid has them.
struct Remote {
  Remote() {
    com::query<qv::ICDBData>(server.object())->put_Qorv(files().install());
    com::Array ids(com::VarType::Variant, {{0, kBlock}}), values = ids;
    for (int32_t k = 1; k <= kBlock; ++k) {
      Variant read_ids, position(1 + (k - 1) * kSpacing), first = Variant::missing();
      int32_t number = 1;
      bool restrict_back_fill = false, exclude_first = false;
      com::Ptr<qv::IRecordPath> at = path();
      Variant rows = blocks->ReturnRecordsAs1DArrays(at, number, Variant::missing(), position, read_ids,
                                                     restrict_back_fill, exclude_first, first);
      ids.set({k}, read_ids.array().get({1}));
      values.set({k}, rows.array().get({1}));
    }
    row_ids = Variant(std::move(ids));
    block = Variant(std::move(values));
  }

  com::Ptr<qv::IRecordPath> path() { return files().level2_path(); }
  // One save of the block, with each row's NAME (its second value) changed.
  int32_t save(int64_t round) {
    com::Array &rows = block.array();
    for (int32_t k = 1; k <= kBlock; ++k) {
      Variant row = rows.get({k});
      row.array().set({2}, Variant(name_of(k, round)));
      rows.set({k}, row);
    }
    Variant status(com::Array(com::VarType::Variant, {{0, kBlock}}));
    Variant no_changes = Variant::missing(), no_definitions = Variant::missing(), start = Variant::missing();
    int32_t last = 0;
    std::string field, value, message;
    com::Ptr<qv::IBlockStatus> no_progress;
    const int32_t result = blocks->UpdateBlock(Variant("0,1"), path(), status, row_ids, block, no_changes,
                                               no_definitions, start, last, field, value, message, no_progress);
    return result == 0 ? last : -result;
  }

  Variant server = com::CreateObject("QorvCDBServer.cQorv6");
  com::Ptr<qv::ICdbBlockWrite> blocks = com::query<qv::ICdbBlockWrite>(server.object());
  Variant row_ids, block;
};

Remote &remote() { return ServerProgram<Remote>::running(); }

DirectRowUpdates &direct() {
  static DirectRowUpdates opened(
      [] {
        std::vector<std::string> ids;
        for (int32_t k = 1; k <= kBlock; ++k) ids.push_back(com::CStr(remote().row_ids.array().get({k})));
        ServerProgram<Remote>::end();
        return ids;
      }(),
      files());
  return opened;
}

void BM_ServerUpdateBlock(benchmark::State &state) {
  Remote &server = remote();
  int64_t round = 0;
  for (auto _ : state) {
    if (server.save(++round) != kBlock) state.SkipWithError("a row was not written");
  }
}

void BM_DirectRowUpdates(benchmark::State &state) {
  DirectRowUpdates &library = direct();
  int64_t round = 0;
  for (auto _ : state) {
    ++round;
    if (library.save([round](int32_t k) { return name_of(k + 1, round); }) != kBlock) {
      state.SkipWithError("a row was not written");
    }
  }
}

BENCHMARK(BM_ServerUpdateBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectRowUpdates)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // The classes as the build registered them.
  ::setenv("QV_SETTINGS_DIR", QV_BUILD_SETTINGS_DIR, 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({
      {"UpdateBlock of 100 rows, server / the same writes direct", "BM_ServerUpdateBlock", "BM_DirectRowUpdates"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
