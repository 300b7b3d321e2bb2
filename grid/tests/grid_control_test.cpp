// The grid control in its container: persisted properties, design and user mode, its first
// size, the toolbar's layout and tooltips, and the hub's events waiting for the grid's calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Grid.h"
#include "com/error.h"
#include "com/testing/com_environment.h"
#include "fake_site.h"

namespace qorvgrid {
namespace {

using testing::FakeSite;

// The site handed to sited() decides between user mode and design mode, so a test picks the mode
// by picking site_ or design_. The grids are owned by grids_ until the test ends.
class GridControl : public com::testing::ComTest {
 protected:
  // Set before a test makes its grids, because ReadProperties falls back to this directory when
  // the bag has no Qorv key, and WriteProperties leaves the key out when the value equals it.
  void SetUp() override { setenv("QORV", "/opt/qorv", 1); }
  void TearDown() override {
    for (auto &grid : grids_) grid->SetSite(nullptr);
    unsetenv("QORV");
  }
  // The reference names the grid object and not the vector's slot, so it stays valid when a later
  // call makes grids_ grow. The caller still has to call InitProperties or ReadProperties.
  Grid &sited(FakeSite &site) {
    grids_.push_back(com::make<Grid>());
    grids_.back()->SetSite(&site);
    return *grids_.back();
  }

