// The grid interface's table data through the database server's process, beside the same reads
// done directly through the table library in the benchmark's process: 100 rows with their tags'
// attributes from row 25,001 of a table of 50,000 rows whose rows each name a tag. Prints the
// ratio of the pair.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "com/basic.h"
#include "com/create.h"
#include "interfaces/qorv_grid.h"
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

WideApplication &files() {
  static WideApplication made(kRows, true);
  return made;
}

// The server program with the installation of the wide application.
struct Remote {
  Remote() { grid->put_Qorv(files().install()); }

  com::Ptr<qv::IRecordPath> path() { return files().level2_path(); }
  com::Ptr<qv::ITableData> batch(const std::string &from, int32_t &number) {
    bool more = false, inclusive = true;
    std::string start = from;
    Variant no_skip = Variant::missing(), no_list = Variant::missing();
    com::Ptr<qv::IRecordPath> at = path();
    return grid->GetTableData(at, number, more, inclusive, start, no_skip, no_list);
  }
  std::string row_id_at(int32_t position) {
    int32_t one = 1;
    bool more = false, inclusive = false;
    std::string no_start;
    Variant skip(position - 1), no_list = Variant::missing();
    com::Ptr<qv::IRecordPath> at = path();
    return grid->GetTableData(at, one, more, inclusive, no_start, skip, no_list)->get_Item(Variant(1))->get_RowID();
  }

  Variant server = com::CreateObject("QorvCDBServer.cQorv6");
  com::Ptr<qv::IQorvGrid> grid = com::query<qv::IQorvGrid>(server.object());
};

Remote &remote() { return ServerProgram<Remote>::running(); }

// The rows of LEVEL2 read through the library: each row's field texts, its identifier, and the
// attributes of the tag that its OWNER names.
struct Direct : WideDirect {
  Direct() : WideDirect(files()) {
    bench_require(qvCfgObj_get_cdb(session, &objects) == QVCFG_E_GOOD && qvCfgTag_create(&tag) == QVCFG_E_GOOD);
    bench_require(qvCfgCDB_find_fld(table, "OWNER", &owner) == QVCFG_E_GOOD);
  }

  int32_t read_rows(int32_t status) {
    return WideDirect::read_rows(status, kBatch, [&](std::vector<std::string> &row) {
      char name[64];
      qvCfgFld_get_value(owner, name, sizeof name);
      row.push_back(tag_attributes(name));
    });
  }

  // The tag's attributes as one text, read from its stored row.
  std::string tag_attributes(const char *name) {
    qvCfgObj_select_end(objects);
    qvCfgObj_select_begin(objects);
    std::string attributes;
    if (qvCfgObj_select_name(objects, name, tag) == QVCFG_E_GOOD) {
      char value[128];
      for (int32_t attribute = QVCFGTAG_ATTR_NAME; attribute <= QVCFGTAG_ATTR_CHGBITS; ++attribute) {
        qvCfgTag_get_attrval(tag, attribute, value, sizeof value);
        attributes += std::string(value) + ",";
      }
    }
    qvCfgObj_select_end(objects);
    return attributes;
  }

  QVCFG_CDB *objects = nullptr;
  QVCFG_TAG *tag = nullptr;
  QVCFG_FLD *owner = nullptr;
};

Direct &direct() {
  ServerProgram<Remote>::end();
  static Direct opened;
  return opened;
}

void BM_ServerTableDataWithTags(benchmark::State &state) {
  const std::string from = remote().row_id_at(kMiddle);
  for (auto _ : state) {
    int32_t number = kBatch;
    com::Ptr<qv::ITableData> data = remote().batch(from, number);
    if (number != kBatch || data->get_Item(Variant(1))->get_Fields()->get_Item(Variant("OWNER"))->get_TagAttributes() ==
                                nullptr) {
      state.SkipWithError("short batch or no attributes");
    }
  }
}
void BM_DirectTableDataWithTags(benchmark::State &state) {
  const std::string from = direct().row_id_at(kMiddle);
  for (auto _ : state) {
    if (direct().read_rows(direct().at_row(from)) != kBatch) state.SkipWithError("short batch");
  }
}

BENCHMARK(BM_ServerTableDataWithTags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectTableDataWithTags)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // The classes as the build registered them.
  ::setenv("QV_SETTINGS_DIR", QV_BUILD_SETTINGS_DIR, 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({
      {"100 rows with tag attributes from row 25,001, server / direct", "BM_ServerTableDataWithTags",
       "BM_DirectTableDataWithTags"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
