// One creation of 100 instances of an application-object template whose 10 record templates
// (alarm groups) and 1 separate-file template make 10 records and 1 file per instance: the
// template server in this process, the configuration database server, the table-change hub and
// the application-object hub each in its own. Beside it the same 1,000 records written directly
// through one server's IAppObjWrite, with the same values, and the same 100 files written with
// qvfs::replace_file. Every iteration works on a fresh copy of the application, made while the
// timing is paused. Prints the ratio, the time per instance and whether the six instance tables
// were opened once for the whole creation. Beside the creation too, what the creation's records
// of its record in progress cost alone: kept, answered and cleared for each of the 1,000 records.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/connection.h"
#include "ado/recordset.h"
#include "bench_files.h"
#include "com/create.h"
#include "com/events.h"
#include "com/late_binding.h"
#include "com/object.h"
#include "com/testing/com_environment.h"
#include "interfaces/app_obj_write.h"
#include "interfaces/string_processing.h"
#include "interfaces/templatelib.h"
#include "model/AOObjectServer.h"
#include "qvfs/fs.h"
#include "ratio_reporter.h"
#include "server/record_intents.h"

namespace {

constexpr int32_t kInstances = 100, kRecordTemplates = 10;
constexpr const char *kGroups = "ALARM/SHARED/ALMGRP";

// The values of record template k for instance n, as the template writes them.
std::string group_values(int32_t k, const std::string &n) {
  return "GROUP=R" + std::to_string(k) + "-" + n + ",DESCR=group " + n;
}
std::string report_text(const std::string &n) { return "Station " + n + "|line " + n + "|end " + n + "\r\n"; }

// The installation and the application with the templates stored, copied for each iteration.
struct Originals {
  Originals() {
    namespace fs = std::filesystem;
    fs::copy(QV_SAMPLES_DIR "/install", install, fs::copy_options::recursive);
    fs::copy(QV_SAMPLES_DIR "/app", app, fs::copy_options::recursive);
    ::setenv("QORV", install.c_str(), 1);
    com::Ptr<templatelib::AOObjectServer> server = com::make<templatelib::AOObjectServer>();
    if (!server->OpenInstanceDatabase(app)) std::abort();
    com::Variant dispatch(com::Ptr<com::IDispatch>(server->dispatch()));
    auto made = [&](const std::string &name, int32_t kind,
                    const std::vector<std::pair<const char *, std::string>> &properties) {
      com::Ptr<qv::I_AOObject> AO =
          com::query<qv::I_AOObject>(com::call(dispatch, "Create", app, name, name, kind).object());
      for (const auto &[property, value] : properties)
        AO->get_Properties()->get_Item(com::Variant(property))->put_Value(value);
      AO->put_InstanceBaseName(name);
      AO->put_DefaultInstances("1");
      return server->UpdateObject(AO);
    };
    const std::string station = made("Station", qv::AOApplicationObject, {})->get_ID();
    for (int32_t k = 1; k <= kRecordTemplates; ++k) {
      const std::string child = made("R" + std::to_string(k), qv::AOQorvRecord,
                                     {{"TablePath", kGroups},
                                      {"RecordFieldValues", group_values(k, "{InstanceNumber}")},
                                      {"DuplicateRecordAction", "0"}})
                                    ->get_ID();
      server->AddChildObject(app, station, station, "", child, "");
    }
    const std::string report = made("Report", qv::AOQorvFile,
                                    {{"FileRecordPath", "MATHLOGIC/SHARED/REPORTS!$FILENAME=b{InstanceNumber}.txt"},
                                     {"FileHeaderText", "Station {InstanceNumber}|"},
                                     {"InstanceText", "line {InstanceNumber}|"},
                                     {"FileFooterText", "end {InstanceNumber}"},
                                     {"FileObjectCreation", "1"},
                                     {"FileExistsAction", "1"}})
                                   ->get_ID();
    server->AddChildObject(app, station, station, "", report, "");
  }
  ~Originals() {
    // The server processes may still be letting go of their lock files.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // A fresh copy of the application.
  std::string copy() {
    const std::string fresh = dir + "/app" + std::to_string(++copies);
    std::filesystem::copy(app, fresh, std::filesystem::copy_options::recursive);
    return fresh;
  }

  std::string dir = bench_fresh_dir();
  std::string install = dir + "/install", app = dir + "/app";
  int32_t copies = 0;
};

// The number of rows of an instance table.
int32_t count(const std::string &app, const std::string &table) {
  ado::Connection connection;
  connection.Open(app + "/APPOBJ/AOInstances.mdb");
  ado::Recordset rows;
  rows.Open("SELECT COUNT(*) FROM " + table, connection);
  return com::CLng(rows.Fields().Item(0).Value());
}

// A sink of the server's progress events that keeps the six instance recordsets as they are at
// the first question they are open for (copies share the open table), and counts the questions
// asked while those stay open and after they were closed: a reopening closes them first.
class RecordsetWatch final : public com::Object<RecordsetWatch, qv::AOObjectServerEvents> {
 public:
  explicit RecordsetWatch(const com::Ptr<templatelib::AOObjectServer> &server) : server_(server.get()) {
    com::advise(com::Variant(server->dispatch()), qv::AOObjectServerEvents::iid, com::Variant(dispatch()));
  }
  void ProvideFeedback(const std::string &, const std::string &, bool &) override {
    const templatelib::AOObjectServer &s = *server_;
    if (first.empty() && s.DetailsRecordset) {
      for (const std::optional<ado::Recordset> *recordset :
           {&s.DefinitionsRecordset, &s.RelationshipsRecordset, &s.VariableValuesRecordset, &s.RowIDsRecordset,
            &s.FileIDsRecordset, &s.DetailsRecordset}) {
        if (*recordset) first.push_back(**recordset);
      }
    }
    if (first.empty()) return;
    bool open = true;
    for (const ado::Recordset &recordset : first) open = open && recordset.IsOpen();
    ++(open ? while_open : after_closing);
  }
  void EndFeedBack() override {}
  void BeginFeedBack(int32_t &) override {}
  void ProvideDetails(const std::string &) override {}

