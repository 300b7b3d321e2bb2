// Inserting, undoing and deleting rows over a recording server: where blank lines go and what
// moves with them, what an undo takes back, cells cleared, unsaved lines dropped, and table rows
// deleted in one block call with its errors.
#include <gtest/gtest.h>

#include <sstream>

#include "forms/intrinsic.h"
#include "grid_fixture.h"
#include "typing.h"

namespace qorvgrid::testing {
namespace {

// The back colour of a line that holds unsaved changes.
constexpr int32_t dirty_back = 0x80FFFF;
// The Delete key clears or deletes; together with the shift value it cuts.
constexpr int16_t key_escape = 27, key_insert = 45, key_delete = 46, shift_key = 1;

class GridRows : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    table(40);
  }
  // Four fields, so that a few cells of a line are not the whole line.
  void table(int32_t rows, const std::string &filter = "") {
    server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
    for (const char *name : {"NAME", "DESCR", "UNIT", "AREA"}) add_field(*server_->fields, name, name, 10);
    server_->rows = rows;
    load(table_path("ALMDEF", filter), true);
  }
  // Added rows typed on the new-row line, each with its name.
  void add_rows(const std::vector<std::string> &names) {
    // The new-row line is asked for again each time, because every row typed there moves it down
    // by one.
    for (const std::string &name : names) type_into(cells(), probe().NewRowIndex(), 0, name);
  }
  // Writes straight into the buffer of pasted cells, without the clipboard or the paste command,
  // so a test can place one cell on any line.
  void paste(int32_t line, int32_t column, const std::string &text) {
    probe().pasted().Add(line)->AddColValue(com::Variant(column), text);
  }
  // Reads only the first pasted cell of a line. "-" means that the line has no entry, which
  // differs from an entry with empty text.
  std::string pasted_text(int32_t line) {
    std::shared_ptr<PastedRowData> row = probe().pasted().Item(line);
    return row ? com::CStr(row->get_ColValues().array().get({2, 1})) : "-";
  }
  // Elements count from 1 and columns from 0, so element 4 is the AREA field in column 3. "-"
  // means no row under that key, while an empty string means a row whose value is blank.
  std::string value_of(DirtyRows &buffer, const std::string &key, int32_t element = 1) {
    std::shared_ptr<RowData> row = buffer.Item(key);
    return row ? com::CStr(row->RowValues.array().get({element})) : "-";
  }
  // Columns 0 to 3 are all four fields, which makes this a selection of whole lines. The key in
  // column 4 need not be part of it.
  void whole(int32_t line1, int32_t line2) { cells().SelectRange(line1, 0, line2, 3); }
  void select(int32_t line1, int32_t column1, int32_t line2, int32_t column2) {
    cells().SelectRange(line1, column1, line2, column2);
  }
  std::string selection() {
    int32_t l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    if (!cells().GetSelection(l1, c1, l2, c2)) return "none";
    return std::to_string(l1) + "," + std::to_string(c1) + "-" + std::to_string(l2) + "," + std::to_string(c2);
  }
  // Joins the name with the key column that follows the four fields: "NAME 6|ID6" for a record,
  // "|I5" for a blank inserted line.
  std::string line(int32_t row) { return cells().get_CellText(row, 0) + "|" + cells().get_CellText(row, 4); }
  bool button(const char *key) {
    // The toolbar is brought up to date first, so that the state read is the one for the present
    // selection.
    grid_->UpdateToolbar();
    return grid_->grid_surface()->tbrCommands.Buttons(com::Variant(std::string(key))).Enabled;
  }
  // Keeps the log lines that report a message box, in order. Boxes already seen stay in the list,
  // so the later counts in a test are running totals.
  std::vector<std::string> box_lines() {
    std::vector<std::string> lines;
    std::istringstream log(environment_.log());
    for (std::string text; std::getline(log, text);) {
      if (text.find("msgbox") != std::string::npos) lines.push_back(text);
    }
    return lines;
  }
  const std::vector<FakeServer::BlockCall> &calls() const { return server_->block_calls; }
};

