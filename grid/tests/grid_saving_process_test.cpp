// Save against the real server in its own process, on a copy of the sample: a refused row told
// in the server's words while the row before it is stored and announced to another client once,
// the progress of a long write reaching the waiting grid, and a missing tag that the tag editor
// creates through a server of its own before the row is written.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Grid.h"
#include "com/apartment.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/events.h"
#include "fake_site.h"
#include "grid_probe.h"
#include "interfaces/event_hub.h"
#include "saving/frmProgress.h"
#include "server_fixture.h"
#include "tag_editor_double.h"
#include "typing.h"

namespace qorvgrid {
namespace {

using com::Variant;
using testing::type_into;

constexpr int32_t description_column = 1, ack_tag_column = 2, priority_column = 4;

// Another client's sink: the block events it heard, as "<identifier> <number of events>".
class BlockRecorder final : public com::Object<BlockRecorder, qv::QorvEventSinkBase> {
 public:
  void BlockEvent(const Variant &id, const Variant &count, const Variant &, const Variant &, const Variant &,
                  const Variant &, const Variant &, const Variant &, const Variant &) override {
    heard.push_back(com::CStr(id) + " " + com::CStr(count));
  }
  std::vector<std::string> heard;
};

class GridSavingProcess : public cdbserver::testing::SampleCopy {
 protected:
  void SetUp() override {
    grid_ = com::make<Grid>();
    grid_->SetSite(&site_);
    grid_->InitProperties();
    grid_->ConnectServer();
    std::string qorv = install();
    grid_->put_Qorv(qorv);
    grid_->SetGrid(Variant(groups_path()), Variant::missing(), Variant::missing(), Variant::missing());
    ASSERT_EQ(3, cells().get_LineCount());
  }
  void TearDown() override { grid_->SetSite(nullptr); }
  std::string groups_path() const { return app() + "/ALARM/SHARED/ALMGRP"; }
  forms::CellGrid &cells() { return grid_->grid_surface()->grdCells; }
  std::string identifier(int32_t counter) const {
    return std::to_string(grid_->get_hWnd()) + "," + std::to_string(counter);
  }

  // Another client with a server of its own, registered with the hub.
  void listen_elsewhere() {
    other_ = com::CreateObject("QorvCDBServer.cQorv6");
    com::Ptr<qv::ICDBData> data = com::query<qv::ICDBData>(other_.object());
    data->put_Qorv(install());
    int32_t category = 1;
    events_ = Variant(data->RegisterForEvents(category));
    com::advise(events_, qv::IQorvEventServerEvents::iid, Variant(recorder_->dispatch()));
    com::query<qv::IQorvEventServer>(events_.object())->put_EventsEnabled(true);
  }
  // A field of a row of the alarm groups as the other client reads it.
  std::string stored(int32_t position, int32_t field) {
    auto blocks = com::query<qv::ICdbBlockWrite>(other_.object());
    com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
    path->SetPathText(groups_path());
    int32_t one = 1;
    bool restrict_back_fill = false, exclude_first = false;
    Variant start(position), ids, first(int32_t{0});
    Variant rows = blocks->ReturnRecordsAs1DArrays(path, one, Variant::missing(), start, ids, restrict_back_fill,
                                                   exclude_first, first);
    return com::CStr(rows.array().get({1}).array().get({field + 1}));
  }
  // Serves calls until the other client heard n block events (false after 10 s).
  bool heard(size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (recorder_->heard.size() < n && std::chrono::steady_clock::now() < deadline) {
      com::dispatch_ready();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return recorder_->heard.size() >= n;
  }

  testing::FakeSite site_;
  com::Ptr<Grid> grid_;
  Variant other_, events_;
  com::Ptr<BlockRecorder> recorder_ = com::make<BlockRecorder>();
};

TEST_F(GridSavingProcess, ARefusedRowIsToldInTheServersWordsAndTheRowBeforeItIsStoredAndAnnounced) {
  listen_elsewhere();
  type_into(cells(), 0, description_column, "Pumps of the west hall");
  type_into(cells(), 1, priority_column, "0");
  EXPECT_EQ(1, grid_->Save());

  const std::string log = environment_.log();
  EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
  EXPECT_NE(std::string::npos, log.find("\\r\\nPriority=0\" style=16")) << log;
  EXPECT_EQ("Pumps of the west hall", stored(1, description_column));
  GridProbe probe(*grid_);
  EXPECT_EQ(1, probe.updated().Count());
  EXPECT_EQ(1, probe.error_row());
  EXPECT_EQ(priority_column, probe.error_column());
  ASSERT_TRUE(heard(1));
  EXPECT_EQ(identifier(1) + " 1", recorder_->heard[0]);

  type_into(cells(), 1, priority_column, "2");
  EXPECT_EQ(0, grid_->Save());
  ASSERT_TRUE(heard(2));
  EXPECT_EQ(identifier(2) + " 1", recorder_->heard[1]);
  EXPECT_EQ("2", stored(2, priority_column));
  EXPECT_FALSE(grid_->IsDirty());
}

TEST_F(GridSavingProcess, TheProgressOfALongWriteReachesTheWaitingGrid) {
  // A new server process, whose clock runs two seconds a reading.
  grid_->SetSite(nullptr);
  ::setenv("QV_CDBSERVER_TICK_STEP", "2000", 1);
  SetUp();
  ::unsetenv("QV_CDBSERVER_TICK_STEP");
  // The modeless window's showing, answered by the script, is told in the log.
  environment_.write_script({"form frmProgress 0"});
  type_into(cells(), 0, description_column, "Slowly");
  EXPECT_EQ(0, grid_->Save());
  EXPECT_NE(std::string::npos, environment_.log().find("form frmProgress")) << environment_.log();
  frmProgress &window = frmProgress::instance();
  EXPECT_FALSE(window.get_Visible());
  EXPECT_EQ(1.0f, window.ProgressBar.get_Max());
  EXPECT_EQ(1.0f, window.ProgressBar.get_Value());
  EXPECT_NE(std::string::npos, window.lblStatus.get_Caption().find("1")) << window.lblStatus.get_Caption();
}

TEST_F(GridSavingProcess, AMissingTagCreatedInTheTagEditorLetsTheRowBeWritten) {
  testing::TagEditorDouble editor(environment_.runtime_dir());
  editor.register_it();
  editor.answer({"create"});
  listen_elsewhere();
  type_into(cells(), 0, ack_tag_column, "NOSUCHTAG");
  EXPECT_EQ(0, grid_->Save()) << environment_.log();
  EXPECT_EQ("NOSUCHTAG", stored(1, ack_tag_column));
  std::string tag = "NOSUCHTAG";
  EXPECT_TRUE(com::query<qv::ICDBData>(other_.object())->TagExists(tag));
  const std::vector<std::string> calls = editor.calls();
  std::string told;
  for (const std::string &call : calls) told += call + "\n";
  ASSERT_EQ(3u, calls.size()) << told;
  EXPECT_EQ("Edit NOSUCHTAG create", calls[2]);
}

}  // namespace
}  // namespace qorvgrid