  FakeSite site_, design_{false};
  std::vector<com::Ptr<Grid>> grids_;
};

TEST_F(GridControl, PersistedKeysComeBackAndDefaultsAreNotStored) {
  Grid &fresh = sited(site_);
  fresh.InitProperties();
  EXPECT_EQ("", fresh.get_Qorv());
  EXPECT_EQ(0x80FFFF, fresh.get_DirtyRowBackColor());
  EXPECT_EQ(static_cast<int32_t>(0x80000012u), fresh.get_DirtyRowForeColor());
  EXPECT_EQ(0xFF, fresh.get_ErrorBackColor());
  EXPECT_EQ(0xFFFFFF, fresh.get_ErrorForeColor());
  host::PropertyBag bag;
  fresh.WriteProperties(bag);
  // The empty installation directory differs from the environment's, so it is kept.
  EXPECT_EQ((host::PropertyBag::Entries{{"Qorv", ""}}), bag.entries());

  // A control loaded without the key takes the environment's directory.
  Grid &loaded = sited(site_);
  loaded.ReadProperties(host::PropertyBag());
  EXPECT_EQ("/opt/qorv", loaded.get_Qorv());
  EXPECT_FALSE(loaded.get_DisableToolbar());
  EXPECT_EQ(0xFF, loaded.get_ErrorBackColor());

  bool disable = true;
  // All three grids in this test share site_, so the single name expected in its list at the end
  // also shows that reading DisableToolbar from a bag reports no change.
  loaded.put_DisableToolbar(disable);
  loaded.put_ErrorForeColor(0x00FF00);
  // Colours are written as decimal text: 0x123456 becomes 1193046 and 0x00FF00 becomes 65280. Qorv
  // is left out this time because the loaded value is the environment's own.
  loaded.put_DirtyRowForeColor(0x123456);
  host::PropertyBag written;
  loaded.WriteProperties(written);
  EXPECT_EQ((host::PropertyBag::Entries{{"DisableToolbar", "True"}, {"DirtyRowForeColor", "1193046"},
                                        {"ErrorForeColor", "65280"}}),
            written.entries());
  // A third grid reads the bag back: keys that were written return their values, and the ones left
  // out, such as DirtyRowBackColor, return to their defaults.
  Grid &again = sited(site_);
  again.ReadProperties(written);
  EXPECT_TRUE(again.get_DisableToolbar());
  EXPECT_EQ(0x00FF00, again.get_ErrorForeColor());
  EXPECT_EQ(0x123456, again.get_DirtyRowForeColor());
  EXPECT_EQ(0x80FFFF, again.get_DirtyRowBackColor());
  EXPECT_EQ("/opt/qorv", again.get_Qorv());
  // Only the let of DisableToolbar marks a persisted property; the colours' do not.
  EXPECT_EQ(std::vector<std::string>{"DisableToolbar"}, site_.changed);
}

TEST_F(GridControl, DesignModeMakesNoCollaboratorsAndAnEmptyControlAsksForItsDefaultSize) {
  Grid &designed = sited(design_);
  designed.InitProperties();
  EXPECT_FALSE(designed.collaborators_made());
  EXPECT_FALSE(designed.IsDirty());
  Grid &running = sited(site_);
  running.InitProperties();
  EXPECT_TRUE(running.collaborators_made());
  EXPECT_FLOAT_EQ(3600, running.desired_height());
  EXPECT_FLOAT_EQ(4800, running.desired_width());
  // Each grid keeps the handle its surface had when it was made.
  EXPECT_EQ(running.grid_surface()->hWnd(), running.window_handle());
  EXPECT_NE(designed.window_handle(), running.window_handle());
}

TEST_F(GridControl, TheCellGridFillsWhatTheToolbarLeaves) {
  Grid &grid = sited(site_);
  grid.InitProperties();
  GridSurface &surface = *grid.grid_surface();
  surface.user_resize(6000, 4000);
  int32_t bar = surface.toolbar_height();
  // With a toolbar height of zero the layouts with and without the toolbar would be the same, and
  // the checks below would prove nothing.
  ASSERT_GT(bar, 0);
  EXPECT_EQ(bar, surface.grdCells.get_Top());
  EXPECT_EQ(4000 - bar, surface.grdCells.get_Height());
  EXPECT_EQ(6000, surface.grdCells.get_Width());
  bool disable = true;
  // No resize follows, so the property itself must lay the surface out again: the cell grid moves
  // from bar to 0 and grows from 4000 - bar to 4000.
  grid.put_DisableToolbar(disable);
  EXPECT_FALSE(surface.tbrCommands.get_Visible());
  EXPECT_EQ(0, surface.grdCells.get_Top());
  EXPECT_EQ(4000, surface.grdCells.get_Height());
  disable = false;
  grid.put_DisableToolbar(disable);
  EXPECT_TRUE(surface.tbrCommands.get_Visible());
  EXPECT_EQ(bar, surface.grdCells.get_Top());
}

TEST_F(GridControl, TooltipsGoByPositionAndSeparatorsHaveNone) {
  Grid &grid = sited(site_);
  grid.InitProperties();
  forms::Toolbar &bar = grid.grid_surface()->tbrCommands;
  // Positions count from 1 and include separators, so 25 is both the count and the last position
  // looked up below.
  ASSERT_EQ(25, bar.button_count());
  const std::vector<std::pair<int32_t, std::string>> tips = {
      {1, "Save"}, {2, "Print"}, {3, ""}, {4, "Cut"}, {7, "Delete"}, {8, ""}, {9, "Undo all changes to row"},
      {12, "Insert Rows"}, {14, "Drill Down Into Child Table"}, {17, "Set Filter"}, {19, "Find Next"},
      {21, "Tag Properties"}, {23, "Reset Column Widths"}, {24, ""}, {25, "Field Help"}};
  for (const auto &[position, tip] : tips) {
    EXPECT_EQ(tip, bar.Buttons(com::Variant(position)).ToolTipText) << position;
  }
  EXPECT_EQ("findnext", bar.Buttons(com::Variant(int32_t{19})).get_Key());
  EXPECT_EQ(forms::tbr_separator, bar.Buttons(com::Variant(int32_t{16})).Style);
}

TEST_F(GridControl, QorvNeedsTheServer) {
  Grid &grid = sited(site_);
  grid.InitProperties();
  std::string qorv = "/opt/other";
  try {
    grid.put_Qorv(qorv);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(com::err::object_not_set, error.number());
  }
}

// What a handler heard, by dispatch id.
class Heard final : public com::Object<Heard, qv::QorvEventSinkBase> {
 public:
  void UpdatedRecord(const com::Variant &, const com::Variant &text, const com::Variant &) override {
    log.push_back("UpdatedRecord " + com::CStr(text));
  }
  void BlockEvent(const com::Variant &id, const com::Variant &, const com::Variant &, const com::Variant &,
                  const com::Variant &, const com::Variant &, const com::Variant &, const com::Variant &,
                  const com::Variant &) override {
    log.push_back("BlockEvent " + com::CStr(id));
  }
  std::vector<std::string> log;
};

// A server whose call delivers two events to the grid's sink before it returns, as the layer
// serves them while the grid waits.
struct EventfulServer {
  com::Ptr<qv::IQorvEventServerEvents> sink;
  // The sink is called from inside Call, so both events arrive before the caller's Busy scope has
  // ended.
  void Call() {
    com::Variant none;
    sink->UpdatedRecord(none, com::Variant("row 7"), none);
    sink->BlockEvent(com::Variant("4711,1"), none, none, none, none, none, none, none, none);
  }
};

TEST(GridEvents, EventsDuringACallAreHandledInOrderAfterIt) {
  EventQueue queue;
  com::Ptr<Heard> heard = com::make<Heard>();
  std::vector<int32_t> delivered;
  std::function<void(int32_t)> note = [&](int32_t dispid) { delivered.push_back(dispid); };
  // The server gets the queueing sink and not heard itself; heard and note are reached through
  // that sink.
  EventfulServer server{make_queued_sink(queue, heard, note)};
  {
    EventQueue::Busy call(queue);
    {
      // Busy scopes nest. The end of the inner one must release nothing while the outer one is
      // open, which is why the log is checked between the two closing braces.
      EventQueue::Busy inner(queue);
      server.Call();
    }
    EXPECT_TRUE(heard->log.empty());
    EXPECT_EQ(2u, queue.waiting());
  }
  EXPECT_EQ((std::vector<std::string>{"UpdatedRecord row 7", "BlockEvent 4711,1"}), heard->log);
  // note gets the dispatch ids in delivery order: 2 for UpdatedRecord, then 10 for BlockEvent.
  EXPECT_EQ((std::vector<int32_t>{2, 10}), delivered);
  // Outside a call an event is handled at once; a detached sink passes nothing on.
  server.Call();
  EXPECT_EQ(4u, heard->log.size());
  detach_sink(server.sink);
  server.Call();
  EXPECT_EQ(4u, heard->log.size());
}

}  // namespace
}  // namespace qorvgrid
