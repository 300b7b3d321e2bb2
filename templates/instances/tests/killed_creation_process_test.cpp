// A creation of 50 stations, each with its alarm group, made by a client in a process of its own
// and killed with SIGKILL at several moments: while the database server writes a group record,
// once it answered and before the rows are committed, and between two stations. Whatever the
// moment, the next creation leaves every group record named by exactly one instance row and
// every row naming a record, numbers on past every group, and makes no second group of a name.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "com/prompt.h"
#include "generation_process_fixture.h"
#include "reader_process.h"

extern char **environ;

namespace instancetest {
namespace {

class KilledCreation : public GenerationProcessTest {
 protected:
  KilledCreation() {
    const com::Ptr<qv::I_AOObject> station = stored(created(app_, "Station", qv::AOApplicationObject), "ST");
    com::Ptr<qv::I_AOObject> group = created(app_, "Group", qv::AOQorvRecord);
    set_property(group, "TablePath", "ALARM/SHARED/ALMGRP");
    set_property(group, "RecordFieldValues", "GROUP=G{InstanceNumber},DESCR=Group {InstanceNumber}");
    set_property(group, "DuplicateRecordAction", "0");
    group = stored(group, "GROUP");
    server_->AddChildObject(app_, station->get_ID(), station->get_ID(), "", group->get_ID(), "");
  }
  com::Ptr<qv::I_AOObject> stored(com::Ptr<qv::I_AOObject> made, const std::string &base_name) {
    made->put_InstanceBaseName(base_name);
    made->put_DefaultInstances("1");
    return server_->UpdateObject(made);
  }

