/*
 * Drives a cell grid without a display and checks which lines it requests, in what order its
 * events come, and how selecting, editing and keys behave. The fixture's SetLine handler records
 * each requested line in asked_ and log_, then supplies a text or, while refuse_ is set, cancels.
 * Setting the line count brings the first requests, so tests clear the records before the step
 * they look at. The window handle test stands apart from the fixture and works on short-lived
 * controls.
 */
#include "forms/cell_grid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "forms/form.h"
#include "no_display.h"

namespace forms {
namespace {

constexpr int16_t key_down = 40, key_page_down = 34, key_c = 67, ctrl = 2;

// A grid of three columns showing ten lines, whose requests write "L<line>" into column 0.
class CellGridTest : public testing::NoDisplayTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) grid_.AppendColumn();
    // The height is the heading plus exactly ten lines; the line ranges expected in the tests rest
    // on that.
    grid_.Move(0, 0, 4800, grid_.get_ColumnHeaderHeight() + 10 * grid_.get_LineHeight());
    grid_.SetLine = [this](int16_t &cancel) {
      int32_t line = grid_.get_DataLine();
      asked_.push_back(line);
      log_.push_back("SetLine " + std::to_string(line));
      if (refuse_) {
        // Returning before the put leaves the refused line without a text.
        cancel = 1;
        return;
      }
      grid_.put_CellText(line, 0, "L" + std::to_string(line));
      // Reading the line inside its own request asks nothing more.
      EXPECT_EQ("L" + std::to_string(line), grid_.get_CellText(line, 0));
    };
    // Written to the same log as the requests, so that tests can compare their order.
    grid_.LineLeft = [this](int32_t line) { log_.push_back("LineLeft " + std::to_string(line)); };
  }
  // The end is excluded: asked(0, 10) lists 0 to 9.
  std::vector<int32_t> asked(int32_t from, int32_t to) {
    std::vector<int32_t> lines;
    for (int32_t line = from; line < to; ++line) lines.push_back(line);
    return lines;
  }

  // The form stands before the grid, whose constructor takes it, and so also outlives it.
  Form form_{"frmCells"};
  CellGrid grid_{form_, "grdCells"};
  std::vector<int32_t> asked_;
  std::vector<std::string> log_;
  bool refuse_ = false;
};

TEST_F(CellGridTest, ShownLinesAreAskedForOnceAndFarLinesAreDropped) {
  grid_.put_LineCount(100000);
  EXPECT_EQ(10, grid_.ShownLineCount());
  EXPECT_EQ(asked(0, 10), asked_);
  for (int32_t line = 0; line < 10; ++line) EXPECT_EQ("L" + std::to_string(line), grid_.get_CellText(line, 0));
  // Reading the ten shown texts added no request to those made by the count.
  EXPECT_EQ(10u, asked_.size());

  while (grid_.get_CurrentLine() < 99999) grid_.user_key_down(key_page_down, 0);
  // The last line stands at the bottom: 99999 - 9 = 99990.
  EXPECT_EQ(99990, grid_.get_FirstShownLine());
  // The shown lines, the current line and a page on either side at most.
  EXPECT_LE(grid_.held_lines(), 10 + 1 + 2 * 10);
  EXPECT_FALSE(grid_.supplied(5));
  EXPECT_EQ("L99995", grid_.get_CellText(99995, 0));
}

TEST_F(CellGridTest, PutsOfTheCountOrTheFirstLineAskAgainAndUnsuppliedReadsAsk) {
  grid_.put_LineCount(100000);
  asked_.clear();
  // Even a put of the value already held counts as a demand for fresh lines.
  grid_.put_FirstShownLine(0);
  EXPECT_EQ(asked(0, 10), asked_);
  asked_.clear();
  grid_.put_LineCount(100000);
  EXPECT_EQ(asked(0, 10), asked_);

  asked_.clear();
  // The handler fills column 0 alone, so column 1 reads empty. That first read makes the request
  // and the second finds the line supplied, hence a single entry for 500.
  EXPECT_EQ("L500", grid_.get_CellText(500, 1).empty() ? grid_.get_CellText(500, 0) : "");
  EXPECT_EQ(std::vector<int32_t>{500}, asked_);

  // Painting off asks nothing until it is on again.
  asked_.clear();
  grid_.put_Redraw(false);
  grid_.put_FirstShownLine(20);
  EXPECT_TRUE(asked_.empty());
  grid_.put_Redraw(true);
  EXPECT_EQ(asked(20, 30), asked_);

  // A refused line stays blank and is not asked for again by a scroll that keeps it shown.
  refuse_ = true;
  asked_.clear();
  grid_.put_FirstShownLine(40);
  EXPECT_EQ("", grid_.shown_text(40, 0));
  grid_.user_scroll(41);
  EXPECT_EQ(11u, asked_.size());
}

