// Selecting by the headers, copying the selection as text and pasting text into the grid's
// lines, where the pasted cells wait in the paste buffer until Save.
#include <gtest/gtest.h>

#include "forms/clipboard.h"
#include "forms/data_object.h"
#include "grid_fixture.h"
#include "typing.h"

namespace qorvgrid::testing {
namespace {

constexpr int16_t no_shift = 0, shift_key = 1, ctrl_key = 2, left_button = 1;
constexpr int32_t header_width = 600, column_width = 1000;

class GridClipboard : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    // The clipboard is reached by static calls and not through the fixture, so text left by an
    // earlier test could pass for a fresh copy.
    forms::Clipboard::Clear();
  }
  // A table of fields F1 to Fn and rows rows (row p holds "F<k> <p>").
  void table(int32_t fields, int32_t rows, bool read_only = false) {
    // A new field list per call lets a test call table() repeatedly, as the case loops do, without
    // fields piling up.
    server_->fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
    for (int32_t k = 1; k <= fields; ++k) {
      add_field(*server_->fields, "F" + std::to_string(k), "F" + std::to_string(k), 10);
    }
    server_->rows = rows;
    grid_->put_ReadOnly(read_only);
    load(table_path("ALMGRP"), true);
    cells().put_RowHeaderWidth(header_width);
    for (int32_t c = 0; c < cells().ColumnCount(); ++c) cells().put_ColumnWidth(c, column_width);
  }
  // Clicks with the left button on a line's header (column -1) or a column's header (line -1).
  void header_click(int32_t line, int32_t column, int16_t shift) {
    // Column 1 gives 600 + 1 * 1000 + 100 = 1700, which is 100 twips inside it; column -1 gives
    // 300, the middle of the row header. This holds only while the view is not scrolled and the
    // widths are those table() set.
    const float x = column < 0 ? header_width / 2.0f : header_width + column * column_width + 100.0f;
    const float y = line < 0 ? heading / 2.0f : static_cast<float>(heading + line * line_height + 100);
    cells().user_mouse_down(left_button, shift, x, y);
    cells().user_mouse_up(left_button, shift, x, y);
  }
  // The corners are sorted, so the text is the same whichever way the block was dragged or grown.
  std::string selection() {
    int32_t line1 = 0, column1 = 0, line2 = 0, column2 = 0;
    if (!cells().GetSelection(line1, column1, line2, column2)) return "none";
    return std::to_string(std::min(line1, line2)) + "," + std::to_string(std::min(column1, column2)) + "-" +
           std::to_string(std::max(line1, line2)) + "," + std::to_string(std::max(column1, column2));
  }
  // Key 67 is C. If the grid did not copy, this returns whatever the clipboard held before, so a
  // test must expect a text that was not already there.
  std::string copied() {
    cells().user_key_down(67, ctrl_key);
    return forms::Clipboard::GetText();
  }
  // Pastes text with the cell current and selected.
  void paste_at(int32_t line, int32_t column, const std::string &text) {
    cells().put_CurrentLine(line);
    cells().put_CurrentColumn(column);
    cells().SelectRange(line, column, line, column);
    forms::Clipboard::Clear();
    forms::Clipboard::SetText(text);
    cells().user_key_down(86, ctrl_key);
  }
  // The server's field count bounds the walk, not the grid's column count, so the row-identifier
  // column after the fields stays out. An empty cell still gets its separator: five fields with a
  // text in the second give "|a|||".
  std::string line_texts(int32_t line) {
    std::string texts;
    for (int32_t c = 0; c < server_->fields->get_Count(); ++c) texts += (c ? "|" : "") + cells().get_CellText(line, c);
    return texts;
  }
};

