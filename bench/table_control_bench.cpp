// A CdbSelectNext walk over 10,000 rows through the table-access control, called by name as the
// server and the tree call it, beside the same walk through the library's own functions. Prints
// the ratio control/library after the figures.
#include <benchmark/benchmark.h>

#include "com/basic.h"
#include "com/create.h"
#include "com/late_binding.h"
#include "com/testing/com_environment.h"
#include "points_session.h"
#include "ratio_reporter.h"

namespace {

using com::Variant;

void BM_LibraryWalk(benchmark::State &state) {
  PointsSession session;
  session.fill();
  for (auto _ : state) {
    session.begin();
    // Starts at 1 because select_first already stands on a row: 10,000 rows are that one and 9,999
    // successful calls of select_next.
    int count = 1;
    if (qvCfgCDB_select_first(session.points()) != QVCFG_E_GOOD) std::abort();
    while (qvCfgCDB_select_next(session.points()) == QVCFG_E_GOOD) ++count;
    if (count != kPointRows) std::abort();
    qvCfgCDB_select_end(session.points());
  }
}

// The points table through the control.
class ControlPoints {
 public:
  // Opens a session of its own on the installation of files and tries the indexes from 0 until the
  // file name is points.ac; an index that SessNthAc refuses aborts the run. Arguments wrapped in
  // Variant::ref are filled in by the control, and the handles kept here serve every later call.
  explicit ControlPoints(const PointsSession &files) : control_(com::CreateObject("ZADORUre.QvCfg")) {
    if (com::CLng(call("SessOpen", files.install(), files.app(), Variant::ref(session_))) != QVCFG_E_GOOD) std::abort();
    for (int32_t i = 0;; ++i) {
      int32_t ac = 0;
      if (com::CLng(call("SessNthAc", session_, i, Variant::ref(ac))) != QVCFG_E_GOOD) std::abort();
      if (com::CStr(call("AcGetFilename", ac)) != "points.ac") continue;
      call("AcOpenCdbs", ac, int32_t{0});
      call("AcNthHdrcdb", ac, int32_t{0}, Variant::ref(table_));
      break;
    }
    call("CdbGetDomfld", table_, Variant::ref(domain_));
    call("CdbFindSelfld", table_, "GROUP", Variant::ref(group_));
    call("CdbFindSelfld", table_, "NAME", Variant::ref(name_));
  }
  // Begins the selection of the group "G" from its first row on.
  void begin() {
    // The values go in before CdbSelectBegin, and each walk needs a new begin because it finishes
    // with CdbSelectEnd.
    call("DomSetValue", domain_, "SHARED");
    call("SelSetValue", group_, "G");
    call("SelSetValue", name_, "");
    if (com::CLng(call("CdbSelectBegin", table_)) != QVCFG_E_GOOD) std::abort();
  }
  ~ControlPoints() { call("SessClose", Variant::ref(session_)); }

  template <class... A>
  Variant call(const char *name, A &&...args) {
    return com::call(control_, name, std::forward<A>(args)...);
  }
  int32_t table() const { return table_; }

 private:
  Variant control_;
  int32_t session_ = 0;
  int32_t table_ = 0;
  int32_t domain_ = 0, group_ = 0, name_ = 0;
};

void BM_ControlWalk(benchmark::State &state) {
  PointsSession files;
  files.fill();
  // The rows are written through the library, whose session is closed before the control opens its
  // own. As points is declared after files, it is destroyed first, so SessClose runs while files
  // still exists.
  files.close();
  ControlPoints points(files);
  for (auto _ : state) {
    points.begin();
    int count = 1;
    if (com::CLng(points.call("CdbSelectFirst", points.table())) != QVCFG_E_GOOD) std::abort();
    while (com::CLng(points.call("CdbSelectNext", points.table())) == QVCFG_E_GOOD) ++count;
    if (count != kPointRows) std::abort();
    points.call("CdbSelectEnd", points.table());
  }
}

// The reporter divides times given in each benchmark's own unit, so both of a pair must be
// registered with the same one; milliseconds against microseconds would shift the ratio by 1,000.
BENCHMARK(BM_LibraryWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // Declared first so that it is there before a benchmark creates the control and is destroyed
  // after the other locals of main.
  com::testing::ComEnvironment environment;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"control by name / library, CdbSelectNext walk over 10,000 rows", "BM_ControlWalk",
                           "BM_LibraryWalk"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
