// The database server killed while it writes a block of every row of a table with a second
// index on the column being changed: the client hears 462 at once, and the next process that
// opens the table finds every index in step with the records, readable by python3-dbf.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "interfaces/block_write.h"
#include "interfaces/cdb_data.h"
#include "reader_process.h"
#include "server_fixture.h"
#include "table_filler.h"
#include "tags_in_step.h"
#include "test_processes.h"

namespace {

using com::Variant;

constexpr int32_t kRows = 5000;

constexpr const char *kill_ac =
    "task \"BULK\", \"Bulk\"\n"
    "ct \"BIG\", \"big\", \"Big\"\n\tedit default\n\tdomain \"DOMAIN\", 8\n"
    "\tfield \"NAME\", \"CHARACTER\", 8, , , , , , \"u\" heading \"Name\", 8\n"
    "\tfield \"NOTE\", \"CHARACTER\", 12, , , , , , \"b\" heading \"Note\", 12\n"
    "\tindex \"BIGNDX\", \"DOMAIN+NAME\", 0\n\tindex \"NOTENDX\", \"NOTE\", 0\nend\n";
constexpr const char *kill_map = "\nAC \"bulk.ac\"\nBEGIN\n\tTASK \"BULK\"\n\tTITLE \"Bulk\"\n\tCT \"BIG\"\nEND\n";

std::string name_of(int32_t n) {
  char name[16];
  std::snprintf(name, sizeof name, "B%05d", n);
  return name;
}

class KilledServer : public cdbserver::testing::SampleCopy {
 protected:
  KilledServer() {
    std::ofstream(install() + "/ac/bulk.ac") << kill_ac;
    std::ofstream(install() + "/ac/ac2ct.map", std::ios::app) << kill_map;
    cdbserver::testing::TableFiller fill(install(), app(), "bulk.ac");
    QVCFG_CDB *table = fill.header("BIG");
    for (int32_t n = 1; n <= kRows; ++n) fill.insert(table, {{"NAME", name_of(n)}, {"NOTE", "old " + std::to_string(n)}});
  }

  com::Ptr<qv::IRecordPath> table_path() {
    auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    path->put_Application(app());
    path->put_Task("BULK");
    path->put_Domain("SHARED");
    path->AddLevel("BIG");
    return path;
  }

  // The data file of the table, wherever the library keeps it in the application.
  std::string table_file() {
    for (const auto &entry : std::filesystem::recursive_directory_iterator(app())) {
      std::string name = entry.path().filename();
      for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (name == "big.cdb") return entry.path();
    }
    ADD_FAILURE() << "no data file of BIG";
    return {};
  }

  void write_and_kill(std::chrono::milliseconds pause, int32_t round);

  Variant hub_ = com::CreateObject("QorvCDBEvents.QorvEventServer");
};

// One block of every row, the server killed as a row lands, `pause` after the first rows did:
// the client's answer, then the table as the next process opens it.
void KilledServer::write_and_kill(std::chrono::milliseconds pause, int32_t round) {
  Variant server = com::CreateObject("QorvCDBServer.cQorv6");
  com::query<qv::ICDBData>(server.object())->put_Qorv(install());
  auto blocks = com::query<qv::ICdbBlockWrite>(server.object());
  com::Ptr<qv::IRecordPath> path = table_path();
  int32_t number = kRows;
  Variant position = Variant::missing(), first = Variant(int32_t{0}), row_ids;
  bool restrict_back_fill = false, exclude_first = false;
  Variant values = blocks->ReturnRecordsAs1DArrays(path, number, Variant::missing(), position, row_ids,
                                                   restrict_back_fill, exclude_first, first);
  ASSERT_EQ(kRows, values.array().ubound());
  // The note is the value that reads "old 1" or "new ..." in the first row.
  int32_t note = -1;
  const Variant first_values = values.array().get({1});
  const com::Array &first_row = first_values.array();
  for (int32_t p = first_row.lbound(); p <= first_row.ubound(); ++p) {
    const std::string text = com::CStr(first_row.get({p}));
    if (text == "old 1" || text.starts_with("new ")) note = p;
  }
  ASSERT_GE(note, 0);
  for (int32_t i = 1; i <= kRows; ++i) {
    Variant row = values.array().get({i});
    row.array().set({note}, Variant("new " + std::to_string(round * 10000 + kRows - i)));
    values.array().set({i}, row);
  }
  com::Array statuses(com::VarType::Variant, {{0, kRows}});
  for (int32_t i = 1; i <= kRows; ++i) statuses.set({i}, Variant(int16_t{0}));
  Variant status(std::move(statuses));

  const pid_t process = cdbserver::testing::process_of("QorvCDBServer", environment_.runtime_dir());
  ASSERT_NE(0, process);
  const std::string data_file = table_file();
  const auto before = std::filesystem::last_write_time(data_file);
  std::chrono::steady_clock::time_point killed;
  std::thread killer([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::filesystem::last_write_time(data_file) == before && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    std::this_thread::sleep_for(pause);
    // At the moment a row lands next: its index blocks are about to be written.
    const auto landed = std::filesystem::last_write_time(data_file);
    while (std::filesystem::last_write_time(data_file) == landed && std::chrono::steady_clock::now() < deadline) {
    }
    killed = std::chrono::steady_clock::now();
    ::kill(process, SIGKILL);
  });
  int32_t answer = 0, last = 0;
  std::string field, value, message;
  com::Ptr<qv::IBlockStatus> no_progress;
  try {
    answer = blocks->UpdateBlock(Variant("1000,1"), path, status, row_ids, values, Variant::missing(),
                                 Variant::missing(), Variant::missing(), last, field, value, message, no_progress);
  } catch (const com::Error &error) {
    answer = error.number();
  }
  const auto answered = std::chrono::steady_clock::now();
  killer.join();
  EXPECT_EQ(com::err::server_unavailable, answer);
  EXPECT_LT(answered - killed, std::chrono::seconds(2));

  EXPECT_EQ(kRows, dbase::test::expect_tags_in_step(data_file));
  const dbase::test::ReaderResult read =
      dbase::test::run_reader({"/usr/bin/python3", dbase::test::python_reader(), data_file});
  EXPECT_EQ(0, read.exit_code);
  // Each row's note is whole: as it was or as it was written.
  size_t rows = 0, whole = 0;
  std::istringstream lines(read.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("|B") == std::string::npos) continue;
    ++rows;
    if (line.find("|old ") != std::string::npos || line.find("|new ") != std::string::npos) ++whole;
  }
  EXPECT_EQ(static_cast<size_t>(kRows), rows);
  EXPECT_EQ(rows, whole);
}

