// Save over a recording server: which rows each pass sends and in what order, what the written
// rows change, the refused row's message and mark, the tag editor for a missing tag, and the
// progress window.
#include <gtest/gtest.h>

#include "com/error.h"
#include "grid_fixture.h"
#include "saving/frmProgress.h"
#include "tag_editor_double.h"
#include "typing.h"

namespace qorvgrid::testing {
namespace {

constexpr int32_t dirty_back = 0x80FFFF, error_back = 0xFF;

class GridSaving : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    two_field_table(8);
    load(table_path("ALMGRP"));
  }
  // A table whose first field is a tag field (its valid types ANALOG and DIGITAL) and whose
  // second has a title of two lines.
  void tag_table(int32_t rows) {
    server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
    server_->fields->Add("TAG", "", "TAGKEY", "20", "0", "", "", "", "", "", "", "ANALOG,DIGITAL", "", "Tag", 20);
    add_field(*server_->fields, "LIMIT", "High|Limit", 20);
    server_->rows = rows;
    load(table_path("ALMDEF"), true);
  }
  // A row of two empty values, as the buffers hold one.
  static com::Variant BlankValues() {
    com::Array values(com::VarType::Variant, {{0, 2}});
    for (int32_t k = 0; k <= 2; ++k) values.set({k}, com::Variant(std::string()));
    return com::Variant(std::move(values));
  }
  void edit(int32_t line, const std::string &text, int32_t column = 1) { type_into(cells(), line, column, text); }
  std::string identifier(int32_t counter) const { return std::to_string(grid_->get_hWnd()) + "," + std::to_string(counter); }
  const std::vector<FakeServer::BlockCall> &calls() const { return server_->block_calls; }
  void refuse(int32_t index, int32_t number, const std::string &field = "", const std::string &value = "",
              const std::string &message = "") {
    server_->refusals.push_back({index, number, field, value, message});
  }
  // The message boxes asked since the last look, one a line.
  std::vector<std::string> new_boxes() {
    std::vector<std::string> boxes;
    const std::string log = environment_.log();
    std::istringstream lines(log.substr(std::min(seen_, log.size())));
    for (std::string line; std::getline(lines, line);) {
      if (line.find("msgbox") != std::string::npos) boxes.push_back(line);
    }
    seen_ = log.size();
    return boxes;
  }
  size_t seen_ = 0;
};

TEST_F(GridSaving, NothingChangedSendsNothingAndKeepsTheCurrentRow) {
  cells().put_CurrentLine(2);
  EXPECT_EQ(0, grid_->Save());
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(2, cells().get_CurrentLine());
}

TEST_F(GridSaving, ARowRefusedInTheMiddleKeepsItAndTheRowsAfterItAndStopsTheSave) {
  for (int32_t line = 0; line < 8; ++line) edit(line, "edit " + std::to_string(line));
  type_into(cells(), 8, 0, "appended");
  cells().user_key_down(key_up, 0);
  refuse(5, 540, "DESCR", "edit 4", "Not allowed");
  EXPECT_EQ(1, grid_->Save());

  ASSERT_EQ(1u, calls().size());  // no append after the stop
  EXPECT_EQ("UpdateBlock", calls()[0].member);
  EXPECT_EQ(identifier(1), calls()[0].identifier);
  EXPECT_EQ((std::vector<std::string>{"ID1", "ID2", "ID3", "ID4", "ID5", "ID6", "ID7", "ID8"}), calls()[0].keys);
  for (int32_t line = 0; line < 4; ++line) {
    EXPECT_FALSE(probe().updated().Item("ID" + std::to_string(line + 1)));
    EXPECT_EQ("EDIT " + std::to_string(line), cells().get_CellText(line, 1));  // as stored
    EXPECT_EQ(forms::colour_white, cells().get_LineBackColor(line));
  }
  for (int32_t line = 4; line < 8; ++line) EXPECT_TRUE(probe().updated().Item("ID" + std::to_string(line + 1)));
  EXPECT_EQ(dirty_back, cells().get_LineBackColor(5));
  EXPECT_TRUE(probe().added().Item("R8"));
  EXPECT_EQ(4, probe().error_row());
  EXPECT_EQ(1, probe().error_column());
  EXPECT_EQ(error_back, cells().get_CellBackColor(4, 1));
  EXPECT_EQ(dirty_back, cells().get_CellBackColor(4, 0));
  EXPECT_EQ(4, cells().get_CurrentLine());
  EXPECT_EQ(1, cells().get_CurrentColumn());
  const std::vector<std::string> boxes = new_boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].find("\"Not allowed\\r\\nDescription=edit 4\" style=16 title=\"Quorvane Grid\""))
      << boxes[0];
  // Typing into the marked cell takes the mark away.
  edit(4, "fixed");
  EXPECT_EQ(-1, probe().error_row());
  EXPECT_EQ(dirty_back, cells().get_CellBackColor(4, 1));
}

