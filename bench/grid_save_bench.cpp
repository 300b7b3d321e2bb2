// The record grid's Save of 1,000 changed rows of the 50,000-row wide table (one UpdateBlock,
// the server in a process of its own), beside the same 1,000 writes through the table library in
// the benchmark's process; and the block call alone, with the same rows, from the benchmark, so
// that what Save adds to it (gathering the rows and applying the results) shows as its share.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "com/array.h"
#include "direct_row_updates.h"
#include "grid_bench_fixture.h"
#include "grid_probe.h"
#include "server_program.h"

namespace {

using com::Variant;

constexpr int32_t kChanged = 1000;
constexpr int32_t kSpacing = kGridBenchRows / kChanged;

WideApplication &files() { return grid_bench_files(); }

// The NAME of a changed row: one value, then the other, so that every save changes every row.
std::string name_of(int32_t k, int64_t round) { return (round % 2 == 0 ? "A" : "B") + std::to_string(k); }

// A grid with its own server process on the wide table, and the changed rows as it commits them.
struct Remote : RemoteGrid {
  Remote() {
    show(10);
    load();
    for (int32_t k = 1; k <= kChanged; ++k) {
      const int32_t position = 1 + (k - 1) * kSpacing;
      Variant read_ids, start(position), first = Variant::missing();
      int32_t one = 1;
      bool restrict_back_fill = false, exclude_first = false;
      com::Ptr<qv::IRecordPath> at = files().level2_path();
      Variant rows = grid->server().block_write()->ReturnRecordsAs1DArrays(at, one, Variant::missing(), start, read_ids,
                                                                           restrict_back_fill, exclude_first, first);
      row_ids.push_back(com::CStr(read_ids.array().get({1})));
      values.push_back(rows.array().get({1}));
      grid_rows.push_back(position - 1);
    }
  }

  // The row's values as the grid commits them: element 0 its identifier, NAME changed.
  Variant committed(int32_t k, int64_t round) const {
    Variant row = values[k];
    row.array().set({0}, Variant(row_ids[k]));
    row.array().set({2}, Variant(name_of(k, round)));
    return row;
  }
  // Every changed row in the grid's buffer of changed table rows, as leaving each line puts it.
  void commit_all(int64_t round) {
    qorvgrid::GridProbe probe(*grid);
    for (int32_t k = 0; k < kChanged; ++k) {
      probe.updated().Add(row_ids[k], std::to_string(grid_rows[k]), committed(k, round));
    }
  }
  // The same rows in one UpdateBlock from here.
  int32_t block_call(int64_t round) {
    com::Array ids(com::VarType::Variant, {{0, kChanged}}), rows = ids, status = ids;
    for (int32_t k = 0; k < kChanged; ++k) {
      ids.set({k + 1}, Variant(row_ids[k]));
      rows.set({k + 1}, committed(k, round));
    }
    Variant id_array(std::move(ids)), row_array(std::move(rows)), statuses(std::move(status));
    Variant no_changes = Variant::missing(), no_definitions = Variant::missing(), start = Variant::missing();
    int32_t last = 0;
    std::string field, value, message;
    com::Ptr<qv::IBlockStatus> no_progress;
    com::Ptr<qv::IRecordPath> path = files().level2_path();
    const int32_t result = grid->server().block_write()->UpdateBlock(
        Variant("0,1"), path, statuses, id_array, row_array, no_changes, no_definitions, start, last, field, value,
        message, no_progress);
    return result == 0 ? last : -result;
  }

  std::vector<std::string> row_ids;
  std::vector<Variant> values;
  std::vector<int32_t> grid_rows;
};

Remote &remote() { return ServerProgram<Remote>::running(); }

DirectRowUpdates &direct() {
  static DirectRowUpdates opened([] {
    const std::vector<std::string> ids = remote().row_ids;
    ServerProgram<Remote>::end();
    return ids;
  }(), files());
  return opened;
}

int64_t round_number = 0;

void BM_GridSaves(benchmark::State &state) {
  Remote &grid = remote();
  for (auto _ : state) {
    state.PauseTiming();
    grid.commit_all(++round_number);
    state.ResumeTiming();
    if (grid.grid->Save() != 0 || grid.grid->IsDirty()) state.SkipWithError("a row was not written");
  }
}

void BM_BlockCallAlone(benchmark::State &state) {
  Remote &grid = remote();
  for (auto _ : state) {
    if (grid.block_call(++round_number) != kChanged) state.SkipWithError("a row was not written");
  }
}

void BM_DirectWrites(benchmark::State &state) {
  DirectRowUpdates &library = direct();
  for (auto _ : state) {
    ++round_number;
    if (library.save([](int32_t k) { return name_of(k, round_number); }) != kChanged) {
      state.SkipWithError("a row was not written");
    }
  }
}

BENCHMARK(BM_GridSaves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockCallAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectWrites)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  return run_grid_benchmarks(argc, argv, {
      {"Save of 1,000 changed rows, grid / the same writes direct", "BM_GridSaves", "BM_DirectWrites"},
      {"Save of 1,000 changed rows / its UpdateBlock alone", "BM_GridSaves", "BM_BlockCallAlone"},
  });
}
