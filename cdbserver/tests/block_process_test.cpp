// The grid's block interface as the grid reaches it: its server object made by ProgID in a
// process of its own, the progress called back into this client while it waits in the block
// call, and the block events at a second client that follows the table through its own server.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "block_fixture.h"
#include "com/apartment.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/events.h"
#include "hub_sink.h"
#include "interfaces/cdb_data.h"
#include "recording_sink.h"
#include "writes/tick_clock.h"

namespace {

using cdbserver::testing::Block;
using cdbserver::testing::Elements;
using cdbserver::testing::log_logfile;
using cdbserver::testing::log_mode;
using cdbserver::testing::pumps_row;
using cdbserver::testing::RecordingStatus;
using cdbserver::testing::RowPathText;
using com::Variant;
using Texts = std::vector<std::string>;

// The block events of a log, one a line.
Texts BlockEvents(const std::string &log) {
  Texts events;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("10(")) events.push_back(line);
  }
  return events;
}

// A client of its own server in another process, recording the events it receives.
class Listener {
 public:
  explicit Listener(const std::string &install) : peer_(com::CreateObject("CdbTestPeer.Listener")) {
    com::call(peer_, "Listen", install);
  }
  // What arrived once at least n events did (after at most 10 s).
  std::string log(int32_t n) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (com::CLng(com::get(peer_, "Count")) < n && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return com::CStr(com::get(peer_, "Log"));
  }
  void release() { peer_ = Variant(); }

 private:
  Variant peer_;
};

class BlockProcess : public cdbserver::testing::BlockWrites {
 protected:
  // The server's clock advances 1500 ms at each reading: every written row is reported.
  void StartServer() {
    ::setenv(cdbserver::tick_step_setting, "1500", 1);
    grid_server_ = com::CreateObject("QorvCDBServer.cQorv6");
    ::unsetenv(cdbserver::tick_step_setting);
    com::query<qv::ICDBData>(grid_server_.object())->put_Qorv(install());
    blocks_ = com::query<qv::ICdbBlockWrite>(grid_server_.object());
  }
  // The grid's first page of a table: its rows and identifiers.
  Block FirstPage(com::Ptr<qv::IRecordPath> table_path) {
    Block b;
    int32_t number = 100;
    Variant position = Variant::missing(), first = Variant(int32_t{0});
    bool restrict_back_fill = false, exclude_first = false;
    b.values = blocks_->ReturnRecordsAs1DArrays(table_path, number, Variant::missing(), position, b.row_ids,
                                                restrict_back_fill, exclude_first, first);
    EXPECT_EQ(1, com::CLng(first));
    b.status = Elements(std::vector<Variant>(b.row_ids.array().ubound(), Variant(int16_t{0})));
    return b;
  }
  int32_t Update(com::Ptr<qv::IRecordPath> table_path, Block &b) {
    com::Ptr<qv::IBlockStatus> status = b.progress;
    return blocks_->UpdateBlock(b.id, table_path, b.status, b.row_ids, b.values, b.changed, b.definitions, b.start,
                                b.last, b.field, b.value, b.message, status);
  }
  int32_t Add(com::Ptr<qv::IRecordPath> table_path, Block &b) {
    com::Ptr<qv::IBlockStatus> status = b.progress;
    return blocks_->AddBlock(b.id, table_path, b.status, b.row_ids, b.values, b.changed, b.definitions, b.start, b.last,
                             b.field, b.value, b.message, status);
  }
  int32_t Insert(com::Ptr<qv::IRecordPath> table_path, const std::string &after, Block &b) {
    com::Ptr<qv::IBlockStatus> status = b.progress;
    return blocks_->InsertBlock(b.id, table_path, after, b.status, b.row_ids, true, b.values, b.changed, b.definitions,
                                b.start, b.last, b.field, b.value, b.message, status);
  }
  int32_t Delete(com::Ptr<qv::IRecordPath> table_path, Block &b) {
    com::Ptr<qv::IBlockStatus> status = b.progress;
    return blocks_->DeleteBlock(b.id, table_path, b.status, b.row_ids, b.start, b.last, b.message, status);
  }