TEST_F(CellGridTest, MovesLeaveTheLineThenRequestTheNext) {
  grid_.put_LineCount(100);
  grid_.put_CurrentLine(3);
  log_.clear();
  // The handler chooses the target by moving the data line on, here from 3 to 4; cancelling keeps
  // the current line.
  grid_.NextLine = [this](int16_t &cancel) {
    log_.push_back("NextLine " + std::to_string(grid_.get_DataLine()));
    if (refuse_) cancel = 1;
    else grid_.put_DataLine(grid_.get_DataLine() + 1);
  };
  refuse_ = true;
  grid_.user_key_down(key_down, 0);
  // LineLeft comes before the question, so it is raised even when the move is then refused.
  EXPECT_EQ((std::vector<std::string>{"LineLeft 3", "NextLine 3"}), log_);
  EXPECT_EQ(3, grid_.get_CurrentLine());

  refuse_ = false;
  log_.clear();
  grid_.user_key_down(key_down, 0);
  EXPECT_EQ((std::vector<std::string>{"LineLeft 3", "NextLine 3"}), log_);
  EXPECT_EQ(4, grid_.get_CurrentLine());

  // A move out of the shown lines: the line's own request comes before those that come into view.
  log_.clear();
  grid_.put_CurrentLine(50);
  ASSERT_GE(log_.size(), 3u);
  EXPECT_EQ("LineLeft 4", log_[0]);
  EXPECT_EQ("SetLine 50", log_[1]);
  EXPECT_EQ(41, grid_.get_FirstShownLine());
  // A user's move to a line whose request is refused does not happen.
  refuse_ = true;
  // The point is the top of the third shown line, 41 + 2 = 43. With refuse_ set, both the NextLine
  // and the SetLine handler cancel.
  grid_.user_mouse_down(1, 0, 1000, static_cast<float>(grid_.get_ColumnHeaderHeight() + 2 * grid_.get_LineHeight()));
  EXPECT_EQ(50, grid_.get_CurrentLine());
}

TEST_F(CellGridTest, AClickSelectsNothingAndADragSelectsTheRectangle) {
  grid_.put_LineCount(100);
  std::vector<std::pair<int32_t, int32_t>> clicks;
  grid_.SelectionClick = [&](int32_t line, int32_t column) { clicks.emplace_back(line, column); };
  // An x of 700 falls into column 0, while 100 falls into the strip left of the columns.
  float header = static_cast<float>(grid_.get_ColumnHeaderHeight()), first_column = 700;
  grid_.user_mouse_down(1, 0, first_column, header / 2);
  grid_.user_mouse_down(1, 0, 100, header + 300);
  int32_t l1, c1, l2, c2;
  EXPECT_FALSE(grid_.GetSelection(l1, c1, l2, c2));
  // A click on a heading reports line -1 with its column, and one on the left strip reports its
  // line with column -1.
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {1, -1}}), clicks);

  grid_.user_mouse_down(1, 0, first_column, header + 10);
  grid_.user_mouse_move(0, first_column + 1300, header + 600);
  grid_.user_mouse_up(1, 0, first_column + 1300, header + 600);
  ASSERT_TRUE(grid_.GetSelection(l1, c1, l2, c2));
  EXPECT_EQ((std::vector<int32_t>{0, 0, 2, 1}), (std::vector<int32_t>{l1, c1, l2, c2}));
}

