// The grid's batch reads and row positions through the database server's process, beside the
// same reads done directly through the table library in the benchmark's process, on a table of
// 50,000 rows: 100 rows from the first row, from the row identifier of row 25,001, from position
// 49,901 and from row 25,001 with the position of the first row; the grid's page of 100 rows from
// position 25,000 with its position (the goal: under a frame, 16 ms); the position of row 49,999
// with the number of skips that counting it takes. Prints the ratio of each pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "interfaces/block_write.h"
#include "interfaces/cdb_data.h"
#include "qvcfg.h"
#include "ratio_reporter.h"
#include "server_program.h"
#include "wide_application.h"
#include "wide_direct.h"

namespace {

using com::Variant;

constexpr int32_t kRows = 50000;
constexpr int32_t kBatch = 100;
constexpr int32_t kMiddle = 25001;
constexpr int32_t kNearEnd = 49901;
constexpr int32_t kCounted = 49999;
constexpr int32_t kPage = 25000;

WideApplication &files() {
  static WideApplication made(kRows);
  return made;
}

// The server program with the installation of the wide application, its session opened by a
// first read outside the timing.
struct Remote {
  Remote() {
    data->put_Qorv(files().install());
    batch(Variant::missing(), Variant::missing(), false);
  }

  com::Ptr<qv::IRecordPath> path() { return files().level2_path(); }
  // The identifier of the row at position, as the server reads it.
  std::string row_id_at(int32_t position) {
    com::Ptr<qv::IRecordPath> at = path();
    Variant row_ids, start = Variant::missing(), first_position = Variant::missing();
    Variant from(position);
    int32_t number = 1;
    bool restrict_back_fill = false, exclude_first = false;
    data->ReturnRecordsAsArrays(at, number, start, from, row_ids, restrict_back_fill, exclude_first, first_position);
    return com::CStr(row_ids.array().get({1}));
  }
  int32_t batch(Variant row_id, Variant position, bool with_first_position) {
    Variant row_ids, first_position = with_first_position ? Variant() : Variant::missing();
    int32_t number = kBatch;
    bool restrict_back_fill = false, exclude_first = false;
    com::Ptr<qv::IRecordPath> at = path();
    Variant rows = data->ReturnRecordsAsArrays(at, number, row_id, position, row_ids, restrict_back_fill,
                                               exclude_first, first_position);
    return rows.array().ubound();
  }

  // The grid's page: rows of field texts from a position, with the position of the first.
  int32_t page(int32_t position) {
    Variant row_ids, from(position), first_position(int32_t{0});
    int32_t number = kBatch;
    bool restrict_back_fill = false, exclude_first = false;
    com::Ptr<qv::IRecordPath> at = path();
    Variant rows = blocks->ReturnRecordsAs1DArrays(at, number, Variant::missing(), from, row_ids,
                                                   restrict_back_fill, exclude_first, first_position);
    return com::CLng(first_position) == position ? rows.array().ubound() : -1;
  }

  Variant server = com::CreateObject("QorvCDBServer.cQorv6");
  com::Ptr<qv::ICDBData> data = com::query<qv::ICDBData>(server.object());
  com::Ptr<qv::ICdbBlockWrite> blocks = com::query<qv::ICdbBlockWrite>(server.object());
};

Remote &remote() { return ServerProgram<Remote>::running(); }

// LEVEL2 of the wide application opened through the library in this process.
struct Direct : WideDirect {
  Direct() : WideDirect(files()) {}