TEST_F(GridRows, InsertedLinesGoBeforeTheFirstSelectedOneAndTheLinesAfterThemMoveDownWithTheirPastedCells) {
  add_rows({"A40", "A41", "A42"});
  paste(41, 1, "pasted on R41");
  paste(20, 2, "pasted on line 20");
  select(5, 1, 7, 2);
  probe().ToolbarClick("insert");

  for (int32_t row : {5, 6, 7}) {
    EXPECT_EQ("|I" + std::to_string(row), line(row));
    EXPECT_EQ("", value_of(probe().inserted(), "I" + std::to_string(row)));
    EXPECT_EQ(dirty_back, cells().get_LineBackColor(row));
  }
  EXPECT_EQ("NAME 6|ID6", line(8));
  EXPECT_EQ("NAME 5|ID5", line(4));
  EXPECT_EQ(5, probe().insertion_point());
  EXPECT_EQ(5, cells().get_CurrentLine());
  EXPECT_EQ(0, cells().get_CurrentColumn());
  EXPECT_EQ("5,0-5,0", selection());
  // Inserted lines count as table rows: 40 + 3 = 43. The added rows therefore start at R43 instead
  // of R40.
  EXPECT_EQ(43, probe().TableRowCount());
  EXPECT_EQ((std::vector<std::string>{"A40", "A41", "A42"}),
            (std::vector<std::string>{value_of(probe().added(), "R43"), value_of(probe().added(), "R44"),
                                      value_of(probe().added(), "R45")}));
  // Pasted cells are kept by line number, so they must move with their rows: 41 becomes 44 and 20
  // becomes 23. An entry left behind would be applied to another record.
  EXPECT_EQ("pasted on R41", pasted_text(44));
  EXPECT_EQ("pasted on line 20", pasted_text(23));
  EXPECT_EQ("-", pasted_text(20));
  EXPECT_EQ(47, cells().get_LineCount());

  // One line more inside the group: the group's lines from there move down.
  type_into(cells(), 6, 0, "six");
  // Leaving the line puts the typed text into the buffer before the next insert moves that
  // buffer's entries.
  cells().put_CurrentLine(2);
  select(6, 0, 6, 0);
  probe().ToolbarClick("insert");
  EXPECT_EQ("", value_of(probe().inserted(), "I6"));
  EXPECT_EQ("six", value_of(probe().inserted(), "I7"));
  EXPECT_EQ("", value_of(probe().inserted(), "I8"));
  EXPECT_EQ("six|I7", line(7));
  EXPECT_EQ(5, probe().insertion_point());
  EXPECT_EQ("NAME 6|ID6", line(9));

  // A table line after the group is not offered, and an insert there changes nothing.
  select(10, 0, 10, 0);
  EXPECT_FALSE(button("insert"));
  probe().InsertTableRows(10, 1);
  EXPECT_EQ(4, probe().inserted().Count());
  EXPECT_EQ(48, cells().get_LineCount());
}

TEST_F(GridRows, InsertingAmongTheAddedRowsMakesBlankAddedRows) {
  add_rows({"A40", "A41", "A42"});
  paste(41, 1, "on R41");
  select(41, 0, 41, 0);
  // The Insert key takes the same way as the toolbar button. Here the selected line is an added
  // row, so the new line becomes an added row too and no inserted group is begun.
  cells().user_key_down(key_insert, 0);
  EXPECT_EQ("A40", value_of(probe().added(), "R40"));
  EXPECT_EQ("", value_of(probe().added(), "R41"));
  EXPECT_EQ("A41", value_of(probe().added(), "R42"));
  EXPECT_EQ("A42", value_of(probe().added(), "R43"));
  EXPECT_EQ("on R41", pasted_text(42));
  EXPECT_EQ("-", pasted_text(41));
  EXPECT_EQ(-1, probe().insertion_point());
  // Requests outside the line model change nothing.
  probe().InsertAddedRows(39, 2);
  probe().InsertAddedRows(44, 2);
  probe().ShiftAddedRowsDown(50, 1);
  // There is no inserted group at this point, so there is nothing to shift.
  probe().ShiftInsertedRowsUp(5, 7, 1);
  EXPECT_EQ(4, probe().added().Count());
  EXPECT_EQ("A42", value_of(probe().added(), "R43"));
  EXPECT_EQ(45, cells().get_LineCount());
}

