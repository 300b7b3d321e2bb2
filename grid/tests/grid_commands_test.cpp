// The grid's commands as the user starts them: the keys the grid takes from the cell grid, the
// toolbar, the popup menu of the right button, the enabling of buttons and items, and a failing
// command told in a box.
#include <gtest/gtest.h>

#include "forms/clipboard.h"
#include "forms/data_object.h"
#include "grid_fixture.h"
#include "typing.h"

namespace qorvgrid::testing {
namespace {

// Starts the grid's commands as a user would, by key, toolbar key or right button, over three
// generated rows with a text, a tag and a choice-list column. user_key_down() returns true when
// the key is left to the cell grid and false when the grid swallowed it, and many checks rest on
// that. Effects are read from the selection, the clipboard, the server's recorded loads and the
// environment's log, where boxes and menus show up. SetUp() loads the table and fixes the widths,
// which the hit tests need before they turn a cell into a point.
constexpr int16_t no_shift = 0, shift_key = 1, ctrl_key = 2, right_button = 2;
constexpr int32_t row_header = 300, first_width = 1000, second_width = 2000;

// The tag auto-fill list, shown or not as the test says, recording what the keys asked of it.
class AutoFillList final : public TagAutoFill {
 public:
  // The log belongs to the test and is held by reference, because the grid owns the list once
  // auto_fill() has handed it over.
  explicit AutoFillList(std::string &log) : log_(log) {}
  void put_InstallationDirectory(const std::string &) override {}
  void PrepareForTable(com::Variant &, std::string &, const std::string &, const std::string &) override {}
  void ShowAt(float &, float &, float, const std::string &, const com::Variant &, int32_t) override {}
  void Filter(const std::string &) override {}
  float ListHeight() const override { return 0; }
  bool Visible() const override { return shown; }
  // Taking an entry is recorded but does not hide the list, so the test can send several keys in a
  // row to a list that still shows.
  void TakeHighlighted() override { log_ += "take "; }
  // The comma joins two effects under one statement: the call is logged, and from then on
  // Visible() answers false.
  void Hide() override { log_ += "hide ", shown = false; }
  void HighlightPrevious() override { log_ += "previous "; }
  void HighlightNext() override { log_ += "next "; }
  bool shown = false;

 private:
  std::string &log_;
};

class GridCommands : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    forms::Clipboard::Clear();
    server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
    add_field(*server_->fields, "NAME", "Name", 20);
    add_field(*server_->fields, "TAGNAME", "Tag", 20, "", "", "TAG");
    add_field(*server_->fields, "STATE", "State", 5, "", "ON,OFF", "KEY");
    server_->rows = 3;
    load_with_widths();
  }
  // The columns the hit tests measure: a 300-twip row header, columns of 1000 and 2000.
  void load_with_widths() {
    // The server hands out its row count in TableInfo, so a test that changes server_->rows has to
    // load again before the grid can show it.
    load(table_path("ALMGRP"), true);
    cells().put_RowHeaderWidth(row_header);
    cells().put_ColumnWidth(0, first_width);
    cells().put_ColumnWidth(1, second_width);
  }
  void current(int32_t line, int32_t column) {
    cells().put_CurrentLine(line);
    cells().put_CurrentColumn(column);
  }
  void select(int32_t line1, int32_t column1, int32_t line2, int32_t column2) {
    cells().SelectRange(line1, column1, line2, column2);
  }
  // Unlike a sorted form, this gives the corners in the order GetSelection returns them, so the
  // expected texts depend on that order.
  std::string selection() {
    int32_t line1 = 0, column1 = 0, line2 = 0, column2 = 0;
    if (!cells().GetSelection(line1, column1, line2, column2)) return "none";
    return std::to_string(line1) + "," + std::to_string(column1) + "-" + std::to_string(line2) + "," +
           std::to_string(column2);
  }
  // The middle of a cell of the shown lines, in the cell grid's twips.
  float x_of(int32_t column) const { return column == 0 ? row_header + 500.0f : row_header + first_width + 500.0f; }
  // The line is counted from the top of the view, so it equals the table's line only while nothing
  // is scrolled. A line past the view, such as 40, gives a point below the last shown line.
  float y_of(int32_t line) const { return static_cast<float>(heading + line * line_height + line_height / 2); }
  void right_click(float x, float y) {
    cells().user_mouse_down(right_button, no_shift, x, y);
    cells().user_mouse_up(right_button, no_shift, x, y);
  }
  AutoFillList &auto_fill() {
    auto list = std::make_unique<AutoFillList>(auto_fill_log_);
    // The reference is taken before the move; it stays good because the move passes on the pointer
    // and leaves the list where it is on the heap. It ends when the grid replaces or drops its
    // list.
    AutoFillList &made = *list;
    probe().tag_auto_fill() = std::move(list);
    return made;
  }
  forms::Button &button(const char *key) { return grid_->grid_surface()->tbrCommands.Buttons(com::Variant(std::string(key))); }
  std::string auto_fill_log_;
};