  // Starts the creation of count stations in a process of its own.
  pid_t start_creation(int32_t count) {
    std::vector<std::string> words{QV_CREATE_INSTANCES, qorv_, app_, "Station", std::to_string(count)};
    std::vector<char *> args;
    for (std::string &word : words) args.push_back(word.data());
    args.push_back(nullptr);
    pid_t process = 0;
    EXPECT_EQ(::posix_spawn(&process, QV_CREATE_INSTANCES, nullptr, nullptr, args.data(), environ), 0);
    return process;
  }
  // Kills the process once moment answers true (polled), or lets it end; whether it was killed.
  static bool kill_when(pid_t process, const std::function<bool()> &moment) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (::waitpid(process, &status, WNOHANG) == 0) {
      if (moment() || std::chrono::steady_clock::now() > deadline) {
        ::kill(process, SIGKILL);
        ::waitpid(process, &status, 0);
        return WIFSIGNALED(status);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
  // What the record intent file of the creating process holds; "" while there is none.
  std::string intent() const {
    for (const auto &entry : std::filesystem::directory_iterator(app_ + "/APPOBJ")) {
      if (entry.path().extension() != ".gen") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return "";
  }
  int32_t group_count() const {
    const Rows found = table("SELECT COUNT(*) FROM InstanceDetails WHERE BaseObjectName = 'GROUP'");
    return found.empty() ? 0 : std::stoi(found.front());
  }
  // A creation killed inside a transaction leaves its journal behind, which only a writer can roll
  // back, as the next creation does; a reader alone would find the database read-only.
  Rows table(const std::string &query) const { return rows(database(), query, ado::adModeReadWrite); }

  // The generated alarm groups as python3-dbf reads the table: row identifier -> group name.
  std::multimap<std::string, std::string> generated_groups() const {
    const auto read = dbase::test::run_reader({"/usr/bin/python3", dbase::test::python_reader(), app_ + "/almgrp.cdb"});
    EXPECT_EQ(read.exit_code, 0);
    std::multimap<std::string, std::string> groups;
    std::istringstream lines(read.output);
    bool records = false;
    for (std::string line; std::getline(lines, line);) {
      if (line == "--") {
        records = true;
        continue;
      }
      std::vector<std::string> values;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '|');) values.push_back(cell);
      // Deletion flag, DOMAIN, GROUP, DESCR, ACKTAG, HORN, PRIORITY, ROWID.
      if (records && values.size() == 8 && values[0] == "0" && values[7].ends_with("}A")) {
        groups.emplace(values[7], values[2]);
      }
    }
    return groups;
  }
  // The generated groups that no instance row names.
  std::vector<std::string> orphans() const {
    const Rows named = table("SELECT RowID FROM RowIDs");
    const std::set<std::string> held(named.begin(), named.end());
    std::vector<std::string> found;
    for (const auto &[row, name] : generated_groups()) {
      if (!held.contains(row)) found.push_back(name);
    }
    return found;
  }
  void expect_whole() const {
    const std::multimap<std::string, std::string> groups = generated_groups();
    std::set<std::string> names;
    for (const auto &[row, name] : groups) EXPECT_TRUE(names.insert(name).second) << "a second group " << name;
    for (const std::string &row : table("SELECT RowID FROM RowIDs")) {
      EXPECT_EQ(groups.count(row), 1u) << "no record " << row;
    }
    EXPECT_EQ(orphans(), std::vector<std::string>{});
    EXPECT_EQ(table("PRAGMA integrity_check"), Rows{"ok"});
    // Every group instance has its station.
    EXPECT_EQ(table("SELECT COUNT(*) FROM InstanceDetails WHERE BaseObjectName = 'GROUP' AND InstanceNumber > "
                    "(SELECT MAX(InstanceNumber) FROM InstanceDetails WHERE BaseObjectName = 'ST')"),
              Rows{"0"});
  }
};

// Where the creation is killed.
enum class Moment { in_the_record_write, before_the_rows, between_two_stations };

class KilledCreationAt : public KilledCreation, public ::testing::WithParamInterface<Moment> {
 protected:
  bool reached() const {
    // The count may pass 20 between two looks.
    if (GetParam() == Moment::between_two_stations) return group_count() >= 20;
    // A busy machine may let the creation pass group 20 between two looks: any later group is as good.
    const std::string held = intent();
    constexpr std::string_view number_line = "number\t";
    const size_t number = held.find(number_line);
    if (number == std::string::npos || std::atoi(held.c_str() + number + number_line.size()) < 20) return false;
    const bool answered = held.find("\nrow\t") != std::string::npos;
    return answered == (GetParam() == Moment::before_the_rows);
  }
};

TEST_P(KilledCreationAt, TheNextCreationRemovesTheGroupThatNoInstanceHoldsAndNumbersOnPastEveryGroup) {
  answer({"msgbox 1", "msgbox 1", "msgbox 1"});
  const pid_t creation = start_creation(50);
  ASSERT_TRUE(kill_when(creation, [this] { return reached(); })) << "the creation ended first";
  const std::vector<std::string> orphaned = orphans();
  const size_t left = orphaned.size();
  EXPECT_LE(left, 1u);
  const Rows numbers = table("SELECT MAX(InstanceNumber) FROM InstanceDetails WHERE BaseObjectName = 'GROUP'");
  const int32_t highest = numbers.front().empty() ? 0 : std::stoi(numbers.front());

  std::string parent_path;
  bool feedback = false;
  EXPECT_NE(client_->CreateIObject(app_, "Station", "", com::Variant(int32_t{3}), parent_path, feedback), "");
  // Said once for the record removed, and not at all when there was none.
  std::vector<std::string> said;
  for (const std::string &question : questions()) {
    if (question.find("An interrupted creation") != std::string::npos) said.push_back(question);
  }
  ASSERT_EQ(said.size(), left);
  if (left == 1) {
    // Group 20, or the next one when the kill came as its write began.
    EXPECT_NE(said.front().find("GROUP." + orphaned.front().substr(1) + " "), std::string::npos) << said.front();
    EXPECT_NE(said.front().find("style=" + std::to_string(com::prompt::icon_information)), std::string::npos);
  }
  expect_whole();
  EXPECT_EQ(table("SELECT MAX(InstanceNumber) FROM InstanceDetails WHERE BaseObjectName = 'GROUP'"),
            Rows{std::to_string(highest + 3)});
  EXPECT_EQ(intent(), "");
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledCreationAt,
                         ::testing::Values(Moment::in_the_record_write, Moment::before_the_rows,
                                           Moment::between_two_stations));

}  // namespace
}  // namespace instancetest