TEST_F(GridRows, InsertIsOfferedOnlyWhereTheLineModelTakesIt) {
  add_rows({"A40", "A41"});
  struct Case {
    const char *what;
    int32_t line1, line2;
    bool offered;
  };
  const Case cases[] = {
      {"a table line", 3, 3, true},      {"table lines", 3, 9, true},     {"line 0", 0, 0, false},
      {"from line 0", 0, 3, false},      {"an added row", 41, 41, true},  {"the new-row line", 42, 42, false},
      {"table to added", 38, 40, false},
  };
  for (const Case &c : cases) {
    select(c.line1, 0, c.line2, 1);
    EXPECT_EQ(c.offered, probe().CanInsertRows()) << c.what;
  }
  // Nothing selected: the current line.
  grid_->ClearSelected();
  cells().put_CurrentLine(0);
  EXPECT_FALSE(probe().CanInsertRows());
  cells().put_CurrentLine(4);
  EXPECT_TRUE(probe().CanInsertRows());
  // The Insert key is left to the cell grid where no insert runs.
  cells().put_CurrentLine(0);
  EXPECT_TRUE(cells().user_key_down(key_insert, 0));
  EXPECT_EQ(0, probe().inserted().Count());

  bool read_only = true;
  grid_->put_ReadOnly(read_only);
  select(3, 0, 3, 0);
  EXPECT_FALSE(probe().CanInsertRows());
  // Writing is allowed again before the filtered load, so the refusal that follows comes from the
  // filter alone.
  read_only = false;
  grid_->put_ReadOnly(read_only);
  table(40, "NAME=\"X\"");
  select(3, 0, 3, 0);
  EXPECT_FALSE(probe().CanInsertRows());
}

TEST_F(GridRows, UndoTakesBackTheUnsavedChangesOfTheSelectedLinesByTheirKind) {
  add_rows({"A40"});
  paste(40, 1, "pasted");
  select(5, 0, 5, 0);
  probe().ToolbarClick("insert");
  type_into(cells(), 5, 0, "typed into I5");
  type_into(cells(), 2, 1, "edited");
  paste(2, 2, "pasted on 2");
  cells().put_CurrentLine(3);
  // Without this check, the later test that ID3 is gone could pass because the edit had never been
  // recorded.
  ASSERT_TRUE(probe().updated().Item("ID3"));
  // The error mark is set by hand on the line about to be undone, to show that undoing the line
  // also clears the mark.
  probe().error_row() = 2;
  probe().error_column() = 1;

  // A table row goes back to its stored values: buffer entry, pasted cells, colours and error mark
  // all go. Escape runs it here, and the toolbar runs the two undos that follow.
  whole(2, 2);
  EXPECT_TRUE(button("undorow"));
  cells().user_key_down(key_escape, 0);
  EXPECT_FALSE(probe().updated().Item("ID3"));
  EXPECT_EQ("-", pasted_text(2));
  EXPECT_EQ("DESCR 3", cells().get_CellText(2, 1));
  EXPECT_EQ(forms::colour_white, cells().get_LineBackColor(2));
  EXPECT_EQ(forms::colour_black, cells().get_LineForeColor(2));
  EXPECT_EQ(-1, probe().error_row());
  EXPECT_EQ(-1, probe().error_column());
  EXPECT_EQ("none", selection());

  select(5, 0, 5, 3);
  probe().ToolbarClick("undorow");
  // An inserted line is not removed by the undo. It stays in place and only loses what was typed
  // into it.
  EXPECT_EQ("", value_of(probe().inserted(), "I5"));
  EXPECT_EQ("|I5", line(5));

  select(41, 0, 41, 3);
  probe().ToolbarClick("undorow");
  // An added row keeps the values it was added with and loses only its pasted cell.
  EXPECT_EQ("A40", value_of(probe().added(), "R41"));
  EXPECT_EQ("-", pasted_text(41));
  EXPECT_EQ("A40|R41", line(41));
  // Undo Row is offered for whole lines only.
  select(3, 0, 3, 2);
  EXPECT_FALSE(button("undorow"));
}