TEST_F(GridCommands, TheClipboardKeysAreTakenWithTheirExactShiftStates) {
  struct Case {
    const char *what;
    int16_t key, shift;
    bool swallowed;
    const char *clipboard, *pasted_cell;
  };
  const Case cases[] = {
      {"Ctrl+Insert copies", 45, ctrl_key, true, "NAME 2", "NAME 3"},
      {"Ctrl+C copies", 67, ctrl_key, true, "NAME 2", "NAME 3"},
      {"Ctrl+Shift+C is the cell grid's", 67, ctrl_key | shift_key, false, "kept", "NAME 3"},
      {"Shift+Insert pastes", 45, shift_key, true, "kept", "kept"},
      {"Ctrl+V pastes", 86, ctrl_key, true, "kept", "kept"},
  };
  for (const Case &c : cases) {
    // Loading again brings back the generated rows, so a paste of one case does not show in the
    // next.
    load(table_path("ALMGRP"), true);
    forms::Clipboard::Clear();
    forms::Clipboard::SetText("kept");
    current(1, 0);
    select(1, 0, 1, 0);
    // A paste goes to the selection's top line; a copy takes the selection.
    if (std::string(c.pasted_cell) == "kept") select(2, 0, 2, 0);
    EXPECT_EQ(!c.swallowed, cells().user_key_down(c.key, c.shift)) << c.what;
    EXPECT_EQ(c.clipboard, forms::Clipboard::GetText()) << c.what;
    EXPECT_EQ(c.pasted_cell, cells().get_CellText(2, 0)) << c.what;
  }
  EXPECT_EQ(0, boxes()) << environment_.log();
}

TEST_F(GridCommands, TheAutoFillListTakesItsKeysOnlyWhileItShows) {
  AutoFillList &list = auto_fill();
  current(0, 1);
  struct Case {
    int16_t key;
    bool swallowed;
    const char *asked;
  };
  list.shown = true;
  // Keys 9, 13, 38 and 40 are Tab, Enter, Up and Down. Enter takes the highlighted entry but is
  // not swallowed, so the cell grid gets it as well.
  for (const Case &c : {Case{9, true, "take "}, Case{13, false, "take "}, Case{38, true, "previous "},
                        Case{40, true, "next "}}) {
    auto_fill_log_.clear();
    EXPECT_EQ(!c.swallowed, cells().user_key_down(c.key, no_shift)) << c.key;
    EXPECT_EQ(c.asked, auto_fill_log_) << c.key;
    // Enter also reaches the cell grid, which may move the current cell, so the tag cell is made
    // current again for the next key.
    current(0, 1);
  }
  auto_fill_log_.clear();
  // The first Esc (27) is swallowed and hides the list. After that both Esc and Tab go to the cell
  // grid, and the log still holds the single "hide ".
  EXPECT_FALSE(cells().user_key_down(27, no_shift));
  EXPECT_FALSE(list.shown);
  // The second Esc is no longer the list's.
  EXPECT_TRUE(cells().user_key_down(27, no_shift));
  EXPECT_TRUE(cells().user_key_down(9, no_shift));
  EXPECT_EQ("hide ", auto_fill_log_);
}

TEST_F(GridCommands, LeftAndRightOpenTheEditorOnlyOnATextWithoutAChoiceList) {
  struct Case {
    const char *what;
    int32_t line, column;
    int16_t key;
    bool editing;
    int32_t caret;
  };
  const Case cases[] = {
      {"Left on a text", 0, 0, 37, true, 6},      {"Right on a text, caret at 0", 0, 1, 39, true, 0},
      {"Left on the empty new-row line", 3, 0, 37, false, 0}, {"Right on a choice list", 0, 2, 39, false, 0},
  };
  for (const Case &c : cases) {
    // An editor left open by the case before would make the next check of editing() pass without
    // the key doing anything.
    if (cells().editing()) cells().EndEditing();
    current(c.line, c.column);
    cells().user_key_down(c.key, no_shift);
    EXPECT_EQ(c.editing, cells().editing()) << c.what;
    // The column must stay the same in all four cases, including those where no editor opens.
    EXPECT_EQ(c.column, cells().get_CurrentColumn()) << c.what;
    if (c.editing) {
      EXPECT_EQ(c.caret, cells().get_CaretPosition()) << c.what;
    }
  }
}

