// What the record grid's benchmarks share: the wide application of 50,000 rows, a grid with its
// own server process connected to it, and the programs' run that prints the ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Grid.h"
#include "com/basic.h"
#include "fake_site.h"
#include "ratio_reporter.h"
#include "wide_application.h"

constexpr int32_t kGridBenchRows = 50000;

inline WideApplication &grid_bench_files() {
  static WideApplication made(kGridBenchRows);
  return made;
}

// A grid with its own server process, connected to the wide application's installation.
struct RemoteGrid {
  RemoteGrid() {
    grid->SetSite(&site);
    grid->InitProperties();
    grid->ConnectServer();
    std::string qorv = grid_bench_files().install();
    grid->put_Qorv(qorv);
  }
  ~RemoteGrid() { grid->SetSite(nullptr); }
  RemoteGrid(const RemoteGrid &) = delete;
  RemoteGrid &operator=(const RemoteGrid &) = delete;

  forms::CellGrid &cells() { return grid->grid_surface()->grdCells; }
  // Sized to show lines lines under one heading line; 0 shows none, so no line is asked for.
  void show(int32_t lines) {
    qorvgrid::GridSurface &surface = *grid->grid_surface();
    surface.user_resize(9000, lines == 0 ? 0 : surface.toolbar_height() + 540 + lines * 255);
  }
  // The grid on LEVEL2 below the one row of LEVEL1.
  void load() {
    std::string text;
    grid_bench_files().level2_path()->PathText(true, true, 1, true, text);
    grid->SetGrid(com::Variant(text), com::Variant::missing(), com::Variant::missing(), com::Variant(true));
  }

  qorvgrid::testing::FakeSite site;
  com::Ptr<qorvgrid::Grid> grid = com::make<qorvgrid::Grid>();
};

// The benchmarks of the program, offscreen, with the build's settings unless the caller set others.
inline int run_grid_benchmarks(int argc, char **argv, std::vector<BenchRatio> ratios) {
  ::setenv("QV_SETTINGS_DIR", QV_BUILD_SETTINGS_DIR, 0);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(std::move(ratios));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
