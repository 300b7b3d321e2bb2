// Copying templates at the template server: a container of ten record templates with twenty
// variables each, within its application and into another, beside SQLite's own prepared
// statements doing the same reads and inserts one statement at a time (the server runs no
// transaction either). Each run's copies are removed before the next, untimed. Prints the
// ratios server/SQLite.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ado/command.h"
#include "ado/connection.h"
#include "bench_files.h"
#include "com/create.h"
#include "com/testing/com_environment.h"
#include "model/AOObjectServer.h"
#include "ratio_reporter.h"
#include "schema/instance_schema.h"

namespace {

constexpr int kTemplates = 10;
constexpr int kVariables = 20;
// The letter after the brace tells the kinds of ID apart: C for this container, T for its
// templates, V for variables and X for the copies RawCopy makes. remove_copies relies on it to
// know what to keep.
constexpr char kContainerID[] = "{C0000000-0000-4000-8000-000000000000}";

// Kind T and number 3 give {T0000003-0000-4000-8000-000000000000}, 38 characters. T, V and X are
// not hexadecimal digits, so these IDs work as text keys and not as parsable GUIDs.
std::string numbered_id(char kind, int i) {
  char text[64];
  std::snprintf(text, sizeof text, "{%c%07d-0000-4000-8000-000000000000}", kind, i);
  return text;
}

// Values fill the question marks of the statement in the order given. The vector is taken by value
// so that its elements can be moved into the command.
void run(const ado::Connection &connection, const std::string &statement, std::vector<com::Variant> values = {}) {
  ado::Command command(connection, statement);
  for (com::Variant &value : values) command.Append(std::move(value));
  command.Execute();
}

std::string database_of(const std::string &directory) { return directory + "/APPOBJ/AOInstances.mdb"; }

// An application directory with a blank instance database, filled by fill in one transaction.
template <class Fill>
std::string application(const char *name, Fill fill) {
  const std::string directory = work_dir() + "/" + name;
  std::filesystem::create_directories(directory + "/APPOBJ");
  templatelib::WriteBlankInstanceDatabase(database_of(directory));
  ado::Connection connection;
  connection.Open(database_of(directory));
  // One transaction around the whole fill spares a commit per statement; the source application
  // takes 431 inserts.
  connection.BeginTrans();
  fill(connection);
  connection.CommitTrans();
  return directory;
}

// The container Station with Pump0 to Pump9 in its tree, each of its own twenty variables.
const std::string &source_application() {
  // A static local, so the database is built on the first call and later calls just return its
  // directory.
  static const std::string made = application("source", [](const ado::Connection &connection) {
    // Type 2 marks the container; the templates below have type 0. RawCopy tests this value to
    // choose the root a copy hangs under.
    run(connection, "INSERT INTO ClassDefinitions (ID, ObjectName, Description, ObjectType, DefaultNumberofInstances) "
                    "VALUES (?, 'Station', 'A station', 2, '1')",
        {com::Variant(kContainerID)});
    for (int t = 0; t < kTemplates; ++t) {
      const std::string id = numbered_id('T', t);
      run(connection,
          "INSERT INTO ClassDefinitions (ID, ObjectName, Description, ObjectType, DefaultNumberofInstances, "
          "InstanceBaseName, InstanceKey, IAddressMultiplier, IAddressOffset) VALUES (?, ?, 'A pump', 0, '4', 'P', "
          "'P{N}', 1, 0)",
          {com::Variant(id), com::Variant("Pump" + std::to_string(t))});
      run(connection, "INSERT INTO ClassRecordObjects VALUES (?, 'ANALOG', 'GROUPS', 'NAME={V0}', 'NAME=K', '1', 'NAME')",
          {com::Variant(id)});
      // The container stands as both ContainerID and ParentID, which puts the template directly
      // below it. The children query of RawCopy looks for exactly this pair.
      run(connection, "INSERT INTO ClassRelationships VALUES (?, ?, '', ?, '')",
          {com::Variant(kContainerID), com::Variant(kContainerID), com::Variant(id)});
      for (int v = 0; v < kVariables; ++v) {
        // Numbers run on across templates, so no variable is shared: template 3, variable 5 gets
        // number 65, with the name V65. In all there are 200.
        const std::string variable = numbered_id('V', t * kVariables + v);
        run(connection, "INSERT INTO ClassTVariableDefinitions VALUES (?, ?, '1', 'DS1', 'PR1', 'a variable')",
            {com::Variant(variable), com::Variant("V" + std::to_string(t * kVariables + v))});
        run(connection, "INSERT INTO ClassTVariablesXREF VALUES (?, ?)", {com::Variant(id), com::Variant(variable)});
      }
    }
  });
  return made;
}

const std::string &destination_application() {
  // The empty fill leaves just what the blank database holds, so copies arrive without name
  // clashes.
  static const std::string made = application("destination", [](const ado::Connection &) {});
  return made;
}

// Removes what the copies added: every template but the source's and the roots, with its rows,
// and, in another application, the variables.
void remove_copies(const std::string &directory, bool variables) {
  // The definitions are deleted first, because the statements after them find their rows by IDs
  // that no longer have a definition. Run the other way round, they would find nothing and leave
  // the copies' rows behind.
  ado::Connection connection;
  connection.Open(database_of(directory));
  const std::string kept = "ObjectName LIKE 'TemplateLib%' OR ID = '" + std::string(kContainerID) + "' OR ID LIKE '{T%'";
  run(connection, "DELETE FROM ClassDefinitions WHERE NOT (" + kept + ")");
  for (const char *orphans : {"DELETE FROM ClassRelationships WHERE ChildID NOT IN (SELECT ID FROM ClassDefinitions)",
                              "DELETE FROM ClassTVariablesXREF WHERE ClassID NOT IN (SELECT ID FROM ClassDefinitions)",
                              "DELETE FROM ClassRecordObjects WHERE ID NOT IN (SELECT ID FROM ClassDefinitions)"}) {
    run(connection, orphans);
  }
  // Copies within one application go on using the source's variables, so those rows have to stay.
  // In the other application each variable row came with a copy, and the table can be emptied.
  if (variables) run(connection, "DELETE FROM ClassTVariableDefinitions");
}

com::Ptr<templatelib::AOObjectServer> &server() {
  // Created on first use and shared by the server benchmarks. Being static it would outlive main's
  // locals, which is why main releases it by hand.
  static com::Ptr<templatelib::AOObjectServer> made = com::make<templatelib::AOObjectServer>();
  return made;
}

void copy_at_server(benchmark::State &state, const std::string &destination) {
  // Fetched before the loop, so building the source database is not timed.
  const std::string &source = source_application();
  for (auto _ : state) {
    com::Ptr<qv::I_AOObject> copy = server()->CopyApplicationObject(source, kContainerID, "", "", destination);
    if (!copy) state.SkipWithError("not copied");
    state.PauseTiming();
    // An empty destination means the source application itself: the copies are then removed there
    // and the variables kept.
    remove_copies(destination.empty() ? source : destination, !destination.empty());
    state.ResumeTiming();
  }
}

void BM_CopyWithinApplication(benchmark::State &state) { copy_at_server(state, ""); }
void BM_CopyIntoAnotherApplication(benchmark::State &state) { copy_at_server(state, destination_application()); }

// The same work in SQLite's own statements: the reads of the container and of each template
// (definition, variables, properties), the name test, the rows of each copy and the tree.
class RawCopy {
 public:
  RawCopy(const std::string &source, const std::string &destination) {
    // Within one application both handles are the same connection, which the destructor must take
    // care to close once.
    source_ = open(source);
    destination_ = source == destination ? source_ : open(destination);
    definition_ = prepare(source_, "SELECT * FROM ClassDefinitions WHERE ID = ?");
    children_ = prepare(source_, "SELECT r.ChildID, r.ChildMember FROM ClassRelationships AS r JOIN ClassDefinitions "
                                 "AS d ON r.ChildID = d.ID WHERE r.ContainerID = ? AND r.ParentID = ? "
                                 "ORDER BY d.ObjectName");
    // Ordering by the link's rowid returns the variables in the order they were attached, so the
    // copy's links are inserted in that order too.
    variables_ = prepare(source_, "SELECT d.* FROM ClassTVariablesXREF AS x JOIN ClassTVariableDefinitions AS d ON "
                                  "d.ID = x.TVariableID WHERE x.ClassID = ? ORDER BY x.rowid");
    properties_ = prepare(source_, "SELECT * FROM ClassRecordObjects WHERE ID = ?");
    links_ = prepare(source_, "SELECT * FROM ClassRelationships WHERE ContainerID = ?");
    name_taken_ = prepare(destination_, "SELECT 1 FROM ClassDefinitions WHERE ObjectName = ?");
    insert_definition_ = prepare(destination_,
                                 "INSERT INTO ClassDefinitions (ID, ObjectName, Description, ObjectType, "
                                 "DefaultNumberofInstances, InstanceBaseName, InstanceKey, IAddressMultiplier, "
                                 "IAddressOffset) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert_link_ = prepare(destination_, "INSERT INTO ClassRelationships VALUES (?, ?, ?, ?, ?)");
    insert_xref_ = prepare(destination_, "INSERT INTO ClassTVariablesXREF VALUES (?, ?)");
    insert_properties_ = prepare(destination_, "INSERT INTO ClassRecordObjects VALUES (?, ?, ?, ?, ?, ?, ?)");
    // The copy keeps the variable's own ID, so a row that conflicts with one already stored
    // replaces it instead of failing the statement.
    insert_variable_ = prepare(destination_, "INSERT OR REPLACE INTO ClassTVariableDefinitions VALUES (?, ?, ?, ?, ?, ?)");
  }
  ~RawCopy() {
    // Statements are finalized before the connections close, since sqlite3_close refuses a
    // connection that still has statements open.
    for (sqlite3_stmt *statement : statements_) sqlite3_finalize(statement);
    if (destination_ != source_) sqlite3_close(destination_);
    sqlite3_close(source_);
  }

  // Copies the container, then its children, then rebuilds the tree among the copies. The map
  // pairs each old ID with its new one; it is complete before the links are written, as a link may
  // name any of them. With serial counting from 1, the container becomes X0000001, Pump0 X0000002
  // and Pump9 X0000011.
  void copy(bool into_another) {
    int serial = 0;
    std::vector<std::pair<std::string, std::string>> map;
    const std::string container_copy = copy_template(kContainerID, into_another, serial);
    bind(children_, {std::string(kContainerID), std::string(kContainerID)});
    // The child IDs are collected and the statement reset before copying starts, because
    // copy_template inserts into the tables this query reads.
    std::vector<std::string> children;
    while (sqlite3_step(children_) == SQLITE_ROW) children.push_back(text(children_, 0));
    sqlite3_reset(children_);
    for (const std::string &child : children) map.emplace_back(child, copy_template(child, into_another, serial));
    map.emplace_back(std::string(kContainerID), container_copy);
    bind(links_, {std::string(kContainerID)});
    // Read out in full first: within one application the inserts below go to the very table being
    // read.
    std::vector<std::vector<std::string>> links;
    while (sqlite3_step(links_) == SQLITE_ROW) {
      links.push_back({text(links_, 1), text(links_, 2), text(links_, 3), text(links_, 4)});
    }
    sqlite3_reset(links_);
    for (const auto &link : links) {
      // The link Station, Station, '', Pump0, '' becomes the container's copy twice, '', the copy
      // of Pump0, ''. Parent and child are translated through the map, the other two texts pass
      // unchanged.
      execute(insert_link_, {container_copy, mapped(map, link[0]), link[1], mapped(map, link[2]), link[3]});
    }
  }

 private:
  static sqlite3 *open(const std::string &directory) {
    sqlite3 *db = nullptr;
    // Without the create flag a missing file is an error, where otherwise SQLite would make an
    // empty database.
    if (sqlite3_open_v2(database_of(directory).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
    return db;
  }
  sqlite3_stmt *prepare(sqlite3 *db, const char *sql) {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) std::abort();
    // Remembered here so that the destructor can finalize every statement without naming them.
    statements_.push_back(statement);
    return statement;
  }
  // A value of a row read, kept with its type, or a text.
  struct Param {
    // Both constructors are implicit, so a braced list can mix texts with values kept from a row.
    // A set copied pointer decides which of the two is bound.
    Param(std::string value) : text(std::move(value)) {}
    Param(std::shared_ptr<sqlite3_value> value) : copied(std::move(value)) {}
    std::string text;
    std::shared_ptr<sqlite3_value> copied;
  };
  using Row = std::vector<std::shared_ptr<sqlite3_value>>;
  static void bind(sqlite3_stmt *statement, const std::vector<Param> &values) {
    for (size_t i = 0; i < values.size(); ++i) {
      // SQLite numbers its parameters from 1, the vector from 0.
      const int at = static_cast<int>(i + 1);
      if (values[i].copied) sqlite3_bind_value(statement, at, values[i].copied.get());
      else sqlite3_bind_text(statement, at, values[i].text.c_str(), -1, SQLITE_TRANSIENT);
    }
  }
  static void execute(sqlite3_stmt *statement, const std::vector<Param> &values) {
    bind(statement, values);
    // The statements run here return no rows, so anything but SQLITE_DONE is a failure. The reset
    // makes the statement ready to be bound again.
    if (sqlite3_step(statement) != SQLITE_DONE) std::abort();
    sqlite3_reset(statement);
  }
  static std::string text(sqlite3_stmt *statement, int column) {
    const unsigned char *value = sqlite3_column_text(statement, column);
    // A NULL column reads as an empty string, as constructing a string from a null pointer is not
    // allowed.
    return value == nullptr ? "" : reinterpret_cast<const char *>(value);
  }
  static std::string text(const std::shared_ptr<sqlite3_value> &value) {
    const unsigned char *chars = sqlite3_value_text(value.get());
    return chars == nullptr ? "" : reinterpret_cast<const char *>(chars);
  }
  static Row row(sqlite3_stmt *statement) {
    Row values;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      // The value a column hands out is good only until the statement is stepped or reset, so each
      // is duplicated; the shared pointer frees the duplicate when the last row holding it goes.
      values.emplace_back(sqlite3_value_dup(sqlite3_column_value(statement, c)), sqlite3_value_free);
    }
    return values;
  }
  static std::vector<Param> params(const Row &values) { return {values.begin(), values.end()}; }
  static std::string mapped(const std::vector<std::pair<std::string, std::string>> &map, const std::string &old) {
    for (const auto &[from, to] : map) {
      if (from == old) return to;
    }
    // An ID outside the copied tree maps to an empty string. A linear search is enough for the
    // eleven pairs of this container.
    return "";
  }

  // Reads the template, stores its copy under a free name and a new ID and answers that ID.
  std::string copy_template(const std::string &id, bool into_another, int &serial) {
    bind(definition_, {id});
    if (sqlite3_step(definition_) != SQLITE_ROW) std::abort();
    const Row definition = row(definition_);
    sqlite3_reset(definition_);
    bind(variables_, {id});
    std::vector<Row> variables;
    while (sqlite3_step(variables_) == SQLITE_ROW) variables.push_back(row(variables_));
    sqlite3_reset(variables_);
    bind(properties_, {id});
    // Stays empty for a template without a properties row, as the container is, and the insert
    // near the end is then skipped.
    Row properties;
    if (sqlite3_step(properties_) == SQLITE_ROW) properties = row(properties_);
    sqlite3_reset(properties_);

    const std::string source_name = text(definition[1]);
    std::string name = source_name;
    // Tries the source's name first, then CopyOfPump0, then CopyOfPump02, and so on. Within one
    // application Pump0 is taken and CopyOfPump0 is used; in the other application Pump0 is free
    // at once.
    for (int n = 1;; ++n) {
      bind(name_taken_, {name});
      const bool taken = sqlite3_step(name_taken_) == SQLITE_ROW;
      sqlite3_reset(name_taken_);
      if (!taken) break;
      name = "CopyOf" + source_name + (n == 1 ? "" : std::to_string(n));
    }
    // The serial restarts with every copy(), so the same IDs come back on the next run, and the
    // previous copies have to be removed by then.
    const std::string copy = numbered_id('X', ++serial);
    for (const auto &variable : variables) {
      // Within one application the variables already exist, and the copy just links to them
      // further down.
      if (into_another) execute(insert_variable_, params(variable));
    }
    // The columns are picked by position from a SELECT *, so the indexes depend on the table's
    // column order: 7 is the instance key, 17 and 18 the address multiplier and offset. The
    // instance base name is not carried over; it gets the copy's name.
    execute(insert_definition_, {copy, name, definition[2], definition[3], definition[4], name, definition[7],
                                 definition[17], definition[18]});
    // Besides its place in the copied tree, every copy is listed under a library root: type 2, the
    // container, under one and the pumps under the other.
    execute(insert_link_, {std::string("TemplateLibRoot"),
                           std::string(text(definition[3]) == "2" ? "TemplateLibAppObjRoot" : "TemplateLibConfigObjRoot"),
                           std::string(), copy, std::string()});
    for (const auto &variable : variables) execute(insert_xref_, {copy, variable[0]});
    if (!properties.empty()) {
      std::vector<Param> values = params(properties);
      // The first column is the ID; swapping it ties the otherwise unchanged properties to the
      // copy.
      values[0] = Param(copy);
      execute(insert_properties_, values);
    }
    return copy;
  }

  // Equal pointers mean a copy within one application.
  sqlite3 *source_ = nullptr, *destination_ = nullptr;
  std::vector<sqlite3_stmt *> statements_;
  sqlite3_stmt *definition_, *children_, *variables_, *properties_, *links_, *name_taken_, *insert_definition_,
      *insert_link_, *insert_xref_, *insert_properties_, *insert_variable_;
};

void copy_raw(benchmark::State &state, const std::string &destination) {
  const std::string &source = source_application();
  for (auto _ : state) {
    {
      // The object lives in its own block so that its statements and connections are closed before
      // remove_copies opens the database. Opening, preparing and closing all count in the measured
      // time.
      RawCopy raw(source, destination);
      raw.copy(destination != source);
    }
    state.PauseTiming();
    // Here the destination is a real directory in both cases, so comparing it with the source
    // tells whether variables were copied.
    remove_copies(destination, destination != source);
    state.ResumeTiming();
  }
}

void BM_RawSQLiteWithinApplication(benchmark::State &state) { copy_raw(state, source_application()); }
void BM_RawSQLiteIntoAnotherApplication(benchmark::State &state) { copy_raw(state, destination_application()); }

// Registered in pairs, the server's run followed by the SQLite run it is compared with.
BENCHMARK(BM_CopyWithinApplication)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSQLiteWithinApplication)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyIntoAnotherApplication)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSQLiteIntoAnotherApplication)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // The build's registrations, and a hub of this run's own.
  com::testing::ComEnvironment environment;
  // Settings are kept parsed once their file has been left alone a moment, as an installed
  // system's have.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  benchmark::Initialize(&argc, argv);
  // Each entry gives a label, the benchmark to divide and the one to divide by; the names must
  // match the registered functions.
  RatioReporter reporter(
      {{"ratio CopyApplicationObject/SQLite within one application, a container of 10 templates of 20 variables",
        "BM_CopyWithinApplication", "BM_RawSQLiteWithinApplication"},
       {"ratio CopyApplicationObject/SQLite into another application", "BM_CopyIntoAnotherApplication",
        "BM_RawSQLiteIntoAnotherApplication"}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Releases the server while the COM environment above still exists; left to static destruction,
  // it would go after main's locals are destroyed.
  server() = nullptr;
  std::filesystem::remove_all(work_dir());
  return 0;
}