TEST_F(GridCommands, KeysOfCommandsStillToComeReachTheCellGrid) {
  current(0, 0);
  // The keys are Ctrl+F, F1 and F3; they must pass through unswallowed and without a box.
  for (auto [key, shift] : {std::pair<int16_t, int16_t>{70, ctrl_key}, {112, no_shift}, {114, no_shift}}) {
    EXPECT_TRUE(cells().user_key_down(key, shift)) << key;
  }
  EXPECT_EQ(0, boxes());
}

TEST_F(GridCommands, ToolbarKeysInAnyCaseAndUndoTableReloadsWithoutAQuestion) {
  for (const char *key : {"undogrid", "UNDOGRID", "UndoGrid"}) {
    type_into(cells(), 0, 0, "typed");
    cells().put_CurrentLine(1);
    ASSERT_TRUE(grid_->IsDirty());
    // The server records one path per TableInfo call, so one more entry means the table was loaded
    // once more.
    const size_t loads = server_->table_infos.size();
    probe().ToolbarClick(key);
    EXPECT_EQ(loads + 1, server_->table_infos.size()) << key;
    EXPECT_FALSE(grid_->IsDirty()) << key;
    EXPECT_EQ("NAME 1", cells().get_CellText(0, 0)) << key;
  }
  const size_t loads = server_->table_infos.size();
  // An unknown key must neither reload nor fail. The check for boxes after it also covers the
  // three undos above, which must not ask first.
  probe().ToolbarClick("nosuchcommand");
  EXPECT_EQ(loads, server_->table_infos.size());
  EXPECT_EQ(0, boxes()) << environment_.log();
}

TEST_F(GridCommands, TheButtonsFollowTheCommandsTestsAndThoseStillToComeStayDisabled) {
  current(0, 0);
  grid_->UpdateToolbar();
  // A cell of line 0: cleared and cut, but no row inserted before it nor undone.
  for (const char *key : {"save", "print", "copy", "undogrid", "resetcolumns", "cut", "delete"}) {
    EXPECT_TRUE(button(key).Enabled) << key;
  }
  for (const char *key : {"undorow", "insert", "drilldown", "drillup", "filter", "find", "findnext", "properties",
                          "help"}) {
    EXPECT_FALSE(button(key).Enabled) << key;
  }
  // SetUp() emptied the clipboard, so there is nothing to paste yet.
  EXPECT_FALSE(button("paste").Enabled);
  // A copy puts text on the clipboard and the paste button follows.
  cells().user_key_down(67, ctrl_key);
  // No UpdateToolbar() call stands between the copy and this check, so the copy itself has to
  // refresh the button.
  EXPECT_TRUE(button("paste").Enabled);
  bool read_only = true;
  grid_->put_ReadOnly(read_only);
  grid_->UpdateToolbar();
  EXPECT_FALSE(button("paste").Enabled);
}

TEST_F(GridCommands, PasteIsOfferedForANodeOrAnyTextUnlessTheGridIsReadOnly) {
  EXPECT_FALSE(probe().CanPaste());
  // The leading zero character is built by count, since a string literal starting with one would
  // become an empty std::string. There is no text on the clipboard at this point, so the record
  // format alone must be enough.
  forms::Clipboard::SetData(forms::RegisterClipboardFormat("NC_RECORD"), std::string(1, '\0') + "/apps/x");
  EXPECT_TRUE(probe().CanPaste());
  forms::Clipboard::Clear();
  forms::Clipboard::SetText("any text");
  EXPECT_TRUE(probe().CanPaste());
  bool read_only = true;
  grid_->put_ReadOnly(read_only);
  EXPECT_FALSE(probe().CanPaste());
}

TEST_F(GridCommands, TagPropertiesAreOfferedOnlyOnATagCellWithText) {
  struct Case {
    int32_t line, column;
    bool offered;
  };
  // The tag column on a row, on the empty new-row line; a text column; the row-identifier column.
  for (const Case &c : {Case{0, 1, true}, Case{3, 1, false}, Case{0, 0, false}, Case{0, 3, false}}) {
    current(c.line, c.column);
    EXPECT_EQ(c.offered, probe().CanEditTagProperties()) << c.line << "," << c.column;
  }
}