TEST_F(GridRows, DeleteClearsTheSelectedCellsOfALine) {
  paste(3, 1, "pasted");
  // Three of the four columns, so this clears cells and is not taken as a deletion of the row.
  select(3, 0, 3, 2);
  cells().user_key_down(key_delete, 0);
  EXPECT_EQ("", cells().get_CellText(3, 0));
  EXPECT_EQ("", cells().get_CellText(3, 2));
  EXPECT_EQ("AREA 4", cells().get_CellText(3, 3));
  EXPECT_EQ("-", pasted_text(3));
  EXPECT_EQ("", value_of(probe().updated(), "ID4"));
  // The buffer holds the whole row, not just the cleared cells: the untouched AREA value is there
  // beside the blank NAME.
  EXPECT_EQ("AREA 4", value_of(probe().updated(), "ID4", 4));
  EXPECT_EQ(dirty_back, cells().get_LineBackColor(3));
  // Clearing is an unsaved edit, so the server hears nothing yet.
  EXPECT_TRUE(calls().empty());
  // Nothing selected: the current cell.
  cells().put_CurrentLine(6);
  cells().put_CurrentColumn(2);
  probe().ToolbarClick("delete");
  EXPECT_EQ("", cells().get_CellText(6, 2));
  EXPECT_EQ("NAME 7", cells().get_CellText(6, 0));
}

TEST_F(GridRows, ClearingCellsOfLinesOutOfViewLeavesTheCurrentLineAndTheScrollAsTheyWere) {
  cells().put_CurrentLine(2);
  select(0, 1, 30, 1);
  probe().DeleteSelected();
  EXPECT_EQ(2, cells().get_CurrentLine());
  EXPECT_EQ(0, cells().get_FirstShownLine());
  EXPECT_EQ(31, probe().updated().Count());
  EXPECT_EQ("", value_of(probe().updated(), "ID31", 2));
  // The busy pointer must be taken off both the surface and the cells, and each has its own
  // resting value.
  EXPECT_EQ(forms::pointer_default, grid_->grid_surface()->get_MousePointer());
  EXPECT_EQ(forms::pointer_arrow, cells().get_MousePointer());
}

TEST_F(GridRows, WholeAddedRowsLeaveAndTheRowsAfterThemCloseTheGap) {
  add_rows({"A40", "A41", "A42", "A43", "A44"});
  paste(43, 1, "on R43");
  paste(44, 1, "on R44");
  whole(41, 42);
  EXPECT_TRUE(button("delete"));
  probe().ToolbarClick("delete");
  EXPECT_EQ(3, probe().added().Count());
  EXPECT_EQ("A43", value_of(probe().added(), "R41"));
  EXPECT_EQ("A44", value_of(probe().added(), "R42"));
  EXPECT_EQ("on R43", pasted_text(41));
  EXPECT_EQ("on R44", pasted_text(42));
  EXPECT_EQ("-", pasted_text(43));
  EXPECT_EQ(44, cells().get_LineCount());
  // The last line in view is 43, the new-row line, so the grid does not stay scrolled past its new
  // end.
  EXPECT_EQ(43, cells().get_FirstShownLine() + cells().ShownLineCount() - 1);
  EXPECT_TRUE(calls().empty());
}

TEST_F(GridRows, InsertedRowsLeaveAndTheGroupClosesOrEnds) {
  select(5, 0, 7, 0);
  probe().ToolbarClick("insert");
  type_into(cells(), 7, 0, "seventh");
  cells().put_CurrentLine(2);
  // Removing the first line of the group leaves the insertion point at 5: the remaining lines
  // close up, and "seventh" moves from I7 to I6.
  whole(5, 5);
  probe().ToolbarClick("delete");
  EXPECT_EQ(2, probe().inserted().Count());
  EXPECT_EQ("seventh", value_of(probe().inserted(), "I6"));
  EXPECT_EQ(5, probe().insertion_point());
  EXPECT_EQ("NAME 6|ID6", line(7));
  whole(5, 6);
  probe().ToolbarClick("delete");
  EXPECT_EQ(0, probe().inserted().Count());
  // Once the last inserted line is gone the group ends, and a new one may begin elsewhere.
  EXPECT_EQ(-1, probe().insertion_point());
  EXPECT_EQ("NAME 6|ID6", line(5));
  EXPECT_EQ(41, cells().get_LineCount());
}

TEST_F(GridRows, RemovedInsertedRowsTakeTheLinesAfterThemUpWithTheirPastedCells) {
  select(5, 0, 7, 0);
  probe().ToolbarClick("insert");
  add_rows({"A43", "A44"});
  paste(44, 1, "on R44");
  paste(20, 2, "on line 20");
  whole(5, 7);
  probe().ToolbarClick("delete");
  EXPECT_EQ("A43", value_of(probe().added(), "R40"));
  EXPECT_EQ("A44", value_of(probe().added(), "R41"));
  EXPECT_EQ("on R44", pasted_text(41));
  EXPECT_EQ("on line 20", pasted_text(17));
  EXPECT_EQ("A44|R41", line(41));
  // The next row typed on the new-row line comes after them.
  EXPECT_EQ(42, probe().NewRowIndex());
  add_rows({"A42"});
  EXPECT_EQ("A42", value_of(probe().added(), "R42"));
  EXPECT_EQ("A44", value_of(probe().added(), "R41"));
}