// A single cell is copied bare, with no tab or line break. A block of several cells puts a tab
// between cells and a CR LF after each line, the last one included.
TEST_F(GridClipboard, ACopyIsTheSelectedCellsTextByteForByte) {
  table(3, 3);
  cells().SelectRange(1, 1, 1, 1);
  EXPECT_EQ("F2 2", copied());
  header_click(0, -1, no_shift);
  header_click(1, -1, shift_key);
  EXPECT_EQ("0,0-1,2", selection());
  EXPECT_EQ("F1 1\tF2 1\tF3 1\r\nF1 2\tF2 2\tF3 2\r\n", copied());
  // The walk committed nothing and left the grid as it was.
  EXPECT_FALSE(probe().no_commit());
  EXPECT_EQ(forms::pointer_arrow, cells().get_MousePointer());
}

TEST_F(GridClipboard, AColumnOfAReadOnlyGridCopiesDownToTheLastTableLine) {
  table(2, 15, true);
  header_click(-1, 1, no_shift);
  EXPECT_EQ("0,1-14,1", selection());
  std::string expected;
  for (int32_t p = 1; p <= 15; ++p) expected += "F2 " + std::to_string(p) + "\r\n";
  EXPECT_EQ(expected, copied());
  // The walk scrolled to reach the lines below the view and put the view back.
  EXPECT_EQ(0, cells().get_FirstShownLine());
}

// Each case starts from columns 3 to 5. Shift outside the block keeps the edge nearer to the
// click, so 8 gives 5 to 8 and 1 gives 1 to 3; Ctrl adds a direct neighbour only, and other clicks
// leave the block alone.
TEST_F(GridClipboard, HeaderClicksGrowABlockOfWholeRowsOrColumnsByTheirRules) {
  table(9, 6);
  struct Case {
    const char *what;
    int32_t line, column;
    int16_t shift;
    const char *after;
  };
  const Case cases[] = {
      {"Shift on column 8 keeps the nearer edge", -1, 8, shift_key, "0,5-5,8"},
      {"Shift on column 1 keeps the nearer edge", -1, 1, shift_key, "0,1-5,3"},
      {"Ctrl on the right neighbour", -1, 6, ctrl_key, "0,3-5,6"},
      {"Ctrl on the left neighbour", -1, 2, ctrl_key, "0,2-5,5"},
      {"Ctrl on another column", -1, 7, ctrl_key, "0,3-5,5"},
      {"Shift inside the block", -1, 4, shift_key, "0,3-5,5"},
  };
  for (const Case &c : cases) {
    header_click(-1, 3, no_shift);
    header_click(-1, 5, shift_key);
    ASSERT_EQ("0,3-5,5", selection());
    header_click(c.line, c.column, c.shift);
    EXPECT_EQ(c.after, selection()) << c.what;
  }
  header_click(2, -1, no_shift);
  header_click(4, -1, ctrl_key);
  EXPECT_EQ("2,0-2,8", selection());
  header_click(3, -1, ctrl_key);
  // Rows differ from columns here: with rows 2 and 3 selected, Shift on row 0 keeps the far edge
  // and gives 0 to 3, where the column rule would give 0 to 2.
  header_click(0, -1, shift_key);
  EXPECT_EQ("0,0-3,8", selection());
}