// With a row header of 300 and a first column of 1000, column 0 spans 300 to 1300 and column 1
// spans 1300 to 3300. So 1200 hits column 0, 1400 hits column 1, and 250 is still on the row
// header, which answers -1.
TEST_F(GridCommands, TheRightButtonHitsTheCellUnderItInTheShownLinesAndColumns) {
  EXPECT_EQ(0, probe().ColumnAtX(1200));
  EXPECT_EQ(1, probe().ColumnAtX(1400));
  EXPECT_EQ(-1, probe().ColumnAtX(250));
  EXPECT_EQ(-1, probe().RowAtY(heading - 10));
  EXPECT_EQ(2, probe().RowAtY(y_of(2)));

  struct Case {
    const char *what, *before;
    float x, y;
    const char *after;
  };
  const Case cases[] = {
      {"outside the selection", "0,0-0,0", x_of(1), y_of(1), "1,1-1,1"},
      {"inside three selected rows", "0,0-2,2", x_of(1), y_of(1), "0,0-2,2"},
      {"below the last shown line", "0,0-0,0", x_of(0), y_of(40), "9,0-9,0"},
      {"on the column header band", "0,0-2,2", x_of(1), heading - 10.0f, "0,0-2,2"},
      {"on the row header band", "1,0-1,0", 100.0f, y_of(2), "1,0-1,0"},
  };
  // Three rows would not fill the view; with 30 the last shown line is not the table's last, so
  // the two cannot be mistaken for each other.
  server_->rows = 30;
  load_with_widths();
  for (const Case &c : cases) {
    int32_t line1 = 0, column1 = 0, line2 = 0, column2 = 0;
    std::sscanf(c.before, "%d,%d-%d,%d", &line1, &column1, &line2, &column2);
    select(line1, column1, line2, column2);
    right_click(c.x, c.y);
    EXPECT_EQ(c.after, selection()) << c.what;
  }
}

TEST_F(GridCommands, ThePopupHoldsItsEightItemsWithTheStatesOfThePressAndRunsTheChosenOne) {
  forms::Clipboard::SetText("x");
  // The script has to be written before the press, because the menu takes its answer from it while
  // it is open; "menu 2" picks the second item.
  environment_.write_script({"menu 2"});
  select(0, 0, 1, 0);
  right_click(x_of(0), y_of(0));
  GridPopupMenu &menu = probe().popup();
  ASSERT_EQ(8, menu.item_count());
  const char *captions[] = {"Cut", "Copy", "Paste", "Delete", "-", "Undo Row", "-", "Properties"};
  const char *tags[] = {"Cut", "Copy", "Paste", "Delete", "", "Undo Row", "", "Properties"};
  // Paste is on because the clipboard holds "x". Undo Row is off as no row was changed, and
  // Properties is off because the press is on the text column, not on a tag.
  const bool enabled[] = {true, true, true, true, true, false, true, false};
  for (int16_t i = 0; i < 8; ++i) {
    EXPECT_EQ(captions[i], menu.item(i).get_Caption()) << i;
    EXPECT_EQ(tags[i], menu.item(i).get_Tag()) << i;
    EXPECT_EQ(enabled[i], menu.item(i).get_Enabled()) << i;
  }
  // Copy, the second item shown, took the two selected cells.
  EXPECT_EQ("NAME 1\r\nNAME 2\r\n", forms::Clipboard::GetText());
  EXPECT_NE(std::string::npos, environment_.log().find("menu \"Cut\" \"Copy\"")) << environment_.log();
}

TEST_F(GridCommands, WithTheToolbarDisabledNoPopupOpensAndTheKeysStillWork) {
  bool disable = true;
  grid_->put_DisableToolbar(disable);
  EXPECT_FALSE(grid_->grid_surface()->tbrCommands.get_Visible());
  // The press still selects the cell under it although no menu follows, and the copy below relies
  // on that selection.
  right_click(x_of(1), y_of(2));
  EXPECT_EQ("2,1-2,1", selection());
  EXPECT_EQ(std::string::npos, environment_.log().find("menu")) << environment_.log();
  cells().user_key_down(67, ctrl_key);
  EXPECT_EQ("TAGNAME 3", forms::Clipboard::GetText());
}

}  // namespace
}  // namespace qorvgrid::testing
