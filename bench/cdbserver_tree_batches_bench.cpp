// The tree's row batches through the database server's process, beside the same reads done
// directly through the table library in the benchmark's process: 100 rows with two display
// fields and one needed field, from the first row and after row 25,000 of a table of 50,000
// rows. Every server call opens the AC's tables afresh and closes them, so the direct reads do
// too; opening and closing them alone shows that share. Prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "interfaces/qorv_tree.h"
#include "qvcfg.h"
#include "ratio_reporter.h"
#include "server_program.h"
#include "wide_application.h"

namespace {

using com::Variant;

constexpr int32_t kRows = 50000;
constexpr int32_t kBatch = 100;
constexpr int32_t kStart = 25000;

WideApplication &files() {
  static WideApplication made(kRows);
  return made;
}

struct Remote {
  Remote() { tree->put_Qorv(files().install()); }

  // The batch after the row start names (from the first row for "").
  Variant rows(const std::string &start) {
    Variant children;
    bool more = false, load_all = false;
    std::string next, delimiter = " ";
    return tree->ReturnRecords(files().level2_path(), "1,2", "NAME", children, more, next, start, delimiter, load_all);
  }
  int32_t batch(const std::string &start) { return rows(start).array().ubound(2); }
  // The identifier of the row at a position, from the row key of the last row of a batch that
  // ends there.
  std::string row_id_at(int32_t position) {
    tree->put_NumAddedRecords(position);
    const Variant read = rows("");
    tree->put_NumAddedRecords(kBatch);
    const std::string key = com::CStr(read.array().get({2, position}));
    const size_t from = key.find('=') + 1;
    return key.substr(from, key.find(',') - from);
  }

  Variant server = com::CreateObject("QorvCDBServer.cQorv6");
  com::Ptr<qv::IQorvTree> tree = com::query<qv::IQorvTree>(server.object());
};

Remote &remote() { return ServerProgram<Remote>::running(); }

// LEVEL2 through the library: per batch the AC's tables opened, the selection of the one group
// begun and positioned, the rows' two fields, identifiers and sequence read, the tables closed.
struct Direct {
  Direct() { ac = files().open_session(&session); }
  ~Direct() { qvCfgSess_close(&session); }

  int32_t batch(const std::string &start) {
    QVCFG_CDB *table = open_wide_tables(ac);
    QVCFG_FLD *rowid = nullptr, *first = nullptr, *second = nullptr;
    QVCFG_SEQFLD *sequence = nullptr;
    select_wide_group(table);
    qvCfgCDB_get_RowIDfld(table, &rowid);
    const bool sequenced = qvCfgCDB_get_seqfld(table, &sequence) == QVCFG_E_GOOD;
    qvCfgCDB_nth_fld(table, 0, &first);
    qvCfgCDB_nth_fld(table, 1, &second);
    int32_t status = qvCfgCDB_select_begin(table);
    if (status == QVCFG_E_GOOD) status = qvCfgCDB_select_first(table);
    if (!start.empty()) {
      qvCfgCDB_select_rowid(table, start.c_str());
      status = qvCfgCDB_select_next(table);
    }
    int32_t count = 0;
    char text[256];
    std::string display, key;
    while (status == QVCFG_E_GOOD && count < kBatch) {
      qvCfgFld_get_value(first, text, sizeof text);
      display = text;
      qvCfgFld_get_value(second, text, sizeof text);
      display += std::string(" ") + text;
      qvCfgRowID_get_value(rowid, text, sizeof text);
      key = std::string("$ROW=") + text;
      int32_t sequence_value = 0;
      if (sequenced) qvCfgSeq_get_value(sequence, &sequence_value);
      ++count;
      status = qvCfgCDB_select_next(table);
    }
    qvCfgCDB_select_end(table);
    qvCfgAC_close_cdbs(ac);
    return count;
  }
  void open_and_close() {
    open_wide_tables(ac);
    qvCfgAC_close_cdbs(ac);
  }

  QVCFG_SESS *session = nullptr;
  QVCFG_AC *ac = nullptr;
};

Direct &direct() {
  ServerProgram<Remote>::end();
  static Direct opened;
  return opened;
}

std::string &start_row() {
  static std::string id;
  return id;
}

void BM_ServerTreeBatchFirst(benchmark::State &state) {
  // The table is filled and the server started before the timing begins.
  remote().batch("");
  for (auto _ : state) {
    if (remote().batch("") != kBatch) state.SkipWithError("short batch");
  }
}
void BM_ServerTreeBatchMiddle(benchmark::State &state) {
  if (start_row().empty()) start_row() = remote().row_id_at(kStart);
  for (auto _ : state) {
    if (remote().batch(start_row()) != kBatch) state.SkipWithError("short batch");
  }
}
void BM_DirectTreeBatchFirst(benchmark::State &state) {
  for (auto _ : state) {
    if (direct().batch("") != kBatch) state.SkipWithError("short batch");
  }
}
void BM_DirectTreeBatchMiddle(benchmark::State &state) {
  for (auto _ : state) {
    if (direct().batch(start_row()) != kBatch) state.SkipWithError("short batch");
  }
}
void BM_DirectOpenAndCloseTables(benchmark::State &state) {
  for (auto _ : state) direct().open_and_close();
}

BENCHMARK(BM_ServerTreeBatchFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerTreeBatchMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectTreeBatchFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectTreeBatchMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectOpenAndCloseTables)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // The classes as the build registered them.
  ::setenv("QV_SETTINGS_DIR", QV_BUILD_SETTINGS_DIR, 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({
      {"tree batch of 100 from the first row, server / direct", "BM_ServerTreeBatchFirst", "BM_DirectTreeBatchFirst"},
      {"tree batch of 100 after row 25,000, server / direct", "BM_ServerTreeBatchMiddle",
       "BM_DirectTreeBatchMiddle"},
      {"share of opening and closing the AC's tables in the direct batch", "BM_DirectOpenAndCloseTables",
       "BM_DirectTreeBatchFirst"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
