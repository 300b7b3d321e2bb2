// The grid's row edit buffers and its cell grid: 50,000 DirtyRows.Add in random sequence order
// and their OrderedRowIDs beside the same inserts and walk of a std::map; the cell grid paged
// through 100,000 lines by a handler writing 10 cells a line (model alone and shown offscreen)
// beside the same writes into a std::vector, with the most lines the grid held.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "DirtyRows.h"
#include "com/array.h"
#include "forms/application.h"
#include "forms/cell_grid.h"
#include "forms/form.h"
#include "ratio_reporter.h"

namespace {

// rows sizes the DirtyRows and std::map runs; lines and cells size the paging and vector runs,
// which write 1,000,000 cells a pass.
constexpr int rows = 50000, lines = 100000, cells = 10;

const std::vector<std::string> &sequences() {
  static const std::vector<std::string> made = [] {
    std::vector<std::string> list;
    for (int row = 0; row < rows; ++row) list.push_back(std::to_string(row));
    // The fixed seed gives the same order whenever the same library runs it, and both add
    // benchmarks read this one list, so they insert in the same order.
    std::shuffle(list.begin(), list.end(), std::mt19937(84));
    return list;
  }();
  return made;
}

void BM_DirtyRowsAdd(benchmark::State &state) {
  // The upper bound is inclusive, so the array has 11 elements, 0 to 10. It is made once and
  // handed to all the adds.
  com::Variant values(com::Array(com::VarType::Variant, {{0, 10}}));
  for (auto _ : state) {
    qorvgrid::DirtyRows added;
    for (const std::string &sequence : sequences()) added.Add("R" + sequence, sequence, values);
    // Asking for the ordered identifiers is inside the timed pass, so the cost of sorting counts
    // wherever DirtyRows does it.
    benchmark::DoNotOptimize(added.OrderedRowIDs());
  }
}
BENCHMARK(BM_DirtyRowsAdd)->Unit(benchmark::kMillisecond);

void BM_MapAdd(benchmark::State &state) {
  com::Variant values(com::Array(com::VarType::Variant, {{0, 10}}));
  for (auto _ : state) {
    std::map<int32_t, std::pair<std::string, com::Variant>> added;
    // The sequence becomes a number so that the map sorts by value; as text, "10" would come
    // before "2".
    for (const std::string &sequence : sequences()) added.emplace(std::stoi(sequence), std::make_pair("R" + sequence, values));
    std::vector<std::string> keys;
    // Walking the map yields the identifiers in ascending sequence, the counterpart of
    // OrderedRowIDs.
    for (const auto &[sequence, entry] : added) keys.push_back(entry.first);
    benchmark::DoNotOptimize(keys);
  }
}
BENCHMARK(BM_MapAdd)->Unit(benchmark::kMillisecond);

class Cells final : public forms::Form {
 public:
  Cells() : Form("frmCells") {}
  forms::CellGrid grid{*this, "grdCells"};
};

// The highest count seen so far. It is kept across calls of BM_CellGridPaging and never reset, so
// a later variant starts from the earlier one's maximum.
int held_most = 0;

void BM_CellGridPaging(benchmark::State &state, bool shown) {
  Cells form;
  forms::CellGrid &grid = form.grid;
  for (int column = 0; column < cells; ++column) grid.AppendColumn();
  // Room for the column heading and 20 lines, which sets how far each page moves in the loop
  // below.
  grid.Move(0, 0, 9000, grid.get_ColumnHeaderHeight() + 20 * grid.get_LineHeight());
  std::vector<std::string> texts;
  for (int column = 0; column < cells; ++column) texts.push_back("cell " + std::to_string(column));
  // The grid calls this for a line it needs filled, and get_DataLine tells which. The handler
  // ignores its int16_t argument and writes all ten cells from texts prepared beforehand, so no
  // strings are composed during timing.
  grid.SetLine = [&](int16_t &) {
    int32_t line = grid.get_DataLine();
    for (int column = 0; column < cells; ++column) grid.put_CellText(line, column, texts[static_cast<size_t>(column)]);
  };
  if (shown) form.Show();
  for (auto _ : state) {
    grid.put_LineCount(lines);
    // Pages follow each other without overlap: with 20 lines shown, first runs 0, 20, 40 up to
    // 99,980, which is 5,000 pages. At least one line must be shown, or first would never advance.
    for (int32_t first = 0; first < lines; first += grid.ShownLineCount()) {
      grid.user_scroll(first);
      held_most = std::max(held_most, grid.held_lines());
      // Events are handled after every page, so the shown variant pays for its display work page
      // by page instead of once at the end.
      if (shown) forms::DoEvents();
    }
  }
  state.counters["most_lines_held"] = held_most;
}
BENCHMARK_CAPTURE(BM_CellGridPaging, model, false)->Name("BM_CellGridPagingModel")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CellGridPaging, shown, true)->Name("BM_CellGridPagingShown")->Unit(benchmark::kMillisecond);

void BM_VectorWrites(benchmark::State &state) {
  std::vector<std::string> texts;
  for (int column = 0; column < cells; ++column) texts.push_back("cell " + std::to_string(column));
  for (auto _ : state) {
    // All 100,000 lines exist at once here, and allocating and freeing them is part of each pass.
    std::vector<std::vector<std::string>> table(lines, std::vector<std::string>(cells));
    for (int32_t line = 0; line < lines; ++line) {
      for (int column = 0; column < cells; ++column) table[static_cast<size_t>(line)][static_cast<size_t>(column)] = texts[static_cast<size_t>(column)];
    }
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_VectorWrites)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  if (!forms::has_display()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  benchmark::Initialize(&argc, argv);
  // Both paging variants are set against the same vector run.
  RatioReporter reporter({
      {"50,000 DirtyRows.Add in random order + OrderedRowIDs / std::map", "BM_DirtyRowsAdd", "BM_MapAdd"},
      {"100,000 lines paged, 10 cells written a line, model alone / std::vector", "BM_CellGridPagingModel", "BM_VectorWrites"},
      {"100,000 lines paged, 10 cells written a line, shown offscreen / std::vector", "BM_CellGridPagingShown", "BM_VectorWrites"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
