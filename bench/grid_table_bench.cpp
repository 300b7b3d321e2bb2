// The record grid on the 50,000-row wide table, its server in a process of its own, beside the
// same work through the table library in the benchmark's process: loading the table (its
// fields, row count, columns and line count) beside opening it and counting its rows; paging
// through every row through the cell grid (10 lines shown, blocks of 100) beside reading every
// row; and one block fetched at the start, the middle and the end. Prints the ratios, the server
// calls of a paging run and the rows a grid held at most.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "com/create.h"
#include "grid_bench_fixture.h"
#include "grid_probe.h"
#include "qvcfg.h"
#include "server_program.h"
#include "wide_direct.h"

namespace {

constexpr int32_t kRows = kGridBenchRows;
constexpr int32_t kShown = 10;

WideApplication &files() { return grid_bench_files(); }

// The grid and what a paging run saw of it.
struct Remote : RemoteGrid {
  int32_t most_held = 0, fetches = 0;
};

Remote &remote() { return ServerProgram<Remote>::running(); }

WideDirect &direct() {
  ServerProgram<Remote>::end();
  static WideDirect opened(files());
  return opened;
}

void BM_GridLoadsTheTable(benchmark::State &state) {
  remote().show(0);
  for (auto _ : state) {
    remote().load();
    if (remote().cells().get_LineCount() != kRows + 1) state.SkipWithError("wrong line count");
  }
}

void BM_DirectOpensAndCounts(benchmark::State &state) {
  ServerProgram<Remote>::end();
  for (auto _ : state) {
    QVCFG_SESS *session = nullptr;
    QVCFG_CDB *table = open_wide_tables(files().open_session(&session));
    select_wide_group(table);
    int32_t count = 0;
    bench_require(qvCfgCDB_select_begin(table) == QVCFG_E_GOOD && qvCfgCDB_count(table, &count) == QVCFG_E_GOOD);
    if (count != kRows) state.SkipWithError("wrong count");
    qvCfgSess_close(&session);
  }
}

void BM_GridPagesThroughTheTable(benchmark::State &state) {
  Remote &grid = remote();
  grid.show(kShown);
  for (auto _ : state) {
    grid.load();
    qorvgrid::GridProbe probe(*grid.grid);
    int32_t block = probe.block_start();
    grid.fetches = block == 0 ? 0 : 1;
    for (int32_t first = 0; first < kRows; first += kShown) {
      grid.cells().put_FirstShownLine(first);
      grid.most_held = std::max(grid.most_held, grid.cells().held_lines());
      if (probe.block_start() != block) ++grid.fetches, block = probe.block_start();
    }
    std::printf("paging: %d blocks fetched, at most %d lines held\n", grid.fetches, grid.most_held);
    if (grid.cells().shown_text(kRows - 1, 1).empty()) state.SkipWithError("last row not shown");
  }
}

void BM_DirectReadsEveryRow(benchmark::State &state) {
  for (auto _ : state) {
    int32_t read = direct().read_rows(direct().at_position(1), kRows, [](std::vector<std::string> &) {});
    if (read != kRows) state.SkipWithError("short read");
  }
}

// One block of 100 rows fetched around a line: the server walks to the block's start.
void fetch_around(benchmark::State &state, int32_t line) {
  Remote &grid = remote();
  grid.show(kShown);
  grid.load();
  for (auto _ : state) {
    // A block far from the line first, so that the line timed misses it.
    state.PauseTiming();
    grid.cells().put_CurrentLine(line == 0 ? 5000 : 0);
    state.ResumeTiming();
    grid.cells().put_CurrentLine(line);
  }
}
void BM_GridFetchesAtTheStart(benchmark::State &state) { fetch_around(state, 0); }
void BM_GridFetchesInTheMiddle(benchmark::State &state) { fetch_around(state, kRows / 2); }
void BM_GridFetchesAtTheEnd(benchmark::State &state) { fetch_around(state, kRows - 1); }

BENCHMARK(BM_GridLoadsTheTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridPagesThroughTheTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GridFetchesAtTheStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFetchesInTheMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFetchesAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectOpensAndCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectReadsEveryRow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char **argv) {
  return run_grid_benchmarks(argc, argv, {
      {"loading the 50,000-row table, grid / opening and counting", "BM_GridLoadsTheTable", "BM_DirectOpensAndCounts"},
      {"paging through 50,000 rows, grid / reading them", "BM_GridPagesThroughTheTable", "BM_DirectReadsEveryRow"},
  });
}