  std::vector<ado::Recordset> first;
  int32_t while_open = 0, after_closing = 0;

 private:
  templatelib::AOObjectServer *server_;
};

// Made at the first benchmark, ended before the automation environment is.
struct Bench {
  Originals originals;
  com::Ptr<templatelib::AOObjectServer> server = com::make<templatelib::AOObjectServer>();
  com::Ptr<qv::IAppObjWrite> direct = com::create<qv::IAppObjWrite>("QorvCDBServer.cQorv6");
  com::Ptr<qv::IStringProcessing> strings = com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing");
};
std::optional<Bench> &made_bench() {
  static std::optional<Bench> made;
  return made;
}
Bench &bench() {
  if (!made_bench()) {
    made_bench().emplace();
    made_bench()->direct->put_Qorv(made_bench()->originals.install);
  }
  return *made_bench();
}

void BM_CreateIObject(benchmark::State &state) {
  Bench &b = bench();
  for (auto _ : state) {
    state.PauseTiming();
    b.server->Connections.close_all();
    const std::string app = b.originals.copy();
    com::Ptr<RecordsetWatch> watch = com::make<RecordsetWatch>(b.server);
    state.ResumeTiming();
    std::string parent_path;
    bool feedback = false;
    const std::string id = b.server->CreateIObject(b.originals.install, app, "Station", "", com::Variant(kInstances),
                                                   parent_path, feedback);
    state.PauseTiming();
    if (id.empty() || count(app, "RowIDs") != kInstances * kRecordTemplates || count(app, "FileIDs") != kInstances) {
      state.SkipWithError("not every record and file made");
    }
    state.counters["questions, tables open"] = watch->while_open;
    state.counters["questions, tables reopened"] = watch->after_closing;
    state.ResumeTiming();
  }
  state.counters["per instance"] =
      benchmark::Counter(static_cast<double>(kInstances) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WriteRecordsAndFilesDirectly(benchmark::State &state) {
  Bench &b = bench();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string app = b.originals.copy();
    std::filesystem::create_directories(app + "/SHARED/gen");
    com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    path->SetPathText(app + "/" + kGroups);
    state.ResumeTiming();
    for (int32_t n = 1; n <= kInstances; ++n) {
      const std::string number = std::to_string(n);
      for (int32_t k = 1; k <= kRecordTemplates; ++k) {
        com::Variant values = b.strings->ParseFieldList(com::Variant(group_values(k, number)), com::Variant(false));
        com::Variant attributes = b.strings->ParseAttributeList(com::Variant(std::string()));
        int32_t mode = qv::QV6KeepExisting, rules = 0;
        b.direct->WriteRecord(path, values, attributes, mode, rules);
      }
      if (!qvfs::replace_file(app + "/SHARED/gen/b" + number + ".txt", report_text(number))) {
        state.SkipWithError("a file not written");
      }
    }
  }
  state.counters["per instance"] =
      benchmark::Counter(static_cast<double>(kInstances) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RecordIntentsAlone(benchmark::State &state) {
  Bench &b = bench();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string app = b.originals.copy();
    state.ResumeTiming();
    std::shared_ptr<templatelib::RecordIntentFile> file = templatelib::RecordIntentFile::Create(app + "/APPOBJ");
    if (!file) state.SkipWithError("no record intent file");
    for (int32_t n = 1; file && n <= kInstances; ++n) {
      const std::string number = std::to_string(n);
      for (int32_t k = 1; k <= kRecordTemplates; ++k) {
        const templatelib::RecordIntent intent{b.originals.install, app + "/" + kGroups,
                                               "Station." + number + ".R" + std::to_string(k) + "." + number,
                                               "{00000000-0000-0000-0000-000000000000}", n,
                                               {{"GROUP", "R" + std::to_string(k) + "-" + number},
                                                {"DESCR", "group " + number}},
                                               ""};
        if (!file->Begin(intent) || !file->Written("{00000000-0000-0000-0000-000000000000}A")) {
          state.SkipWithError("a record intent not written");
        }
        file->Clear();
      }
    }
    file.reset();
  }
}

BENCHMARK(BM_CreateIObject)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WriteRecordsAndFilesDirectly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_RecordIntentsAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char **argv) {
  com::testing::ComEnvironment environment;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"CreateIObject of 100 instances / the same records and files written directly",
                           "BM_CreateIObject", "BM_WriteRecordsAndFilesDirectly"},
                          {"the records of the records in progress alone / CreateIObject of 100 instances",
                           "BM_RecordIntentsAlone", "BM_CreateIObject"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  made_bench().reset();
  benchmark::Shutdown();
  return 0;
}