TEST_F(CellGridTest, TypingGoesThroughTheEditorsEventsAndItsColumnsRules) {
  grid_.put_LineCount(5);
  grid_.put_ColumnMaxLength(1, 4);
  grid_.put_ColumnUpperCase(1, true);
  grid_.put_CurrentColumn(1);
  std::vector<std::pair<int32_t, int32_t>> changed;
  grid_.CellChanged = [&](int32_t line, int32_t column) { changed.emplace_back(line, column); };
  // The first attempt is cancelled in BeforeEdit, so no editor opens and EditStarted is not
  // raised.
  int16_t refuse_edit = 1;
  int started = 0;
  grid_.BeforeEdit = [&](int16_t &cancel) { cancel = refuse_edit; };
  grid_.EditStarted = [&] { ++started; };
  grid_.EditorKeyPress = [](int16_t &key) {
    if (key == '#') key = 0;
  };
  grid_.user_type("a");
  EXPECT_FALSE(grid_.editing());

  refuse_edit = 0;
  grid_.user_type("ab#cdef");
  ASSERT_TRUE(grid_.editing());
  EXPECT_EQ(1, started);
  // The handler zeroes "#", the column turns the letters to upper case, and its length of 4 stops
  // "e" and "f": "ab#cdef" becomes "ABCD".
  EXPECT_EQ("ABCD", grid_.get_EditorText());
  // A drop of the supplied lines leaves the editor's text.
  grid_.Refresh();
  EXPECT_EQ("ABCD", grid_.get_EditorText());
  grid_.EndEditing();
  EXPECT_EQ("ABCD", grid_.get_CellText(0, 1));
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{0, 1}}), changed);

  // The same text again changes nothing.
  grid_.StartEditing();
  grid_.EndEditing();
  // Ending the edit reports a change only when the text differs from the cell's.
  EXPECT_EQ(1u, changed.size());

  grid_.put_ColumnEditMode(1, cell_read_only);
  grid_.user_type("x");
  EXPECT_FALSE(grid_.editing());
  // The two starts are the typed text and StartEditing; the read-only column added none.
  EXPECT_EQ(2, started);
}

TEST_F(CellGridTest, TheDropDownTakesTheArrowsWhileOpen) {
  grid_.put_LineCount(5);
  grid_.put_ColumnChoiceList(0, "ON\tOFF\tAUTO");
  grid_.StartEditing();
  grid_.user_open_drop_down();
  ASSERT_TRUE(grid_.DropDownOpen());
  grid_.user_editor_key_down(key_down, 0);
  grid_.user_editor_key_down(key_down, 0);
  // Two downs reach the third choice and Enter (13) takes it and closes the list. The current line
  // stays 0 because the open list used the arrows.
  grid_.user_editor_key_down(13, 0);
  EXPECT_FALSE(grid_.DropDownOpen());
  EXPECT_EQ("AUTO", grid_.get_EditorText());
  EXPECT_EQ(0, grid_.get_CurrentLine());
}

TEST_F(CellGridTest, KeyDownComesFirstAndARefusedClipboardRequestDoesNothing) {
  grid_.put_LineCount(5);
  std::vector<std::string> events;
  int16_t swallow = 0, refuse = 1;
  grid_.KeyDown = [&](int16_t &key, int16_t) {
    events.push_back("KeyDown " + std::to_string(key));
    // Zeroing the key swallows it, so the second Ctrl+C raises KeyDown without a CopyRequest.
    if (swallow != 0) key = 0;
  };
  grid_.CopyRequest = [&](int16_t &cancel) {
    events.push_back("CopyRequest");
    cancel = refuse;
  };
  grid_.user_key_down(key_c, ctrl);
  swallow = 1;
  grid_.user_key_down(key_c, ctrl);
  EXPECT_EQ((std::vector<std::string>{"KeyDown 67", "CopyRequest", "KeyDown 67"}), events);
}

TEST(WindowHandles, ALiveControlsHandleIsNeverHandedOutAgain) {
  Form form("frmHandles");
  CellGrid kept(form, "kept");
  std::set<int32_t> seen;
  for (int i = 0; i < 1200; ++i) {
    // Destroyed at the end of each round, which frees its number, while kept holds its own
    // throughout.
    CellGrid passing(form, "passing");
    EXPECT_NE(kept.hWnd(), passing.hWnd());
    seen.insert(passing.hWnd());
  }
  // The other numbers come round again once their controls are gone.
  EXPECT_EQ(510u, seen.size());
}

}  // namespace
}  // namespace forms
