// The cell grid: lines and columns of texts with a current cell and its editor, one selection
// rectangle, header bands, colours and the events a record view drives it by. Geometry in twips.
//
// Lines are virtual unless appended with values: the grid holds no table, it asks its owner for
// the lines it needs. To get a line it puts DataLine and raises SetLine, whose handler writes the
// line's cells; the line counts as supplied from the moment its request is raised, so reads
// inside the handler do not ask again. What was written into a virtual line is kept only while
// the line is shown, current, or within a page of the shown lines; a line dropped is asked for
// again when it is needed. Missing shown lines are asked for when the shown lines change (a
// scroll, a resize, a refresh, a new line count) and never while Redraw is off or a request is
// being answered, so a handler that waits and runs the UI's loop meanwhile causes no nested
// request. The shown lines follow from the height, so the same requests come with or without a
// view.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/data_object.h"

namespace forms {

inline constexpr int16_t cell_editable = 0;
inline constexpr int16_t cell_editable_again = 1;
inline constexpr int16_t cell_read_only = 2;

inline constexpr int32_t colour_white = 0xFFFFFF;
inline constexpr int32_t colour_black = 0;

class CellGrid : public Control {
 public:
  CellGrid(Container &parent, std::string name, int16_t index = -1);

  // Painting: while off, nothing is asked for; switched on, the missing shown lines are.
  bool get_Redraw() const { return redraw_; }
  void put_Redraw(bool on);
  // The line a request is about (apart from the current cell).
  int32_t get_DataLine() const { return data_line_; }
  void put_DataLine(int32_t line);
  // Both drop every supplied line and ask again for those shown; Clear empties appended lines too.
  void Refresh();
  void Clear();

  // The current cell; a put of the line makes it current (LineLeft, then its request) and
  // scrolls it into view. -1 while the grid has no lines or columns.
  int32_t get_CurrentLine() const { return current_line_; }
  void put_CurrentLine(int32_t line);
  int32_t get_CurrentColumn() const { return current_column_; }
  void put_CurrentColumn(int32_t column);
  std::string get_CurrentText() { return get_CellText(current_line_, current_column_); }
  void put_CurrentText(std::string text) { put_CellText(current_line_, current_column_, std::move(text)); }
  // The cell editor, while one is open.
  bool editing() const { return editing_; }
  const std::string &get_EditorText() const { return editor_text_; }
  void put_EditorText(std::string text);
  int32_t get_CaretPosition() const { return caret_; }
  void put_CaretPosition(int32_t position);
  int32_t get_SelectionLength() const { return selection_length_; }
  void put_SelectionLength(int32_t length);
  // Opens the editor on the current cell, unless its column is read-only or BeforeEdit refuses.
  void StartEditing();
  // Closes the editor: the typed text goes into the cell, and CellChanged fires when it differs.
  void EndEditing();

  // Lines. A put of the count (the same value too) drops every supplied line.
  int32_t get_LineCount() const { return line_count_; }
  void put_LineCount(int32_t count);
  // The height of every line, and of one line where it was set apart.
  int32_t get_LineHeight() const { return line_height_; }
  void put_LineHeight(int32_t twips);
  int32_t get_HeightOfLine(int32_t line) const;
  void put_HeightOfLine(int32_t line, int32_t twips);
  // The row header: the line's number from 1 unless set.
  std::string get_LineHeader(int32_t line) const;
  void put_LineHeader(int32_t line, std::string caption);
  int32_t get_LineBackColor(int32_t line) const;
  void put_LineBackColor(int32_t line, int32_t colour);
  int32_t get_LineForeColor(int32_t line) const;
  void put_LineForeColor(int32_t line, int32_t colour);
  // The lines the rows' area shows, a partly shown last one included.
  int32_t ShownLineCount() const;
  int32_t get_FirstShownLine() const { return first_line_; }
  // Scrolls; the put (the same value too) drops every supplied line.
  void put_FirstShownLine(int32_t line);
  void RemoveAllLines();
  void RemoveLine(int32_t line);
  // A line of values at the end: it holds them until removed.
  void AppendLine(const std::vector<std::string> &values);