TEST_F(GridRows, APastedCellKeepsToItsRecordWhenRowsAreInsertedAboveIt) {
  paste(20, 1, "pasted");
  select(5, 0, 7, 0);
  probe().ToolbarClick("insert");
  EXPECT_EQ("pasted", cells().get_CellText(23, 1));
  EXPECT_EQ(0, grid_->Save());
  // Stops the test here if nothing was sent, since the checks below index the first call.
  ASSERT_LE(1u, calls().size());
  EXPECT_EQ("UpdateBlock", calls()[0].member);
  EXPECT_EQ((std::vector<std::string>{"ID21"}), calls()[0].keys);
  EXPECT_EQ((std::vector<int32_t>{1}), calls()[0].cell_counts);
}

TEST_F(GridRows, TableRowsAreDeletedOnlyInACleanGrid) {
  type_into(cells(), 1, 1, "edited");
  cells().put_CurrentLine(2);
  whole(4, 6);
  EXPECT_FALSE(button("delete"));
  EXPECT_FALSE(button("cut"));
  // Deleting whole table rows while an edit is pending is refused silently: no call, no box, and
  // the selection is dropped. That is why the lines are selected again before the cut.
  cells().user_key_down(key_delete, 0);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(0, static_cast<int32_t>(box_lines().size()));
  EXPECT_EQ("NAME 5|ID5", line(4));
  EXPECT_EQ("none", selection());
  // A cut is refused with a word, whatever the reason.
  whole(4, 6);
  cells().user_key_down(key_delete, shift_key);
  ASSERT_EQ(1u, box_lines().size());
  EXPECT_NE(std::string::npos,
            box_lines()[0].find("\"You must save your changes before cutting rows\" style=0 title=\"Quorvane Grid\""))
      << box_lines()[0];
  EXPECT_EQ("NAME 5|ID5", line(4));
}

TEST_F(GridRows, WholeLinesEndingOnTheNewRowLineAreNotOfferedAndNotCut) {
  add_rows({"A40"});
  whole(40, 41);
  EXPECT_FALSE(probe().CanDeleteRows());
  EXPECT_FALSE(button("cut"));
  probe().ToolbarClick("cut");
  ASSERT_EQ(1u, box_lines().size());
  EXPECT_NE(std::string::npos, box_lines()[0].find("You must save your changes before cutting rows"));
  EXPECT_EQ(1, probe().added().Count());
  // After the save no edit is pending, so the refusal that follows rests on the new-row line
  // alone.
  grid_->Save();
  whole(40, 41);
  EXPECT_FALSE(probe().CanDeleteRows());
}

TEST_F(GridRows, ConfirmedTableRowsGoInOneBlockCallAndLeaveTheGrid) {
  server_->refusals.clear();
  // The answers are used in order: the first declines the deletion and leaves everything as it
  // was, the second confirms it.
  environment_.write_script({"msgbox 7", "msgbox 6"});
  whole(2, 4);
  EXPECT_TRUE(button("delete"));
  probe().ToolbarClick("delete");
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ("NAME 3|ID3", line(2));

  // A save before: the delete takes the counter's next value.
  type_into(cells(), 0, 1, "edited");
  cells().put_CurrentLine(1);
  // This save is the first block call, so the deletion is at index 1 and its identifier ends in 2
  // after the grid's handle.
  ASSERT_EQ(0, grid_->Save());
  whole(2, 4);
  probe().ToolbarClick("delete");
  ASSERT_EQ(2u, box_lines().size());
  EXPECT_NE(std::string::npos, box_lines()[1].find("\"Confirm Delete?\" style=36 title=\"Quorvane Grid\""))
      << box_lines()[1];
  ASSERT_EQ(2u, calls().size());
  EXPECT_EQ("DeleteBlock", calls()[1].member);
  EXPECT_EQ(std::to_string(grid_->get_hWnd()) + ",2", calls()[1].identifier);
  EXPECT_EQ((std::vector<std::string>{"ID3", "ID4", "ID5"}), calls()[1].keys);
  EXPECT_EQ(37, probe().row_count());
  EXPECT_EQ("NAME 6|ID6", line(2));
  EXPECT_EQ("NAME 2|ID2", line(1));
  EXPECT_EQ(38, cells().get_LineCount());
  EXPECT_FALSE(grid_->IsDirty());
}

