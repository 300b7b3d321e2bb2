// Reading templates at the template server: GetAOObject of a record template with 200 variables
// and its property row, beside SQLite's own prepared statements running the same three queries
// and reading every column; and ReturnTVariables over 1,000 variables of which 100 are
// application constants (one more query each). Prints the ratio server/SQLite of the first.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "ado/command.h"
#include "ado/connection.h"
#include "bench_files.h"
#include "com/create.h"
#include "com/testing/com_environment.h"
#include "interfaces/template_data.h"
#include "model/AOObjectServer.h"
#include "ratio_reporter.h"
#include "schema/instance_schema.h"

namespace {

// Times two calls of the template server on instance databases that are each built once per
// process and then only read. GetAOObject and the bare SQLite statements read the same database,
// so both sides of the ratio see the same rows, while ReturnTVariables has a database of its own.
// Both server benchmarks share one server object, and building the databases stays outside the
// timed loops.
constexpr int kTemplateVariables = 200;
constexpr int kVariables = 1000;
constexpr int kConstants = 100;
constexpr char kTemplateID[] = "{B0000000-0000-4000-8000-000000000001}";

// Each query takes the template's ID as its one parameter. The count of three is repeated in the
// statements array and the prepare loop of BM_RawSQLiteThreeQueries, so a query added here must be
// added there too.
const char *const kQueries[] = {
    "SELECT * FROM ClassDefinitions WHERE ID = ?",
    "SELECT d.* FROM ClassTVariablesXREF AS x JOIN ClassTVariableDefinitions AS d ON d.ID = x.TVariableID "
    "WHERE x.ClassID = ? ORDER BY x.rowid",
    "SELECT * FROM ClassRecordObjects WHERE ID = ?",
};

// The index fills the seven digits after the A, so 7 gives {A0000007-0000-4000-8000-000000000000}.
std::string variable_id(int i) {
  char text[64];
  std::snprintf(text, sizeof text, "{A%07d-0000-4000-8000-000000000000}", i);
  return text;
}

// Values are appended in the order given, which has to be the order of the question marks in the
// statement.
void run(const ado::Connection &connection, const std::string &statement, std::vector<com::Variant> values = {}) {
  ado::Command command(connection, statement);
  for (com::Variant &value : values) command.Append(std::move(value));
  command.Execute();
}

// An application directory whose instance database holds what fill puts in it.
template <class Fill>
std::string application(const char *name, Fill fill) {
  const std::string directory = work_dir() + "/" + name;
  std::filesystem::create_directories(directory + "/APPOBJ");
  const std::string file = directory + "/APPOBJ/AOInstances.mdb";
  templatelib::WriteBlankInstanceDatabase(file);
  ado::Connection connection;
  connection.Open(file);
  // One transaction around all the inserts, 402 of them for the record template, spares SQLite a
  // commit for each.
  connection.BeginTrans();
  fill(connection);
  connection.CommitTrans();
  return directory;
}

std::string settings_text(int32_t kind, int32_t scope) {
  auto settings = com::create<qv::ITemplateReplication>("QorvCDBObjects.cTemplateReplication");
  settings->put_Kind(kind);
  // Scope 0 leaves whatever scope the new object starts with.
  if (scope != 0) settings->put_Scope(scope);
  return settings->get_TextForm();
}

const std::string &record_template_application() {
  // A function-local static, so the database is filled on the first call only; Google Benchmark
  // may call a benchmark function several times while it settles the iteration count.
  static const std::string made = application("record", [](const ado::Connection &connection) {
    run(connection,
        "INSERT INTO ClassDefinitions (ID, ObjectName, Description, ObjectType, DefaultNumberofInstances, "
        "InstanceBaseName, InstanceKey, IAddressMultiplier, IAddressOffset) VALUES (?, 'Pump', 'A pump', 0, '4', "
        "'PUMP', 'P{N}', 1, 0)",
        {com::Variant(kTemplateID)});
    run(connection,
        "INSERT INTO ClassRecordObjects VALUES (?, 'ANALOG', 'GROUPS', 'NAME={Tag},DESC={Desc}', 'NAME=K', '1', 'NAME')",
        {com::Variant(kTemplateID)});
    const std::string series = settings_text(1, 0);
    for (int i = 0; i < kTemplateVariables; ++i) {
      run(connection, "INSERT INTO ClassTVariableDefinitions VALUES (?, ?, ?, ?, '', ?)",
          {com::Variant(variable_id(i)), com::Variant("Variable" + std::to_string(i)), com::Variant(std::to_string(i)),
           com::Variant(series), com::Variant("variable of the pump")});
      // The link row ties the variable to the template: the second query joins through it and
      // sorts by its rowid, so insertion order is the order read.
      run(connection, "INSERT INTO ClassTVariablesXREF VALUES (?, ?)",
          {com::Variant(kTemplateID), com::Variant(variable_id(i))});
    }
  });
  return made;
}

const std::string &many_variables_application() {
  static const std::string made = application("variables", [](const ado::Connection &connection) {
    const std::string constant = settings_text(5, 2), series = settings_text(1, 0);
    // 1000 / 100 = 10, so rows 0, 10, 20 and on to 990 get the constant's settings, 100 in all.
    // 7919 shares no factor with 1000, so the names are Variable0 to Variable999, each once but
    // out of row order: row 1 is Variable919, row 2 Variable838.
    for (int i = 0; i < kVariables; ++i) {
      run(connection, "INSERT INTO ClassTVariableDefinitions VALUES (?, ?, ?, ?, '', 'listed')",
          {com::Variant(variable_id(i)), com::Variant("Variable" + std::to_string((i * 7919) % kVariables)),
           com::Variant(std::to_string(i)), com::Variant(i % (kVariables / kConstants) == 0 ? constant : series)});
    }
  });
  return made;
}

com::Ptr<templatelib::AOObjectServer> &server() {
  static com::Ptr<templatelib::AOObjectServer> made = com::make<templatelib::AOObjectServer>();
  return made;
}

void BM_GetAOObject(benchmark::State &state) {
  const std::string &app = record_template_application();
  std::string no_name;
  for (auto _ : state) {
    com::Ptr<qv::I_AOObject> pump = server()->GetAOObject(app, kTemplateID, no_name);
    if (!pump || pump->get_Variables()->get_Count() != kTemplateVariables) state.SkipWithError("not read");
    benchmark::DoNotOptimize(pump);
  }
}

void BM_RawSQLiteThreeQueries(benchmark::State &state) {
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2((record_template_application() + "/APPOBJ/AOInstances.mdb").c_str(), &db,
                      SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::abort();
  }
  sqlite3_stmt *statements[3] = {};
  for (int q = 0; q < 3; ++q) {
    if (sqlite3_prepare_v2(db, kQueries[q], -1, &statements[q], nullptr) != SQLITE_OK) std::abort();
  }
  size_t bytes = 0;
  for (auto _ : state) {
    for (sqlite3_stmt *statement : statements) {
      // SQLITE_STATIC has SQLite use the pointer without copying the text, which holds because
      // kTemplateID lives as long as the program.
      sqlite3_bind_text(statement, 1, kTemplateID, -1, SQLITE_STATIC);
      while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
          // The text is asked for first, so that sqlite3_column_bytes gives the length of that
          // text; a NULL column gives a null pointer and adds nothing.
          const unsigned char *text = sqlite3_column_text(statement, c);
          if (text != nullptr) bytes += static_cast<size_t>(sqlite3_column_bytes(statement, c));
        }
      }
      // Without the reset the next iteration's bind would be refused with SQLITE_MISUSE.
      sqlite3_reset(statement);
    }
  }
  benchmark::DoNotOptimize(bytes);
  for (sqlite3_stmt *statement : statements) sqlite3_finalize(statement);
  sqlite3_close(db);
}

void BM_ReturnTVariables(benchmark::State &state) {
  const std::string &app = many_variables_application();
  for (auto _ : state) {
    com::Variant no_parent = com::Variant::missing();
    com::Ptr<qv::I_AOTVariables> variables = server()->ReturnTVariables(app, no_parent);
    if (variables->get_Count() != kVariables) state.SkipWithError("not listed");
    benchmark::DoNotOptimize(variables);
  }
}

BENCHMARK(BM_GetAOObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSQLiteThreeQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReturnTVariables)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // The build's registrations, and a hub of this run's own.
  com::testing::ComEnvironment environment;
  // Settings are kept parsed once their file has been left alone a moment, as an installed
  // system's have.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"ratio GetAOObject/SQLite, a record template of 200 variables", "BM_GetAOObject",
                           "BM_RawSQLiteThreeQueries"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The server is a static and would outlive environment, a local of main, so it is released here
  // while the environment still stands.
  server() = nullptr;
  std::filesystem::remove_all(work_dir());
  return 0;
}