  // Columns.
  int32_t ColumnCount() const { return static_cast<int32_t>(columns_.size()); }
  // Appends a column and answers its index.
  int32_t AppendColumn();
  void RemoveColumn(int32_t column);
  int32_t get_FirstShownColumn() const { return first_column_; }
  void put_FirstShownColumn(int32_t column);
  int32_t ShownColumnCount() const;
  // The title shows CR LF as a line break; a choice list's items are separated by TAB.
  const std::string &get_ColumnTitle(int32_t column) const { return column_at(column).title; }
  void put_ColumnTitle(int32_t column, std::string title);
  int32_t get_ColumnMaxLength(int32_t column) const { return column_at(column).max_length; }
  void put_ColumnMaxLength(int32_t column, int32_t length);
  const std::string &get_ColumnChoiceList(int32_t column) const { return column_at(column).choice_list; }
  void put_ColumnChoiceList(int32_t column, std::string items);
  int16_t get_ColumnEditMode(int32_t column) const { return column_at(column).edit_mode; }
  void put_ColumnEditMode(int32_t column, int16_t mode);
  bool get_ColumnHidden(int32_t column) const { return column_at(column).hidden; }
  void put_ColumnHidden(int32_t column, bool hidden);
  int32_t get_ColumnWidth(int32_t column) const { return column_at(column).width; }
  void put_ColumnWidth(int32_t column, int32_t twips);
  bool get_ColumnUpperCase(int32_t column) const { return column_at(column).upper_case; }
  void put_ColumnUpperCase(int32_t column, bool upper);

  // Cells. Reading a cell of a line not supplied asks for the line first.
  std::string get_CellText(int32_t line, int32_t column);
  void put_CellText(int32_t line, int32_t column, std::string text);
  // A cell's colours: its line's unless set on the cell.
  int32_t get_CellBackColor(int32_t line, int32_t column) const { return cell_colour(line, column, true); }
  void put_CellBackColor(int32_t line, int32_t column, int32_t colour);
  int32_t get_CellForeColor(int32_t line, int32_t column) const { return cell_colour(line, column, false); }
  void put_CellForeColor(int32_t line, int32_t column, int32_t colour);
  // Selects (or unselects) the rectangle of two corners in any order.
  void SelectRange(int32_t line1, int32_t column1, int32_t line2, int32_t column2, bool select = true);
  // The selection's corners as they were given; true when there is a selection.
  bool GetSelection(int32_t &line1, int32_t &column1, int32_t &line2, int32_t &column2) const;

  // The header bands.
  int32_t get_ColumnHeaderHeight() const { return header_height_; }
  void put_ColumnHeaderHeight(int32_t twips);
  int32_t get_RowHeaderWidth() const { return header_width_; }
  void put_RowHeaderWidth(int32_t twips);

  // Prints the lines with the columns not hidden, in order at their widths: the header at the top
  // left of each page, the title centred beside it, "Page n" at its foot; the column titles at
  // the top of every page when headings is true, the row headers left of the lines when
  // row_headers is; orientation print_portrait or print_landscape (forms/printing.h). Columns
  // that do not fit a page's width go on following pages for the same lines. No print dialog
  // is offered (dialog true raises 445); the destination's failures raise 482.
  void Print(const std::string &header, const std::string &title, bool dialog, bool headings, bool row_headers,
             int16_t orientation);

  // The drop-down list of a cell with a choice list, while the editor is open.
  bool DropDownOpen() const { return drop_down_open_; }
  // Up and Down move the highlighted item, Enter takes it into the editor, Esc closes the list.
  void DropDownKey(int16_t key);
  int32_t drop_down_index() const { return drop_down_index_; }
  std::vector<std::string> choice_items(int32_t column) const;

  // Events. A refuse flag set to 1 cancels; a key code set to 0 swallows the key.
  std::function<void(int16_t &key_code, int16_t shift)> KeyDown;
  std::function<void(int16_t button, int16_t shift, float x, float y)> MouseDown, MouseUp;
  // The line requests: without a handler the grid moves itself. The handler of a move leaves
  // the line moved to in DataLine.
  std::function<void()> FirstLine, LastLine;
  std::function<void(int16_t &cancel)> NextLine, PreviousLine, SetLine;
  std::function<void(int16_t &cancel)> CopyRequest, CutRequest, PasteRequest;
  // A click: line or column -1 for a header band.
  std::function<void(int32_t line, int32_t column)> SelectionClick;
  std::function<void(DataObject &data, int32_t &effect)> DragOver;
  std::function<void(DataObject &data, int32_t line, int32_t column)> Drop;
  std::function<void(int32_t line, int32_t column)> CellChanged;
  std::function<void()> EditStarted;
  std::function<void(int32_t line)> LineLeft;
  std::function<void(int16_t &cancel)> BeforeEdit;
  std::function<void(int16_t &key_code, int16_t shift)> EditorKeyDown, EditorKeyUp;
  std::function<void(int16_t &key_ascii)> EditorKeyPress;
  std::function<void(int32_t column)> ColumnWidthChanged;