TEST_F(GridRows, AServerThatStopsPartWayLeavesTheRowsFromTheFailedOneInTheGrid) {
  // Two rounds of answers: each time one for the confirmation and one for the error box that
  // follows it.
  environment_.write_script({"msgbox 6", "msgbox 1", "msgbox 6", "msgbox 1"});
  server_->refusals.push_back({3, 542, "", "", "not found"});
  whole(10, 14);
  EXPECT_EQ(1, probe().DeleteTableRows());
  EXPECT_EQ(38, probe().row_count());
  EXPECT_EQ("NAME 13|ID13", line(10));
  EXPECT_EQ("NAME 15|ID15", line(12));
  ASSERT_EQ(2u, box_lines().size());
  EXPECT_NE(std::string::npos, box_lines()[1].find("\"Can't find Row to insert after\" style=16")) << box_lines()[1];

  // A server that is gone: nothing leaves the grid, and the user reads why.
  server_->refusals.push_back({1, 0, "", "", ""});
  whole(10, 11);
  EXPECT_EQ(1, probe().DeleteTableRows());
  EXPECT_EQ(38, probe().row_count());
  EXPECT_EQ("NAME 13|ID13", line(10));
  ASSERT_EQ(4u, box_lines().size());
  EXPECT_NE(std::string::npos,
            box_lines()[3].find("\"The remote server machine does not exist or is unavailable\" style=16"))
      << box_lines()[3];
  EXPECT_EQ(forms::pointer_default, grid_->grid_surface()->get_MousePointer());
  EXPECT_EQ(forms::pointer_arrow, cells().get_MousePointer());
}

TEST_F(GridRows, ReadOnlyGridsKeepTheirCells) {
  bool read_only = true;
  grid_->put_ReadOnly(read_only);
  select(3, 0, 3, 2);
  cells().user_key_down(key_delete, 0);
  // The direct call skips the key handling, so this shows that the routine refuses as well.
  probe().DeleteSelected();
  EXPECT_EQ("NAME 4", cells().get_CellText(3, 0));
  EXPECT_FALSE(grid_->IsDirty());
  EXPECT_FALSE(button("delete"));
}

TEST_F(GridRows, RowsDeletedAboveTheLoadedBlockLeaveNoStaleRowsBehind) {
  table(1000);
  environment_.write_script({"msgbox 6"});
  // The walk through the selection fetches blocks; the last one, from position 324, reaches past
  // it, and the lines shown are those its rows stood on: 223 of the rows deleted lay above it.
  cells().put_CurrentLine(340);
  // 380 - 100 + 1 = 281 rows go, which leaves 719 of the 1000.
  whole(100, 380);
  probe().DeleteSelected();
  ASSERT_EQ(719, probe().row_count());
  // The scroll position is part of the premise: the loop starts with lines already in view, whose
  // rows could be left over from the block loaded before the deletion.
  ASSERT_EQ(331, cells().get_FirstShownLine());
  for (int32_t row : {331, 340, 99, 100, 150, 310, 320, 450, 600}) {
    cells().put_CurrentLine(row);
    EXPECT_EQ("NAME " + std::to_string(row < 100 ? row + 1 : row + 282), cells().get_CellText(row, 0)) << row;
  }
}

TEST_F(GridRows, NoLiveControlEverGetsAGridsHandle) {
  FakeSite other_site;
  com::Ptr<Grid> other = com::make<Grid>();
  other->SetSite(&other_site);
  const int32_t first = grid_->get_hWnd(), second = other->get_hWnd();
  ASSERT_NE(first, second);
  forms::Form form("frmHandles");
  // Each label is destroyed at the end of its round, so handles given back can be handed out
  // again. Neither grid's handle may turn up among them while the grids exist.
  for (int32_t k = 0; k < 1000; ++k) {
    forms::Label label(form, "lbl");
    ASSERT_NE(first, label.hWnd());
    ASSERT_NE(second, label.hWnd());
  }
  // Detaches the second grid while its site, a local of this test, still exists.
  other->SetSite(nullptr);
}

}  // namespace
}  // namespace qorvgrid::testing