TEST_F(GridSaving, PastedRowsAroundTheChangedRowsAreEachSentOnceInTheOrderPasted) {
  edit(2, "two");
  edit(4, "four");
  for (int32_t row : {6, 0, 3, 2}) probe().pasted().Add(row)->AddColValue(com::Variant(0), "P" + std::to_string(row));
  EXPECT_EQ(0, grid_->Save());
  ASSERT_EQ(1u, calls().size());
  // Before the first changed row; the changed rows, the first with its own pasted cell; then
  // the others below it as they were pasted.
  EXPECT_EQ((std::vector<std::string>{"ID1", "ID3", "ID5", "ID7", "ID4"}), calls()[0].keys);
  EXPECT_EQ((std::vector<int32_t>{0, 2, 2, 0, 0}), calls()[0].value_counts);
  EXPECT_EQ((std::vector<int32_t>{1, 1, 0, 1, 1}), calls()[0].cell_counts);
  EXPECT_FALSE(grid_->IsDirty());
  EXPECT_EQ("P6", cells().get_CellText(6, 0));
  EXPECT_EQ("DESCR 7", cells().get_CellText(6, 1));
}

TEST_F(GridSaving, ARowListedTwiceIsSentOnceAndAKeyWithoutItsRowNotAtAll) {
  edit(1, "x");
  cells().user_key_down(key_down, 0);
  probe().updated().Add("ID2", "5");  // now indexed under 1 and 5
  type_into(cells(), 8, 0, "added");
  cells().user_key_down(key_up, 0);
  // An index element left behind by an entry that went: no blank row may be appended for it.
  probe().added().Add("R20", "20", BlankValues());
  probe().added().Add("R20", "21");
  probe().added().Remove("R20");
  EXPECT_EQ(0, grid_->Save());
  ASSERT_EQ(2u, calls().size());
  EXPECT_EQ(std::vector<std::string>{"ID2"}, calls()[0].keys);
  EXPECT_EQ("AddBlock", calls()[1].member);
  EXPECT_EQ(1, calls()[1].rows);
}

TEST_F(GridSaving, AppendedRowsJoinTheBlockThatHoldsTheLastRowUnderTheirNewIdentifiers) {
  edit(0, "first");
  type_into(cells(), 8, 0, "new a");
  type_into(cells(), 9, 0, "new b");
  EXPECT_EQ(0, grid_->Save());
  ASSERT_EQ(2u, calls().size());
  EXPECT_EQ(identifier(1), calls()[0].identifier);
  EXPECT_EQ("AddBlock", calls()[1].member);
  EXPECT_EQ(identifier(2), calls()[1].identifier);
  EXPECT_EQ(2, calls()[1].rows);
  EXPECT_EQ(10, probe().row_count());
  const com::Array &ids = probe().block_row_ids().array();
  ASSERT_EQ(10, ids.ubound());
  EXPECT_EQ("NEW1", com::CStr(ids.get({9})));
  EXPECT_EQ("NEW2", com::CStr(ids.get({10})));
  EXPECT_EQ(11, cells().get_LineCount());
  EXPECT_EQ("NEW B", cells().get_CellText(9, 0));
  EXPECT_EQ("NEW2", cells().get_CellText(9, 2));
  EXPECT_EQ(forms::colour_white, cells().get_LineBackColor(9));
  EXPECT_FALSE(grid_->IsDirty());
}

TEST_F(GridSaving, AnAppendedRowLeavesABlockShortOfTheEndAsItIs) {
  two_field_table(500);
  load(table_path("ALMGRP"), true);
  type_into(cells(), 500, 0, "new");
  cells().put_CurrentLine(0);
  ASSERT_EQ(1, probe().block_start());
  EXPECT_EQ(0, grid_->Save());
  EXPECT_EQ(501, probe().row_count());
  EXPECT_EQ(100, probe().block_row_ids().array().ubound());
}