  Variant grid_server_;
  com::Ptr<qv::ICdbBlockWrite> blocks_;
};

TEST_F(BlockProcess, TheWaitingClientHearsTheProgressAndAnotherClientTheBlock) {
  Listener other(install());
  StartServer();
  Block b = FirstPage(groups());
  ASSERT_EQ(2, b.row_ids.array().ubound());
  EXPECT_EQ(pumps_row, com::CStr(b.row_ids.array().get({1})));
  b.set_value(1, 2, "Pumps and motors");
  b.set_value(2, 2, "Tanks and silos");
  b.progress = com::make<RecordingStatus>();
  ASSERT_EQ(0, Update(groups(), b)) << b.message;
  EXPECT_EQ((Texts{"Begin(0,2,1,Record  1  of  2 ,)", "Status(0,2,2,Record  2  of  2 ,)",
                   "Status(0,2,2,Record  2  of  2 ,)", "End"}),
            b.progress->calls());

  const std::string log = other.log(1);
  EXPECT_EQ(0u, log.find("10(9):1000,1,2,[|2|2],")) << log;
  EXPECT_NE(std::string::npos, log.find("|DESCR|Pump alarms|Pumps and motors|")) << log;
  EXPECT_NE(std::string::npos, log.find("|DESCR|Tank alarms|Tanks and silos|")) << log;

  // Without the hub the rows are still written, and the answer says so.
  const pid_t hub = cdbserver::testing::hub_process();
  ASSERT_NE(0, hub);
  ::kill(hub, SIGKILL);
  for (int i = 0; i < 500 && ::kill(hub, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Block again = FirstPage(groups());
  again.set_value(1, 2, "Pumps again");
  again.set_value(2, 2, "Tanks again");
  EXPECT_EQ(0, Update(groups(), again)) << again.message;
  EXPECT_EQ("1;1", Block::texts(again.status));
  EXPECT_EQ(2, again.last);
  EXPECT_EQ("Tanks again", com::CStr(again.values.array().get({2}).array().get({2})));
}

// The hub killed during a series of block writes: every block answers as its rows went, the
// server's standard error names each lost event once, and a listener that registers again
// hears the later blocks.
TEST_F(BlockProcess, AHubKilledBetweenBlocksFailsNoBlockAndANewHubCarriesTheLaterOnes) {
  // The server process writes its standard error where this process's goes meanwhile.
  const std::string said_file = install() + "/server.err";
  const int saved = ::dup(STDERR_FILENO);
  const int said = ::open(said_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(said, 0);
  ::dup2(said, STDERR_FILENO);
  StartServer();
  ::dup2(saved, STDERR_FILENO);
  ::close(said);
  ::close(saved);

  auto write_block = [&](const std::string &pumps, const std::string &tanks) {
    Block b = FirstPage(groups());
    b.set_value(1, 2, pumps);
    b.set_value(2, 2, tanks);
    EXPECT_EQ(0, Update(groups(), b)) << b.message;
    EXPECT_EQ("1;1", Block::texts(b.status));
    EXPECT_EQ(2, b.last);
  };
  write_block("Pumps 1", "Tanks 1");
  const pid_t hub = cdbserver::testing::hub_process();
  ASSERT_NE(0, hub);
  ::kill(hub, SIGKILL);
  for (int i = 0; i < 500 && ::kill(hub, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  write_block("Pumps 2", "Tanks 2");  // its event is lost: the hub it was for is gone
  Listener again(install());
  write_block("Pumps 3", "Tanks 3");
  write_block("Pumps 4", "Tanks 4");
  const std::string log = again.log(2);
  EXPECT_EQ(2u, BlockEvents(log).size()) << log;
  EXPECT_NE(std::string::npos, log.find("|Pumps 2|Pumps 3|")) << log;
  EXPECT_NE(std::string::npos, log.find("|Pumps 3|Pumps 4|")) << log;

  std::ifstream in(said_file);
  const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ("QorvCDBServer: the table-change hub is gone; block event 1000,1 of 2 changes is lost\n", lines);
}

// One save of the grid: the changed rows, the new rows at the end and after the first row, and
// the deleted rows, each a block call of its own.
TEST_F(BlockProcess, TheGridsSaveReachesEveryClientAsOneEventABlock) {
  add_log_rows(2, [](int32_t n) { return n * 100; });
  Listener other(install());
  StartServer();
  com::Ptr<hubtest::RecordingSink> own(new hubtest::RecordingSink);
  int32_t category = 1;
  com::Ptr<com::IDispatch> events = com::query<qv::ICDBData>(grid_server_.object())->RegisterForEvents(category);
  com::advise(Variant(events), qv::IQorvEventServerEvents::iid, Variant(com::Ptr<com::IDispatch>(own.get())));

  Block page = FirstPage(logging());
  ASSERT_EQ(4, page.row_ids.array().ubound());
  auto id_of = [](const Block &b, int32_t i) { return com::CStr(b.row_ids.array().get({i})); };
  const std::string first = id_of(page, 1), second = id_of(page, 2);
  auto page_row = [&](int32_t i, const std::string &logfile) {
    Variant row = page.values.array().get({i});
    row.array().set({log_logfile}, Variant(logfile));
    return row;
  };
  const Texts plain = {"Begin(0,2,1,Record 1 of 2,)", "Status(0,2,2,Record 2 of 2,)", "Status(0,2,2,Record 2 of 2,)",
                       "End"};

  Block changed = RowsBlock({first, second}, {page_row(1, "ROAD1"), page_row(2, "ROAD2")});
  changed.set_value(2, log_mode, "BADMODE");
  changed.progress = com::make<RecordingStatus>();
  EXPECT_EQ(540, Update(logging(), changed));
  EXPECT_EQ("MODE", changed.field);
  EXPECT_EQ("BADMODE", changed.value);
  EXPECT_NE("m", changed.message);
  EXPECT_FALSE(changed.message.empty());
  EXPECT_EQ((Texts{"Begin(0,2,1,Record  1  of  2 ,)", "End"}), changed.progress->calls());
  changed.set_value(2, log_mode, "ONCHANGE");
  changed.start = Variant(int32_t{2});
  changed.progress = com::make<RecordingStatus>();
  ASSERT_EQ(0, Update(logging(), changed)) << changed.message;
  EXPECT_EQ((Texts{"Begin(0,2,2,Record  2  of  2 ,)", "Status(0,2,2,Record  2  of  2 ,)", "End"}),
            changed.progress->calls());

  Block added = NewRowsBlock({page_row(1, "ADD1"), page_row(1, "ADD2")});
  added.id = Variant("1000,2");
  added.progress = com::make<RecordingStatus>();
  ASSERT_EQ(0, Add(logging(), added)) << added.message;
  EXPECT_EQ(plain, added.progress->calls());

  Block inserted = NewRowsBlock({page_row(1, "INS1"), page_row(1, "INS2")});
  inserted.id = Variant("1000,3");
  inserted.progress = com::make<RecordingStatus>();
  ASSERT_EQ(0, Insert(logging(), first, inserted)) << inserted.message;
  EXPECT_EQ(plain, inserted.progress->calls());

  Block deleted = RowsBlock({id_of(added, 1), id_of(added, 2)}, {Variant(), Variant()});
  deleted.id = Variant("1000,4");
  deleted.progress = com::make<RecordingStatus>();
  ASSERT_EQ(0, Delete(logging(), deleted)) << deleted.message;
  EXPECT_EQ(plain, deleted.progress->calls());

  const Texts heard = BlockEvents(other.log(5));
  ASSERT_EQ(5u, heard.size()) << other.log(5);
  // Each event names the table once and its row, in the path and in its text.
  auto rows = [&](std::initializer_list<std::string> ids) {
    std::string paths = "[", texts = "[";
    for (const std::string &id : ids) {
      paths += "|" + RowPathText(logging(), id);
      texts += "|" + RowPathText(logging(), id).substr(1);
      texts.pop_back();
    }
    return paths + "]," + texts + "],";
  };
  const std::string x = id_of(inserted, 1), y = id_of(inserted, 2);
  const std::string a = id_of(added, 1), b = id_of(added, 2);
  EXPECT_EQ(0u, heard[0].find("10(9):1000,1,1,[|2]," + rows({first}) + "[|[")) << heard[0];
  EXPECT_NE(std::string::npos, heard[0].find("|LOGFILE|DATALOG|ROAD1|")) << heard[0];
  EXPECT_EQ(0u, heard[1].find("10(9):1000,1,1,[|2]," + rows({second}) + "[|[")) << heard[1];
  EXPECT_NE(std::string::npos, heard[1].find("|LOGFILE|DATALOG|ROAD2|")) << heard[1];
  EXPECT_NE(std::string::npos, heard[1].find("|MODE|PERIODIC|ONCHANGE|")) << heard[1];
  EXPECT_EQ("10(9):1000,2,2,[|1|1]," + rows({a, b}) + "[||],[|?|?],[|?|?],[|?|?]", heard[2]);
  EXPECT_EQ("10(9):1000,3,2,[|1|1]," + rows({x, y}) + "[|" + first + "|" + x + "],[|?|?],[|?|?],[|?|?]", heard[3]);
  EXPECT_EQ("10(9):1000,4,2,[|3|3]," + rows({a, b}) + "[|" + a + "|" + b + "],[|?|?],[|?|?],[|?|?]", heard[4]);

  // This client hears the same events, while it serves its apartment.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  com::run_until([&] { return own->size() >= 5 || std::chrono::steady_clock::now() > deadline; });
  std::string own_log;
  for (const hubs::Event &event : own->events()) own_log += hubtest::describe(event) + "\n";
  EXPECT_EQ(heard, BlockEvents(own_log));

  // A fresh server reads the table as saved.
  Variant reader = com::CreateObject("QorvCDBServer.cQorv6");
  com::query<qv::ICDBData>(reader.object())->put_Qorv(install());
  int32_t number = 100;
  Variant position = Variant::missing(), ids, first_position = Variant::missing();
  bool restrict_back_fill = false, exclude_first = false;
  com::Ptr<qv::IRecordPath> table_path = logging();
  Variant saved = com::query<qv::ICdbBlockWrite>(reader.object())
                      ->ReturnRecordsAs1DArrays(table_path, number, Variant::missing(), position, ids,
                                                restrict_back_fill, exclude_first, first_position);
  EXPECT_EQ(first + ";" + x + ";" + y + ";" + second + ";" + id_of(page, 3) + ";" + id_of(page, 4), Block::texts(ids));
  auto saved_value = [&](int32_t i, int32_t p) { return com::CStr(saved.array().get({i}).array().get({p})); };
  EXPECT_EQ((Texts{"ROAD1", "INS1", "INS2", "ROAD2"}),
            (Texts{saved_value(1, log_logfile), saved_value(2, log_logfile), saved_value(3, log_logfile),
                   saved_value(4, log_logfile)}));
  EXPECT_EQ("ONCHANGE", saved_value(4, log_mode));

  // Once the clients let go, every process they started ends.
  reader = Variant();
  events = nullptr;
  blocks_ = nullptr;
  grid_server_ = Variant();
  other.release();
  server_ = nullptr;
  EXPECT_EQ("", cdbserver::testing::started_processes());
}

}  // namespace
