// The grid's block interface as the grid reaches it: its server object made by ProgID in a
// process of its own, the progress called back into this client while it waits in the block
// call, and the block event at a second client that follows the table through its own server.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "block_fixture.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "hub_sink.h"
#include "interfaces/cdb_data.h"
#include "writes/tick_clock.h"

namespace {

using cdbserver::testing::Block;
using cdbserver::testing::Elements;
using cdbserver::testing::pumps_row;
using cdbserver::testing::RecordingStatus;
using cdbserver::testing::tanks_row;
using com::Variant;
using Texts = std::vector<std::string>;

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

 private:
  Variant peer_;
};

class BlockProcess : public cdbserver::testing::SampleCopy {
 protected:
  // The server's clock advances 1500 ms at each reading: every written row is reported.
  void StartServer() {
    ::setenv(cdbserver::tick_step_setting, "1500", 1);
    server_ = com::CreateObject("QorvCDBServer.cQorv6");
    ::unsetenv(cdbserver::tick_step_setting);
    com::query<qv::ICDBData>(server_.object())->put_Qorv(install());
    blocks_ = com::query<qv::ICdbBlockWrite>(server_.object());
  }
  com::Ptr<qv::IRecordPath> groups() {
    auto result = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    result->put_Application(app());
    result->put_Task("ALARM");
    result->put_Domain("SHARED");
    result->AddLevel("ALMGRP");
    return result;
  }
  // The grid's first page of the groups: their rows and identifiers.
  Block FirstPage() {
    Block b;
    int32_t number = 100;
    Variant position = Variant::missing(), first = Variant(int32_t{0});
    bool restrict_back_fill = false, exclude_first = false;
    auto path = groups();
    b.values = blocks_->ReturnRecordsAs1DArrays(path, number, Variant::missing(), position, b.row_ids,
                                                restrict_back_fill, exclude_first, first);
    EXPECT_EQ(1, com::CLng(first));
    b.status = Elements(std::vector<Variant>(b.row_ids.array().ubound(), Variant(int16_t{0})));
    return b;
  }
  int32_t Update(Block &b) {
    com::Ptr<qv::IBlockStatus> status = b.progress;
    return blocks_->UpdateBlock(b.id, groups(), b.status, b.row_ids, b.values, b.changed, b.definitions, b.start,
                                b.last, b.field, b.value, b.message, status);
  }

  Variant server_;
  com::Ptr<qv::ICdbBlockWrite> blocks_;
};

TEST_F(BlockProcess, TheWaitingClientHearsTheProgressAndAnotherClientTheBlock) {
  Listener other(install());
  StartServer();
  Block b = FirstPage();
  ASSERT_EQ(2, b.row_ids.array().ubound());
  EXPECT_EQ(pumps_row, com::CStr(b.row_ids.array().get({1})));
  b.set_value(1, 2, "Pumps and motors");
  b.set_value(2, 2, "Tanks and silos");
  b.progress = com::make<RecordingStatus>();
  ASSERT_EQ(0, Update(b)) << b.message;
  EXPECT_EQ((Texts{"Begin(0,2,1,Record  1  of  2 ,)", "Status(0,2,2,Record  2  of  2 ,)",
                   "Status(0,2,2,Record  2  of  2 ,)", "End"}),
            b.progress->calls());

  const std::string log = other.log(1);
  EXPECT_EQ(0u, log.find("10(9):1000,1,2,[|2|2],")) << log;
  EXPECT_NE(std::string::npos, log.find("|DESCR|Pump alarms|Pumps and motors|")) << log;
  EXPECT_NE(std::string::npos, log.find("|DESCR|Tank alarms|Tanks and silos|")) << log;

  // Without the hub the rows are still written, and the answers say which.
  const pid_t hub = cdbserver::testing::hub_process();
  ASSERT_NE(0, hub);
  ::kill(hub, SIGKILL);
  for (int i = 0; i < 500 && ::kill(hub, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  Block again = FirstPage();
  again.set_value(1, 2, "Pumps again");
  again.set_value(2, 2, "Tanks again");
  EXPECT_EQ(com::err::server_unavailable, Update(again));
  EXPECT_EQ("1;1", Block::texts(again.status));
  EXPECT_EQ(2, again.last);
  EXPECT_EQ("Tanks again", com::CStr(again.values.array().get({2}).array().get({2})));
}

}  // namespace
