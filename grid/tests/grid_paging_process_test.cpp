// The grid over its own server process on a table of 1,000 generated rows: the block near the
// end, a server that died while rows were still to come, and edits that stay in the grid.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "Grid.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/testing/com_environment.h"
#include "fake_site.h"
#include "grid_probe.h"
#include "interfaces/block_write.h"
#include "test_processes.h"
#include "typing.h"
#include "wide_application.h"

namespace qorvgrid {
namespace {

using com::Variant;

constexpr int32_t rows = 1000;

// Each test gets a fresh grid, loaded by SetUp from the generated files and sized to show ten
// lines. The tests act on the cells as a user would, then look inside with GridProbe or ask a
// second client what is stored.
class GridPagingProcess : public com::testing::ComTest {
 protected:
  void SetUp() override {
    grid_ = com::make<Grid>();
    grid_->SetSite(&site_);
    grid_->InitProperties();
    GridSurface &surface = *grid_->grid_surface();
    // Ten lines under one heading line.
    surface.user_resize(9000, surface.toolbar_height() + 540 + 10 * 255);
    grid_->ConnectServer();
    std::string qorv = files_.install();
    grid_->put_Qorv(qorv);
    std::string path;
    files_.level2_path()->PathText(true, true, 1, true, path);
    grid_->SetGrid(Variant(path), Variant::missing(), Variant::missing(), Variant::missing());
  }
  // The grid holds the address of a fixture member, so the link is cut before the members are
  // destroyed.
  void TearDown() override { grid_->SetSite(nullptr); }
  forms::CellGrid &cells() { return grid_->grid_surface()->grdCells; }
  // The NAME of the row at a position, as another client reads it.
  std::string name_elsewhere(int32_t position) {
    // A server object of its own reads what is stored, so edits still waiting in the grid cannot
    // show up here.
    Variant reader = com::CreateObject("QorvCDBServer.cQorv6");
    com::query<qv::ICDBData>(reader.object())->put_Qorv(files_.install());
    auto blocks = com::query<qv::ICdbBlockWrite>(reader.object());
    com::Ptr<qv::IRecordPath> path = files_.level2_path();
    int32_t one = 1;
    bool restrict_back_fill = false, exclude_first = false;
    Variant start(position), ids, first(int32_t{0});
    Variant got = blocks->ReturnRecordsAs1DArrays(path, one, Variant::missing(), start, ids, restrict_back_fill,
                                                  exclude_first, first);
    // The first index picks the only record fetched, the second its value number 2, which the grid
    // shows in zero-based column 1.
    return com::CStr(got.array().get({1}).array().get({2}));
  }

  WideApplication files_{rows};
  testing::FakeSite site_;
  com::Ptr<Grid> grid_;
};

TEST_F(GridPagingProcess, TheLastLineComesInAShortBlockFromNearTheEnd) {
  ASSERT_EQ(rows + 1, cells().get_LineCount());
  cells().put_CurrentLine(999);
  GridProbe grid(*grid_);
  EXPECT_EQ("N0000999", cells().get_CellText(999, 1));
  // The line asked for becomes the block's 26th row: 1000 - 25 = 975. Rows 975 to 1000 are then
  // the 26 that are left.
  EXPECT_EQ(975, grid.block_start());
  EXPECT_EQ(26, grid.block_row_ids().array().ubound());
}

TEST_F(GridPagingProcess, ADeadServerShowsOneBoxAndTheRowsShownStay) {
  const std::string before = cells().get_CellText(3, 1);
  ASSERT_EQ("N0000003", before);
  std::vector<pid_t> servers = cdbserver::testing::processes_of("QorvCDBServer", environment_.runtime_dir());
  // The lookup is limited to this test's runtime directory, and front() below needs at least one
  // entry.
  ASSERT_EQ(1u, servers.size());
  ::kill(servers.front(), SIGKILL);
  // The kill takes effect a little later, so the loop polls for up to 500 times 10 ms, five
  // seconds.
  for (int i = 0; i < 500 && !cdbserver::testing::processes_of("QorvCDBServer", environment_.runtime_dir()).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  cells().user_scroll(600);
  const std::string log = environment_.log();
  // A box takes one line in the log. Several lines come into view at once, yet together they may
  // report the failure only once.
  EXPECT_EQ(1u, std::count(log.begin(), log.end(), '\n')) << log;
  EXPECT_NE(std::string::npos, log.find("The remote server machine does not exist or is unavailable")) << log;
  EXPECT_EQ(1, GridProbe(*grid_).block_start());
  cells().user_scroll(0);
  EXPECT_EQ(before, cells().get_CellText(3, 1));
}

TEST_F(GridPagingProcess, AnEditedLineWaitsInTheGrid) {
  testing::type_into(cells(), 4, 1, "EDITED");
  cells().user_key_down(testing::key_up, 0);
  EXPECT_TRUE(grid_->IsDirty());
  EXPECT_EQ("N0000004", name_elsewhere(5));
}

}  // namespace
}  // namespace qorvgrid