TEST_F(GridSaving, TheInsertPassResumesAfterTheLastRowItWroteUnderTheSameIdentifier) {
  TagEditorDouble editor(environment_.runtime_dir());
  editor.register_it();
  editor.answer({"ok"});
  tag_table(8);
  for (int32_t row : {3, 4, 5}) probe().inserted().Add("I" + std::to_string(row), std::to_string(row), BlankValues());
  probe().insertion_point() = 3;
  cells().put_LineCount(probe().GridRowCount());
  refuse(3, 539, "TAG", "NOSUCH", "Tag Not defined ");
  EXPECT_EQ(0, grid_->Save());

  ASSERT_EQ(2u, calls().size());
  EXPECT_EQ("InsertBlock", calls()[0].member);
  EXPECT_EQ("ID3", calls()[0].after);
  EXPECT_EQ(1, calls()[0].start);
  EXPECT_EQ("NEW2", calls()[1].after);
  EXPECT_EQ(3, calls()[1].start);
  EXPECT_EQ(calls()[0].identifier, calls()[1].identifier);
  EXPECT_EQ(-1, probe().insertion_point());
  EXPECT_EQ(11, probe().row_count());
  const com::Array &ids = probe().block_row_ids().array();
  EXPECT_EQ("ID3", com::CStr(ids.get({3})));
  EXPECT_EQ("NEW1", com::CStr(ids.get({4})));
  EXPECT_EQ("NEW3", com::CStr(ids.get({6})));
  EXPECT_EQ("ID4", com::CStr(ids.get({7})));
  EXPECT_EQ((std::vector<std::string>{"SetPossibleDomains 0:SHARED,SHARED", "SetPossibleTypes 0:ANALOG,DIGITAL",
                                      "Edit NOSUCH ok"}),
            editor.calls());
}

TEST_F(GridSaving, EachRefusalIsToldInItsOwnWordsAndMarksTheRefusedCell) {
  struct Case {
    int32_t number;
    std::string field, value, message;
    std::string shown;  // as the box's line in the log shows it
    int32_t style, error_row, error_column;
  };
  const Case cases[] = {
      {541, "Unknown field", "Unknown value", "Error Code 7", "\"Unknown CDB Error\"", 16, -1, -1},
      {543, "", "", "no room", "\"Table needs to be resequenced before inserts can be performed\"", 48, -1, -1},
      {542, "", "", "not found", "\"Can't find Row to insert after\"", 16, -1, -1},
      {540, "LIMIT", "7", "Bad %s", "\"Bad High Limit\\r\\nHigh Limit=7\"", 16, 1, 1},
      {540, "LIMIT", "  ", "Too low", "\"Too low\\r\\nHigh Limit\"", 16, 1, 1},
      {540, "NOFIELD", "7", "Bad", "\"Bad\\r\\nNOFIELD=7\"", 16, 1, -1},
      {536, "", "", "", "\"" + std::string(com::error_text(536)) + "\"", 16, -1, -1},
      {536, "", "", "The row is gone", "\"The row is gone\"", 16, -1, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shown);
    tag_table(4);
    edit(1, "9");
    cells().user_key_down(key_down, 0);
    cells().user_key_down(key_down, 0);
    cells().put_CurrentColumn(0);
    refuse(1, c.number, c.field, c.value, c.message);
    EXPECT_EQ(1, grid_->Save());
    const std::vector<std::string> boxes = new_boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_NE(std::string::npos, boxes[0].find(c.shown + " style=" + std::to_string(c.style))) << boxes[0];
    EXPECT_EQ(c.error_row, probe().error_row());
    EXPECT_EQ(c.error_column, probe().error_column());
    // A refused value brings its row (and its cell) into view; the other refusals move nothing.
    EXPECT_EQ(c.error_row >= 0 ? 1 : 3, cells().get_CurrentLine());
    EXPECT_EQ(c.error_column >= 0 ? c.error_column : 0, cells().get_CurrentColumn());
    if (c.error_row >= 0 && c.error_column < 0) {
      EXPECT_EQ(error_back, cells().get_LineBackColor(1));
    }
    EXPECT_TRUE(probe().updated().Item("ID2"));
  }
}

TEST_F(GridSaving, AMissingTagDefinedInTheTagEditorResumesAtItsRowAndOneNotDefinedIsMarked) {
  TagEditorDouble editor(environment_.runtime_dir());
  editor.register_it();
  tag_table(4);
  for (int32_t line = 0; line < 4; ++line) edit(line, std::to_string(line));
  editor.answer({"ok", "cancel"});
  refuse(3, 539, "TAG", "ONE", "Tag Not defined ");
  EXPECT_EQ(0, grid_->Save());
  ASSERT_EQ(2u, calls().size());
  EXPECT_EQ(3, calls()[1].start);  // rows 1 and 2 are not sent again
  EXPECT_EQ(calls()[0].identifier, calls()[1].identifier);

  // Cancelled: no box, the tag's cell marked.
  edit(1, "again");
  refuse(1, 539, "TAG", "TWO", "Tag Not defined ");
  EXPECT_EQ(1, grid_->Save());
  EXPECT_TRUE(new_boxes().empty());
  EXPECT_EQ(1, probe().error_row());
  EXPECT_EQ(0, probe().error_column());
  EXPECT_EQ(error_back, cells().get_CellBackColor(1, 0));
}

