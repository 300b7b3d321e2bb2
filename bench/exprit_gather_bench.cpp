// The editor gathers its language data again on every change of the logic tables: the key file
// and the variable names of both domains. With 5,000 rows of variables in each domain, that
// gathering beside a plain walk over the same rows through the table library (a session, one
// selection per domain, each TAG value read).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cCfgTableSession.h"
#include "cRXIHelper.h"
#include "logic_table_names.h"
#include "ratio_reporter.h"
#include "temp_dir.h"

namespace {

// FillDomain runs once for each of the two domains, so the sample tables gain 10,000 rows. The
// ratio's label in main repeats the 5,000 as plain text and has to be changed along with this.
constexpr int kRowsPerDomain = 5000;

// Every tenth variable an array element, as procedures name them.
void FillDomain(QVCFG_CDB *table, const char *domain) {
  QVCFG_SEQFLD *sequence = nullptr;
  QVCFG_DOMFLD *domain_field = nullptr;
  QVCFG_FLD *tag = nullptr;
  QVCFG_VALERR *error = nullptr;
  if (qvCfgCDB_get_seqfld(table, &sequence) != 0 || qvCfgCDB_get_domfld(table, &domain_field) != 0 ||
      qvCfgCDB_find_fld(table, "TAG", &tag) != 0 || qvCfgValErr_create(&error) != 0) {
    std::abort();
  }
  // Sequence numbers start again for each domain and leave gaps of ten: row 0 gets 100000, row 1
  // gets 100010 and the last, row 4999, gets 149990.
  for (int i = 0; i < kRowsPerDomain; ++i) {
    // Rows 0, 10, 20 and so on get the suffix, for example "_TAG10[4]" after the domain, while row
    // 11 stays "_TAG11"; that makes 500 array elements in a domain.
    std::string name = std::string(domain) + "_TAG" + std::to_string(i) + (i % 10 == 0 ? "[4]" : "");
    qvCfgDom_set_value(domain_field, domain);
    qvCfgSeq_set_value(sequence, 100000 + i * 10);
    qvCfgFld_set_value(tag, name.c_str());
    if (qvCfgCDB_row_insert(table, error) != 0) std::abort();
  }
  qvCfgValErr_destroy(&error);
}

struct Sample {
  // Declared first because install and app are built from it; members are destroyed in reverse
  // order, so it also goes last.
  TempDir dir;
  std::string install = dir / "install", app = dir / "app";
  // Works on copies of the samples, so the inserted rows never reach the originals. Any failed
  // step aborts the program, since timings over a partly filled table would mean nothing.
  Sample() {
    std::filesystem::copy(QV_SAMPLES_DIR "/install", install, std::filesystem::copy_options::recursive);
    std::filesystem::copy(QV_SAMPLES_DIR "/app", app, std::filesystem::copy_options::recursive);
    exprit::cCfgTableSession tables(install, app);
    if (!tables.OpenSession()) std::abort();
    QVCFG_CDB *table = tables.FindTableOfTask(exprit::kLogicTask, exprit::kVariablesTable, 1);
    if (table == nullptr) std::abort();
    FillDomain(table, exprit::kSharedDomain);
    FillDomain(table, exprit::kUserDomain);
    // The session ends here, before either benchmark opens the same installation through its own.
    tables.CloseAll();
  }
};

// Built on the first call and then shared by both benchmarks. Each calls it ahead of its timing
// loop, so the copying and the 10,000 inserts stay out of the measured time.
const Sample &TheSample() {
  static const Sample sample;
  return sample;
}

void BM_GatherData(benchmark::State &state) {
  const Sample &sample = TheSample();
  exprit::cRXIHelper helper;
  // One helper serves all passes, so each GatherData after the first repeats the gathering on an
  // object that has already done it.
  helper.SetDirectories(sample.install, sample.app);
  for (auto _ : state) {
    if (helper.GatherData() != 0) state.SkipWithError("GatherData failed");
    std::vector<std::string> names;
    helper.GetUserTagList(names);
    benchmark::DoNotOptimize(names.size());
  }
}
BENCHMARK(BM_GatherData)->Unit(benchmark::kMillisecond);

void BM_SelectWalk(benchmark::State &state) {
  const Sample &sample = TheSample();
  for (auto _ : state) {
    // Opening and closing the session belong to the measured pass here, as does finding the table
    // and its fields.
    exprit::cCfgTableSession tables(sample.install, sample.app);
    if (!tables.OpenSession()) state.SkipWithError("no session");
    QVCFG_CDB *table = tables.FindTableOfTask(exprit::kLogicTask, exprit::kVariablesTable, 3);
    QVCFG_DOMFLD *domain = nullptr;
    QVCFG_FLD *tag = nullptr;
    if (table == nullptr || qvCfgCDB_get_domfld(table, &domain) != 0 || qvCfgCDB_find_fld(table, "TAG", &tag) != 0) {
      state.SkipWithError("no table");
      break;
    }
    size_t rows = 0;
    char value[81];
    for (const char *name : {exprit::kSharedDomain, exprit::kUserDomain}) {
      // Each domain gets its own selection: begin, then the domain's value, then the first row,
      // and an end before the next domain begins.
      qvCfgCDB_select_begin(table);
      qvCfgDom_set_value(domain, name);
      // A return of 0 means a row was found; any other value ends the walk.
      for (int32_t at = qvCfgCDB_select_first(table); at == 0; at = qvCfgCDB_select_next(table)) {
        qvCfgFld_get_value(tag, value, sizeof value);
        ++rows;
      }
      qvCfgCDB_select_end(table);
    }
    tables.CloseAll();
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_SelectWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  // The last two strings are the names under which BENCHMARK registers the functions, so renaming
  // one of those means changing it here too.
  RatioReporter reporter({{"GatherData / select walk (5,000 rows a domain)", "BM_GatherData", "BM_SelectWalk"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