TEST_F(KilledServer, ABlockWriteKilledPartWayLeavesEveryIndexInStep) {
  int32_t round = 0;
  for (int pause : {0, 3, 9, 20, 40, 70}) {
    SCOPED_TRACE("killed " + std::to_string(pause) + " ms after the first rows");
    write_and_kill(std::chrono::milliseconds(pause), ++round);
    if (HasFailure()) return;
  }
}

// Between two calls the server keeps the table open; killed then, its client hears 462 at the
// next call, and the table's data and index are whole for the next process that opens them.
TEST_F(KilledServer, AServerKilledWhileItKeepsATableOpenLeavesTheTableWhole) {
  Variant server = com::CreateObject("QorvCDBServer.cQorv6");
  auto data = com::query<qv::ICDBData>(server.object());
  data->put_Qorv(install());
  auto read = [&](int32_t number) {
    com::Ptr<qv::IRecordPath> path = table_path();
    Variant row_ids, start = Variant::missing(), position = Variant::missing(), first = Variant::missing();
    bool restrict_back_fill = false, exclude_first = false;
    return data->ReturnRecordsAsArrays(path, number, start, position, row_ids, restrict_back_fill, exclude_first,
                                       first);
  };
  ASSERT_EQ(10, read(10).array().ubound());
  ASSERT_EQ(10, read(10).array().ubound());
  const pid_t process = cdbserver::testing::process_of("QorvCDBServer", environment_.runtime_dir());
  ASSERT_NE(0, process);
  ::kill(process, SIGKILL);
  int32_t answer = 0;
  try {
    read(10);
  } catch (const com::Error &error) {
    answer = error.number();
  }
  EXPECT_EQ(com::err::server_unavailable, answer);

  const std::string data_file = table_file();
  EXPECT_EQ(kRows, dbase::test::expect_tags_in_step(data_file));
  cdbserver::testing::TableFiller fill(install(), app(), "bulk.ac");
  EXPECT_EQ(static_cast<size_t>(kRows), fill.rows(fill.header("BIG"), {"NAME"}).size());
}

// A path of more levels than its count holds cannot be made, so the server never sees one: a
// path whose text was refused keeps what it had, and reads as any path that does not open.
TEST_F(KilledServer, APathRefusedForItsLevelsAnswersAsAPathThatDoesNotOpen) {
  Variant server = com::CreateObject("QorvCDBServer.cQorv6");
  auto data = com::query<qv::ICDBData>(server.object());
  data->put_Qorv(install());
  auto path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  std::string text = app() + "/BULK/SHARED";
  for (int32_t i = 0; i < 65537; ++i) text += "/BIG";
  EXPECT_THROW(path->SetPathText(text), com::Error);
  com::Ptr<qv::IFields> fields;
  Variant count, title, children;
  try {
    data->TableInfo(path, fields, count, title, children);
    ADD_FAILURE() << "TableInfo answered";
  } catch (const com::Error &error) {
    EXPECT_TRUE(error.number() == 515 || error.number() == 520) << error.number();
  }
}

}  // namespace