TEST_F(GridSaving, TwoMissingTagsInOneRowOpenTheTagEditorTwiceAndSendTheRowThreeTimes) {
  TagEditorDouble editor(environment_.runtime_dir());
  editor.register_it();
  tag_table(4);
  edit(1, "two tags");
  editor.answer({"ok", "true"});
  refuse(1, 539, "TAG", "FIRST", "Tag Not defined ");
  refuse(1, 539, "TAG", "SECOND", "Tag Not defined ");
  EXPECT_EQ(0, grid_->Save());
  ASSERT_EQ(3u, calls().size());
  for (const FakeServer::BlockCall &call : calls()) EXPECT_EQ(1, call.start);
  const std::vector<std::string> log = editor.calls();
  EXPECT_EQ(2, std::count_if(log.begin(), log.end(), [](const std::string &line) { return line.rfind("Edit ", 0) == 0; }));
}

TEST_F(GridSaving, OnlyAnAnswerOfOneOrTrueFromTheTagEditorCountsAsDefined) {
  TagEditorDouble editor(environment_.runtime_dir());
  editor.register_it();
  tag_table(4);
  const std::pair<const char *, int32_t> answers[] = {{"one", 0},   {"true", 0},   {"ok", 0},
                                                      {"empty", 1}, {"cancel", 1}, {"two", 1}};
  for (const auto &[answer, result] : answers) {
    SCOPED_TRACE(answer);
    editor.answer({answer});
    edit(1, answer);
    refuse(1, 539, "TAG", "T", "Tag Not defined ");
    EXPECT_EQ(result, grid_->Save());
  }
  // An editor that fails tells its error and marks the cell.
  editor.answer({"fail"});
  edit(1, "fails");
  refuse(1, 539, "TAG", "T", "Tag Not defined ");
  EXPECT_EQ(1, grid_->Save());
  std::vector<std::string> boxes = new_boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].find("\"5 Invalid procedure call or argument\" style=16")) << boxes[0];
  EXPECT_EQ(0, probe().error_column());
}

TEST_F(GridSaving, ATagEditorThatCannotBeMadeIsToldAndTheCellMarked) {
  TagEditorDouble(environment_.runtime_dir()).register_gone_copy(environment_.runtime_dir());
  tag_table(4);
  edit(1, "x");
  refuse(1, 539, "TAG", "T", "Tag Not defined ");
  EXPECT_EQ(1, grid_->Save());
  std::vector<std::string> boxes = new_boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos, boxes[0].find("\"429 ")) << boxes[0];
  EXPECT_EQ(1, probe().error_row());
  EXPECT_EQ(0, probe().error_column());
}

TEST_F(GridSaving, TheProgressWindowShowsOnlyFromTheFirstReportToTheEndOfTheCall) {
  frmProgress &window = frmProgress::instance();
  com::Variant low(int32_t{0}), high(int32_t{8}), at(int32_t{3}), text("Record  3  of  8 "), unused;
  grid_->BlockStatus(low, high, at, text, unused);
  EXPECT_EQ(8.0f, window.ProgressBar.get_Max());
  EXPECT_EQ(3.0f, window.ProgressBar.get_Value());
  EXPECT_EQ("Record  3  of  8 ", window.lblStatus.get_Caption());
  EXPECT_FALSE(window.get_Visible());
  grid_->BlockStatusBegin(low, high, at, text, unused);
  EXPECT_TRUE(window.get_Visible());
  grid_->BlockStatusEnd();
  EXPECT_FALSE(window.get_Visible());
  // A range the bar refuses goes back to the server.
  com::Variant beyond(int32_t{9});
  try {
    grid_->BlockStatus(low, high, beyond, text, unused);
    ADD_FAILURE() << "no error";
  } catch (const com::Error &error) {
    EXPECT_EQ(380, error.number());
  }

  // Shown during each call that reports, hidden between them.
  std::vector<bool> shown;
  server_->during_write = [&](qv::IBlockStatus &status) {
    shown.push_back(window.get_Visible());
    com::Variant one(int32_t{1}), two(int32_t{2}), none(int32_t{0}), line("Record  1  of  2 "), empty;
    status.BlockStatusBegin(none, two, one, line, empty);
    shown.push_back(window.get_Visible());
  };
  edit(0, "a");
  type_into(cells(), 8, 0, "b");
  EXPECT_EQ(0, grid_->Save());
  EXPECT_EQ((std::vector<bool>{false, true, false, true}), shown);
  EXPECT_FALSE(window.get_Visible());
}

TEST_F(GridSaving, AnAnswerTheGridCannotReadEndsTheSaveWithAnErrorAndKeepsTheRowsNotWritten) {
  edit(1, "written");
  edit(2, "kept");
  refuse(2, 540, "DESCR", "kept", "Refused");
  server_->answered_last = 99;
  EXPECT_THROW(grid_->Save(), com::Error);
  EXPECT_FALSE(probe().updated().Item("ID2"));
  EXPECT_TRUE(probe().updated().Item("ID3"));
  EXPECT_TRUE(cells().get_Redraw());
}

}  // namespace
}  // namespace qorvgrid::testing