TEST_F(GridClipboard, PastedTextFillsCellsFromTheTargetAndAddsRowsOnTheNewRowLine) {
  struct Case {
    const char *what;
    int32_t line, column;
    const char *text;
    std::vector<std::string> lines;  // lines 0 to 5 as they show
    int32_t added, new_row_line;
  };
  const Case cases[] = {
      {"a complete row fills from the first field", 1, 3, "a\tb\tc\td\te",
       {"F1 1|F2 1|F3 1|F4 1|F5 1", "a|b|c|d|e", "F1 3|F2 3|F3 3|F4 3|F5 3"}, 0, 3},
      {"two cells fill the target and its right neighbour", 0, 3, "a\tb",
       {"F1 1|F2 1|F3 1|a|b", "F1 2|F2 2|F3 2|F4 2|F5 2"}, 0, 3},
      {"texts past the last field are dropped", 0, 3, "a\tb\tc", {"F1 1|F2 1|F3 1|a|b"}, 0, 3},
      {"an empty line clears its cell", 0, 0, "x\r\n\r\ny",
       {"x|F2 1|F3 1|F4 1|F5 1", "|F2 2|F3 2|F4 2|F5 2", "y|F2 3|F3 3|F4 3|F5 3"}, 0, 3},
      {"three lines on the new-row line add three rows", 3, 1, "a\r\nb\r\nc",
       {"F1 3|F2 3|F3 3|F4 3|F5 3", "|a|||", "|b|||", "|c|||", "||||"}, 3, 6},
      {"a final line break adds no line", 3, 1, "a\r\nb\r\n", {"F1 3|F2 3|F3 3|F4 3|F5 3", "|a|||", "|b|||", "||||"},
       2, 5},
      {"three lines two above the new-row line", 1, 0, "a\r\nb\r\nc",
       {"F1 1|F2 1|F3 1|F4 1|F5 1", "a|F2 2|F3 2|F4 2|F5 2", "b|F2 3|F3 3|F4 3|F5 3", "c||||", "||||"}, 1, 4},
  };
  for (const Case &c : cases) {
    table(5, 3);
    paste_at(c.line, c.column, c.text);
    const int32_t first = c.line >= 3 ? 2 : 0;
    for (size_t k = 0; k < c.lines.size(); ++k) {
      EXPECT_EQ(c.lines[k], line_texts(first + static_cast<int32_t>(k))) << c.what << ", line " << first + k;
    }
    EXPECT_EQ(c.added, probe().added().Count()) << c.what;
    EXPECT_EQ(c.new_row_line, probe().NewRowIndex()) << c.what;
    EXPECT_EQ(c.new_row_line + 1, cells().get_LineCount()) << c.what;
    EXPECT_TRUE(grid_->IsDirty()) << c.what;
  }
}

TEST_F(GridClipboard, ALineTypedButNotCommittedIsCommittedBeforeThePasteAndBothAreKept) {
  table(3, 3);
  type_into(cells(), 0, 1, "typed");
  ASSERT_EQ(0, probe().updated().Count());
  // The paste goes to the line that is being typed in, so the commit cannot come from moving to
  // another line; the paste itself has to cause it.
  paste_at(0, 0, "pasted");
  EXPECT_EQ(1, probe().updated().Count());
  EXPECT_EQ("pasted|typed|F3 1", line_texts(0));
  EXPECT_EQ(1, probe().pasted().Count());
}

TEST_F(GridClipboard, TextDroppedOnACellPastesThereUnlessTheGridIsReadOnly) {
  for (bool read_only : {false, true}) {
    table(3, 3, read_only);
    forms::DataObject data;
    data.SetText("dropped\tin");
    cells().user_drop(data, header_width + column_width + 100.0f, static_cast<float>(heading + line_height + 100));
    EXPECT_EQ(read_only ? "F1 2|F2 2|F3 2" : "F1 2|dropped|in", line_texts(1)) << read_only;
  }
}

TEST_F(GridClipboard, AReadOnlyGridTakesNoPasteByAnyWay) {
  table(3, 3, true);
  forms::Clipboard::SetText("pasted");
  cells().put_CurrentLine(0);
  cells().put_CurrentColumn(0);
  // The three ways tried are Ctrl+V (86), Shift+Insert (45) and the cell grid's paste request
  // raised directly, which passes by the key handling.
  cells().user_key_down(86, ctrl_key);
  cells().user_key_down(45, shift_key);
  int16_t cancel = 0;
  cells().PasteRequest(cancel);
  EXPECT_EQ("F1 1|F2 1|F3 1", line_texts(0));
  EXPECT_EQ(0, probe().pasted().Count());
  EXPECT_FALSE(grid_->IsDirty());
}

}  // namespace
}  // namespace qorvgrid::testing
