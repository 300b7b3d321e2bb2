// Grids with their own server processes on a copy of the sample: two grids start two database
// servers that share one hub, another client's block write reaches each grid once, and a grid
// that ends takes its server process and its event object with it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "Grid.h"
#include "com/apartment.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "fake_site.h"
#include "grid_probe.h"
#include "interfaces/record_path.h"
#include "server_fixture.h"
#include "test_processes.h"

namespace qorvgrid {
namespace {

using com::Variant;
using testing::FakeSite;

constexpr int32_t block_event = 10;

class GridServers : public cdbserver::testing::SampleCopy {
 protected:
  // A grid of its own site whose delivered events count into heard.
  com::Ptr<Grid> connected_grid(FakeSite &site, std::vector<int32_t> &heard) {
    com::Ptr<Grid> grid = com::make<Grid>();
    grid->SetSite(&site);
    grid->InitProperties();
    grid->server().delivered = [&heard](int32_t dispid) { heard.push_back(dispid); };
    grid->ConnectServer();
    std::string qorv = install();
    grid->put_Qorv(qorv);
    return grid;
  }
  std::vector<pid_t> running(const char *program) const {
    return cdbserver::testing::processes_of(program, environment_.runtime_dir());
  }
  std::vector<pid_t> servers() const { return running("QorvCDBServer"); }
  // Waits, serving calls, until done holds (false after 10 s).
  // (The apartment's loop wakes only for calls, not for a process that ends, so it is polled.)
  static bool served_until(const std::function<bool()> &done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      com::dispatch_ready();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }
  // Writes the first row of the alarm groups back unchanged through a server of its own.
  void write_block_elsewhere() {
    Variant writer = com::CreateObject("QorvCDBServer.cQorv6");
    com::query<qv::ICDBData>(writer.object())->put_Qorv(install());
    auto blocks = com::query<qv::ICdbBlockWrite>(writer.object());
    auto groups = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    groups->put_Application(app());
    groups->put_Task("ALARM");
    groups->put_Domain("SHARED");
    groups->AddLevel("ALMGRP");
    int32_t number = 1;
    bool restrict_back_fill = false, exclude_first = false;
    Variant position = Variant::missing(), first = Variant(int32_t{0}), row_ids;
    Variant values = blocks->ReturnRecordsAs1DArrays(groups, number, Variant::missing(), position, row_ids,
                                                     restrict_back_fill, exclude_first, first);
    ASSERT_EQ(1, row_ids.array().ubound());
    com::Array status(com::VarType::Variant, {{0, 1}});
    Variant statuses(std::move(status)), start = Variant::missing();
    int32_t last = 0;
    std::string field, value, message;
    com::Ptr<qv::IBlockStatus> none;
    ASSERT_EQ(0, blocks->UpdateBlock(Variant("4711,1"), groups, statuses, row_ids, values, Variant::missing(),
                                     Variant::missing(), start, last, field, value, message, none))
        << message;
  }

  FakeSite first_site_, second_site_;
};

TEST_F(GridServers, EachGridHasItsServerAndHearsAnotherClientsBlockOnce) {
  std::vector<int32_t> first_heard, second_heard;
  com::Ptr<Grid> first = connected_grid(first_site_, first_heard);
  com::Ptr<Grid> second = connected_grid(second_site_, second_heard);
  EXPECT_EQ(install(), first->server().cdb_data()->get_Qorv());
  EXPECT_EQ(2u, servers().size());
  EXPECT_EQ(1u, running("QorvEventServer").size());

  write_block_elsewhere();
  ASSERT_TRUE(served_until([&] { return !first_heard.empty() && !second_heard.empty(); }));
  // Nothing more comes meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  com::run_until([] { return true; });
  EXPECT_EQ(std::vector<int32_t>{block_event}, first_heard);
  EXPECT_EQ(std::vector<int32_t>{block_event}, second_heard);

  // The grid that ends takes its server process with it; its event object hears nothing more.
  first->SetSite(nullptr);
  first = nullptr;
  ASSERT_TRUE(served_until([&] { return servers().size() == 1; }));
  write_block_elsewhere();
  ASSERT_TRUE(served_until([&] { return second_heard.size() == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  com::run_until([] { return true; });
  EXPECT_EQ(1u, first_heard.size());
  second->SetSite(nullptr);
}

TEST_F(GridServers, ATableOfTheSampleLoadsItsColumnsAndAFailedPathLeavesIt) {
  std::vector<int32_t> heard;
  com::Ptr<Grid> grid = connected_grid(first_site_, heard);
  const std::string groups = app() + "/ALARM/SHARED/ALMGRP";
  grid->SetGrid(Variant(groups), Variant::missing(), Variant::missing(), Variant::missing());
  forms::CellGrid &cells = grid->grid_surface()->grdCells;
  std::vector<std::string> titles;
  for (int32_t c = 0; c < cells.ColumnCount(); ++c) titles.push_back(cells.get_ColumnTitle(c));
  EXPECT_EQ((std::vector<std::string>{"Group", "Description", "Acknowledge Tag", "Horn", "Priority", "Row ID"}), titles);
  EXPECT_TRUE(cells.get_ColumnUpperCase(0));
  EXPECT_NE("", cells.get_ColumnChoiceList(3));
  EXPECT_EQ(3, cells.get_LineCount());
  EXPECT_EQ("SHARED", GridProbe(*grid).possible_domains());
  EXPECT_EQ("", environment_.log());

  // The alarm task has no logging table: one box with the server's text, and the groups stay.
  grid->SetGrid(Variant(app() + "/ALARM/SHARED/LOGDEF"), Variant::missing(), Variant::missing(), Variant::missing());
  const std::string log = environment_.log();
  EXPECT_EQ(1u, std::count(log.begin(), log.end(), '\n')) << log;
  EXPECT_NE(std::string::npos, log.find("msgbox")) << log;
  EXPECT_NE(std::string::npos, log.find("style=16")) << log;
  std::string text;
  GridProbe(*grid).record_path().PathText(true, true, 1, true, text);
  EXPECT_EQ(groups, text);
  EXPECT_EQ(6, cells.ColumnCount());
  grid->SetSite(nullptr);
}

}  // namespace
}  // namespace qorvgrid
