// The grid as the workbench drives it: its properties, Show by PATH or MODE, the questions
// before its frame closes or follows another record, and its frame's caption.
#include <gtest/gtest.h>

#include "grid_fixture.h"
#include "typing.h"

namespace qorvgrid::testing {
namespace {

// The workbench's frame as the grid calls it: the captions it was given.
class FakeFrame final : public com::Object<FakeFrame, qv::ICWFrame> {
 public:
  com::Ptr<com::IDispatch> CreatePlugInFrame(const std::string &, const std::string &, const std::string &, int32_t,
                                             int32_t, bool, bool &, bool &, int32_t, int32_t, bool,
                                             const std::string &) override {
    return nullptr;
  }
  // Handle and text are kept in one string, so a single comparison checks both which window was
  // captioned and with what.
  void SetFrameCaption(int32_t hwnd, const std::string &caption) override {
    captions.push_back(std::to_string(hwnd) + " " + caption);
  }
  int32_t get_MainWindowHandle() override { return 0; }
  std::vector<std::string> captions;
};

constexpr const char *application = "/apps/plant";

// The tests talk to the grid through its plug-in interface, over a fake server with a table of
// three rows. The helpers set properties and call Show as the tree does, or ask the two questions
// and hand back the grid's answer.
class GridPlugIn : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    two_field_table(3);
  }
  qv::ICWPlugIn &plug_in() { return *grid_; }
  // As the tree opens it on a path.
  void show(const std::string &path, const std::string &mode = "") {
    // Without this a mode from an earlier show would still be set when the next one names none.
    plug_in().ClearProperties();
    plug_in().SetProperty("PATH", com::Variant(path));
    plug_in().SetProperty("QORV", com::Variant(std::string("/opt/qorv")));
    if (!mode.empty()) plug_in().SetProperty("mode", com::Variant(mode));
    plug_in().Show();
  }
  int32_t synchronize(const std::string &key, int32_t style) {
    // No test expects 7, so any expected answer must have been written by the grid and cannot be
    // the value passed in.
    int32_t cancel = 7;
    plug_in().QuerySynchronize(cancel, key, style);
    return cancel;
  }
  int32_t unload() {
    int32_t cancel = 7;
    plug_in().QueryUnload(cancel, 0);
    return cancel;
  }
  com::Ptr<FakeFrame> frame_ = com::make<FakeFrame>();
};

TEST_F(GridPlugIn, PropertiesAreKeptByTheirNamesInAnyCase) {
  plug_in().SetProperty("RowId", com::Variant(int32_t{17}));
  plug_in().SetProperty("Colour", com::Variant(std::string("red")));
  EXPECT_EQ("17", com::CStr(plug_in().GetProperty("rowid")));
  // A name the grid does not know is dropped without an error and reads back as empty.
  EXPECT_TRUE(plug_in().GetProperty("Colour").is_empty());
  const com::Variant required = plug_in().GetRequiredPropertiesList();
  EXPECT_EQ(0, required.array().lbound());
  EXPECT_EQ("PATH", com::CStr(required.array().get({0})));
  EXPECT_EQ("QORV", com::CStr(required.array().get({1})));
  plug_in().ClearProperties();
  // After clearing, a known property reads as empty text, not as its old value 17.
  EXPECT_EQ("", com::CStr(plug_in().GetProperty("ROWID")));
  EXPECT_EQ(grid_->window_handle(), plug_in().get_hWnd());
  EXPECT_EQ("", plug_in().GetLastError());
}

TEST_F(GridPlugIn, ShowLoadsThePathsTableOrTheSystemTableItsModeNames) {
  // A path of blanks counts as no path: Show returns without connecting.
  show("   ");
  EXPECT_FALSE(grid_->server().connected());

  show(std::string(application) + "/ALARM", "Other");
  EXPECT_TRUE(grid_->server().connected());
  // This path ends at the task and names no table, so the grid connects but asks for no table.
  EXPECT_TRUE(server_->table_infos.empty());
  EXPECT_EQ("/opt/qorv", grid_->get_Qorv());

  show(application, "xref");
  ASSERT_EQ(1u, server_->table_infos.size());
  // With this mode the application's path is enough: the grid adds task, domain and table itself.
  EXPECT_EQ(std::string(application) + "/XREF/SHARED/XREF", server_->table_infos.back());
  EXPECT_TRUE(grid_->get_ReadOnly());
  EXPECT_FALSE(grid_->get_DisableToolbar());
  // Three rows give three lines here, because a read-only grid has no line for a new one.
  EXPECT_EQ(3, cells().get_LineCount());  // no new-row line

  show(table_path("ALMGRP"));
  EXPECT_EQ(table_path("ALMGRP"), server_->table_infos.back());
}

TEST_F(GridPlugIn, AnotherRecordIsFollowedOnlyOnTheSameTableInTheSenseOfTheStyle) {
  show(table_path("ALMGRP"));
  const std::string same = table_path("ALMGRP");
  // An answer of 1 means the record is not followed and 0 that it is. Styles 0 and 3 are refused
  // even for the very same table.
  EXPECT_EQ(1, synchronize(same, 0));
  EXPECT_EQ(1, synchronize(same, 3));
  // These three paths each differ from the shown table in one part: the application, the domain,
  // then the table.
  EXPECT_EQ(1, synchronize("/apps/other/ALARM/SHARED/ALMGRP", 1));
  EXPECT_EQ(1, synchronize("/apps/plant/ALARM/USER/ALMGRP", 1));
  EXPECT_EQ(1, synchronize(table_path("ALMDEF"), 1));
  EXPECT_EQ(0, synchronize(same, 1));
  // This path leads through a record of ALMGRP to the table ALMDEF. Style 1 accepts it for a grid
  // on ALMGRP, while style 2 refuses the same text.
  EXPECT_EQ(0, synchronize(table_path("ALMGRP!$ROW=ID2/ALMDEF"), 1));
  EXPECT_EQ(1, synchronize(table_path("ALMGRP!$ROW=ID2/ALMDEF"), 2));
  // The grid has no unsaved edits, so none of these calls may ask the user anything.
  EXPECT_EQ(0, boxes());
}