  // The user's actions, as the view reports them (and tests drive them). Positions are in
  // twips from the grid's top left corner, header bands included.
  // False when KeyDown swallowed the key.
  bool user_key_down(int16_t key_code, int16_t shift);
  // A character typed on the grid: it opens the editor with that character.
  void user_key_press(char character);
  // False when EditorKeyDown swallowed the key.
  bool user_editor_key_down(int16_t key_code, int16_t shift);
  void user_editor_key_press(char character);
  void user_editor_key_up(int16_t key_code, int16_t shift);
  // Types text into the editor key by key (opening it first when it is closed).
  void user_type(const std::string &text);
  // The editor's text changed in place (a paste inside the editor).
  void user_editor_changed(std::string text, int32_t caret);
  void user_mouse_down(int16_t button, int16_t shift, float x, float y);
  // A move with the left button held extends the selection from the cell of the press.
  void user_mouse_move(int16_t shift, float x, float y);
  void user_mouse_up(int16_t button, int16_t shift, float x, float y);
  void user_double_click(float x, float y);
  void user_open_drop_down();
  void user_choose(int32_t item);
  void user_scroll(int32_t first_line);
  void user_scroll_columns(int32_t first_column);
  void user_resize_column(int32_t column, int32_t twips);
  int32_t user_drag_over(DataObject &data, float x, float y);
  void user_drop(DataObject &data, float x, float y);

  // The hit test: the line or column at a position, -1 on a header band, past the last one
  // shown the last one shown.
  int32_t line_at_y(float y) const;
  int32_t column_at_x(float x) const;
  // What a view shows: the stored text, without asking for the line.
  std::string shown_text(int32_t line, int32_t column) const;
  bool supplied(int32_t line) const { return lines_.count(line) != 0; }
  // The number of lines whose contents the grid holds.
  int32_t held_lines() const { return static_cast<int32_t>(lines_.size()); }
  // Counts the changes of lines and columns (not of their contents), so that a view knows when
  // to build its rows again.
  uint64_t layout_revision() const { return layout_revision_; }

 protected:
  void resized() override;

 private:
  struct Cell {
    std::string text;
    std::optional<int32_t> back, fore;
  };
  struct Line {
    std::vector<Cell> cells;
    std::optional<std::string> header;
    int32_t back = colour_white, fore = colour_black, height = 0;
    bool appended = false;
  };
  struct Column {
    std::string title, choice_list;
    int32_t max_length = 0, width = 1200;
    int16_t edit_mode = cell_editable;
    bool hidden = false, upper_case = false;
  };
  enum class Step { first, previous, next, last, set };

  const Column &column_at(int32_t column) const;
  Column &column_at(int32_t column);
  const Line *line_of(int32_t line) const;
  Line &stored(int32_t line);
  Cell &cell(int32_t line, int32_t column);
  int32_t cell_colour(int32_t line, int32_t column, bool back) const;
  void check_line(int32_t line) const;
  // Raises the request of a line not supplied; false when it was refused.
  bool ask_for(int32_t line);
  void drop_supplied();
  void shown_lines_changed();
  void ask_for_shown_lines();
  void drop_far_lines();
  // The user's or the code's move of the current line through its request.
  void move_line(Step move, int32_t target = -1);
  void make_current(int32_t line);
  void scroll_into_view(int32_t line);
  int32_t full_lines() const;
  int32_t last_first_line() const;
  void move_column(int32_t column);
  void act_on_key(int16_t key_code, int16_t shift);
  void act_on_editor_key(int16_t key_code, int16_t shift);
  void cancel_editing();
  void type_character(char character);
  void own_clipboard(int16_t request);
  void layout_changed();

  std::map<int32_t, Line> lines_;
  std::vector<Column> columns_;
  int32_t line_count_ = 0, line_height_ = 255, header_height_ = 270, header_width_ = 600;
  int32_t first_line_ = 0, first_column_ = 0, current_line_ = -1, current_column_ = -1, data_line_ = 0;
  bool redraw_ = true;
  // Requests being answered, and whether the shown lines changed meanwhile.
  int32_t answering_ = 0;
  bool ask_pending_ = false;
  bool editing_ = false;
  std::string editor_text_;
  int32_t caret_ = 0, selection_length_ = 0;
  bool drop_down_open_ = false;
  int32_t drop_down_index_ = -1;
  bool has_selection_ = false;
  int32_t selection_[4] = {0, 0, 0, 0};
  // The cell of the left button's press, while it is held.
  std::optional<std::pair<int32_t, int32_t>> anchor_;
  uint64_t layout_revision_ = 0;
};

}  // namespace forms