  // The rows from the current one on, each as its field texts and its identifier.
  int32_t read_rows(int32_t status) {
    return WideDirect::read_rows(status, kBatch, [](std::vector<std::string> &) {});
  }
  // The position of the current row counted backwards in skips that halve on failure; skips gets
  // the number of skips made.
  int32_t count_position(int64_t &skips) {
    int32_t step = 1000, count = 0, remembered = 0;
    qvCfgCDB_rowno(table, &remembered);
    for (;;) {
      ++skips;
      if (qvCfgCDB_select_skip(table, -step) == QVCFG_E_GOOD) {
        qvCfgCDB_rowno(table, &remembered);
        count += step;
      } else if (step == 1) {
        break;
      } else {
        qvCfgCDB_select_rowno(table, remembered);
        step = std::max(1, static_cast<int32_t>(std::nearbyint(static_cast<float>(step) / 2.0f - 0.5f)));
      }
    }
    return count + 1;
  }

};

Direct &direct() {
  ServerProgram<Remote>::end();
  static Direct opened;
  return opened;
}

void expect_rows(benchmark::State &state, int32_t rows) {
  if (rows != kBatch) state.SkipWithError("short batch");
}

void BM_ServerBatchFromFirstRow(benchmark::State &state) {
  Remote &server = remote();
  for (auto _ : state) expect_rows(state, server.batch(Variant::missing(), Variant::missing(), false));
}
void BM_DirectBatchFromFirstRow(benchmark::State &state) {
  Direct &library = direct();
  for (auto _ : state) expect_rows(state, library.read_rows(library.at_position(1)));
}

void BM_ServerBatchFromRowID(benchmark::State &state) {
  const Variant id(remote().row_id_at(kMiddle));
  for (auto _ : state) expect_rows(state, remote().batch(id, Variant::missing(), false));
}
void BM_DirectBatchFromRowID(benchmark::State &state) {
  const std::string id = direct().row_id_at(kMiddle);
  for (auto _ : state) {
    expect_rows(state, direct().read_rows(direct().at_row(id)));
  }
}

void BM_ServerBatchFromPosition(benchmark::State &state) {
  Remote &server = remote();
  for (auto _ : state) expect_rows(state, server.batch(Variant::missing(), Variant(kNearEnd), false));
}
void BM_DirectBatchFromPosition(benchmark::State &state) {
  Direct &library = direct();
  for (auto _ : state) expect_rows(state, library.read_rows(library.at_position(kNearEnd)));
}

void BM_ServerBatchWithFirstPosition(benchmark::State &state) {
  const Variant id(remote().row_id_at(kMiddle));
  for (auto _ : state) expect_rows(state, remote().batch(id, Variant::missing(), true));
}
void BM_DirectBatchWithFirstPosition(benchmark::State &state) {
  const std::string id = direct().row_id_at(kMiddle);
  int64_t skips = 0;
  for (auto _ : state) {
    direct().at_row(id);
    if (direct().count_position(skips) != kMiddle) state.SkipWithError("wrong position");
    expect_rows(state, direct().read_rows(direct().at_row(id)));
  }
}

void BM_ServerPageWithFirstPosition(benchmark::State &state) {
  Remote &server = remote();
  for (auto _ : state) expect_rows(state, server.page(kPage));
}
void BM_DirectPageWithFirstPosition(benchmark::State &state) {
  Direct &library = direct();
  int64_t skips = 0;
  for (auto _ : state) {
    library.at_position(kPage);
    if (library.count_position(skips) != kPage) state.SkipWithError("wrong position");
    expect_rows(state, library.read_rows(library.at_position(kPage)));
  }
}

void BM_ServerRowPosition(benchmark::State &state) {
  Variant id(remote().row_id_at(kCounted));
  for (auto _ : state) {
    com::Ptr<qv::IRecordPath> at = remote().path();
    if (remote().data->ReturnRowPosition(at, id) != kCounted) state.SkipWithError("wrong position");
  }
}
void BM_DirectRowPosition(benchmark::State &state) {
  const std::string id = direct().row_id_at(kCounted);
  int64_t skips = 0;
  for (auto _ : state) {
    direct().at_row(id);
    if (direct().count_position(skips) != kCounted) state.SkipWithError("wrong position");
  }
  state.counters["skips"] = static_cast<double>(skips) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ServerBatchFromFirstRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerBatchFromRowID)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerBatchFromPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerBatchWithFirstPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerPageWithFirstPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerRowPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectBatchFromFirstRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectBatchFromRowID)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectBatchFromPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectBatchWithFirstPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectPageWithFirstPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectRowPosition)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // The classes as the build registered them.
  ::setenv("QV_SETTINGS_DIR", QV_BUILD_SETTINGS_DIR, 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({
      {"100 rows from the first row, server / direct", "BM_ServerBatchFromFirstRow", "BM_DirectBatchFromFirstRow"},
      {"100 rows from the row identifier of row 25,001, server / direct", "BM_ServerBatchFromRowID",
       "BM_DirectBatchFromRowID"},
      {"100 rows from position 49,901, server / direct", "BM_ServerBatchFromPosition", "BM_DirectBatchFromPosition"},
      {"100 rows from row 25,001 with its position, server / direct", "BM_ServerBatchWithFirstPosition",
       "BM_DirectBatchWithFirstPosition"},
      {"the grid's page of 100 rows from position 25,000 with its position, server / direct",
       "BM_ServerPageWithFirstPosition", "BM_DirectPageWithFirstPosition"},
      {"position of row 49,999, server / direct", "BM_ServerRowPosition", "BM_DirectRowPosition"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