TEST_F(GridPlugIn, UnsavedEditsAreSavedDroppedOrKeptAsTheUserAnswers) {
  show(table_path("ALMGRP"));
  type_into(cells(), 1, 1, "typed");  // still in its line when the workbench asks
  // No: the frame may go and nothing is written; Cancel keeps it. Then Yes with a refused row
  // (and its box), twice, and Yes once more.
  environment_.write_script(
      {"msgbox 7", "msgbox 2", "msgbox 2", "msgbox 6", "msgbox 1", "msgbox 6", "msgbox 1", "msgbox 6"});
  // The script's numbers are the usual message box answers: 7 No, 2 Cancel, 6 Yes, 1 OK. No lets
  // the frame go but leaves the edit pending, which is why the next call asks again.
  EXPECT_EQ(0, unload());
  EXPECT_EQ(1, unload());
  // Cancel is reported differently by the two questions: 1 when unloading, -1 when synchronizing.
  EXPECT_EQ(-1, synchronize(table_path("ALMGRP"), 1));
  EXPECT_TRUE(server_->block_calls.empty());
  EXPECT_NE(std::string::npos, environment_.log().find("\"Do you want to save your changes?\" style=35 title=\"Quorvane Grid\""))
      << environment_.log();
  // Yes, and the row is refused: the frame stays.
  server_->refusals.push_back({1, 540, "DESCR", "typed", "No"});
  // One refusal for each of the next two saves. The third save meets none and goes through, so the
  // last unload returns 0.
  server_->refusals.push_back({1, 540, "DESCR", "typed", "No"});
  EXPECT_EQ(1, unload());
  EXPECT_EQ(-1, synchronize(table_path("ALMGRP"), 1));
  // Each refused try sent one block, and the edit was kept to be sent again.
  EXPECT_EQ(2u, server_->block_calls.size());
  EXPECT_EQ(0, unload());
  EXPECT_FALSE(grid_->IsDirty());
}

TEST_F(GridPlugIn, ASaveThatFailsKeepsTheFrameAndTheEdits) {
  show(table_path("ALMGRP"));
  type_into(cells(), 0, 1, "written");
  type_into(cells(), 1, 1, "kept");
  // An answer the grid cannot read: Save raises.
  server_->refusals.push_back({2, 540, "DESCR", "kept", "Refused"});
  server_->refusals.push_back({1, 540, "DESCR", "kept", "Refused"});
  // Only two rows are sent, so a last answered position of 99 points far outside the block, and
  // reading the answer raises the subscript error.
  server_->answered_last = 99;
  environment_.write_script({"msgbox 6", "msgbox 1", "msgbox 6", "msgbox 1"});
  // The error must not escape from the question. It ends in a box, and the answer keeps the frame.
  EXPECT_EQ(1, unload());
  EXPECT_EQ(-1, synchronize(table_path("ALMGRP"), 1));
  EXPECT_EQ(4, boxes());  // each question and the error it ended with
  EXPECT_NE(std::string::npos, environment_.log().find("\"Subscript out of range\" style=16")) << environment_.log();
  // The row is still marked as updated, so a later save would send it again.
  EXPECT_TRUE(GridProbe(*grid_).updated().Item("ID2"));
}

TEST_F(GridPlugIn, TheFramesCaptionComesFromTheTemplateWithItsMacrosInAnyCase) {
  show(table_path("ALMGRP"));
  server_->title = "Alarm Groups";
  com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText(table_path("ALMGRP!$ROW=ID2/ALMDEF"));
  struct Case {
    std::string caption_template, caption;
    int32_t asked;
  };
  // $Table is also the beginning of $TableDescription, so the longer macro has to be recognized
  // first; otherwise the first caption would begin with "ALMDEFDescription". $Table gives the last
  // table of the path, and the description is asked for only where the template uses it, so the
  // third case costs no request.
  const Case cases[] = {
      {"$TableDescription: $Table", "Alarm Groups: ALMDEF", 1},
      {"$TABLEDESCRIPTION ($DOMAIN)", "Alarm Groups (SHARED)", 1},
      {"$Table in $Task of $QvappDir, $Qorv", "ALMDEF in ALARM of /apps/plant, /opt/qorv", 0},
  };
  plug_in().SetCWFrame(frame_->dispatch());
  for (const Case &c : cases) {
    // The server's counter runs on through all cases, so each case compares it with its value
    // beforehand.
    const int32_t asked_before = server_->descriptions_asked;
    plug_in().put_CaptionTemplateString(c.caption_template);
    probe().SetFrameCaptionFromTemplate(*path);
    EXPECT_EQ(std::to_string(grid_->window_handle()) + " " + c.caption, frame_->captions.back());
    EXPECT_EQ(c.asked, server_->descriptions_asked - asked_before) << c.caption_template;
  }
  // Hosted elsewhere (no frame): nothing to caption.
  plug_in().SetCWFrame(nullptr);
  probe().SetFrameCaptionFromTemplate(*path);
  // Still the three captions from the cases above: without a frame the call adds nothing and does
  // not fail.
  EXPECT_EQ(3u, frame_->captions.size());
}

}  // namespace
}  // namespace qorvgrid::testing
