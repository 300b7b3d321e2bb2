// The cell grid's editor and the user's keys, mouse, scrolls and drops.
#include <algorithm>
#include <cctype>

#include "forms/cell_grid.h"
#include "forms/clipboard.h"

namespace forms {
namespace {

// Turns the user's keys, clicks, scrolls and typed text into changes of the current cell, the
// editor and the selection. Keys go to the owner's event first, which can stop them, and then to
// act_on_key or, while editing, to act_on_editor_key. StartEditing copies the current cell into
// editor_text_, typing changes that copy, and EndEditing writes it back and raises CellChanged,
// while cancel_editing discards it. The editor's selection starts at caret_ and runs for
// selection_length_ bytes. Moves end the editing first, because the text belongs to the cell that
// is current at that moment.
constexpr int16_t key_backspace = 8, key_tab = 9, key_enter = 13, key_esc = 27, key_page_up = 33, key_page_down = 34,
                  key_end = 35, key_home = 36, key_left = 37, key_up = 38, key_right = 39, key_down = 40,
                  key_insert = 45, key_delete = 46, key_c = 67, key_v = 86, key_x = 88, key_f2 = 113, key_f4 = 115;
constexpr int16_t shift_key = 1, ctrl_key = 2, alt_key = 4;
constexpr int16_t copy_request = 0, cut_request = 1, paste_request = 2;

int16_t key_of(char character) {
  // The character functions are undefined for negative values, which a plain char may have.
  // Letters give their upper-case code, so c and C both give 67.
  unsigned char byte = static_cast<unsigned char>(character);
  return static_cast<int16_t>(std::isalnum(byte) ? std::toupper(byte) : byte);
}

}  // namespace

// ---- the editor -----------------------------------------------------------------------------

void CellGrid::StartEditing() {
  if (editing_ || current_line_ < 0 || current_column_ < 0) return;
  if (column_at(current_column_).edit_mode == cell_read_only) return;
  int16_t cancel = 0;
  if (BeforeEdit) BeforeEdit(cancel);
  if (cancel != 0) return;
  editor_text_ = get_CellText(current_line_, current_column_);
  caret_ = static_cast<int32_t>(editor_text_.size());
  selection_length_ = 0;
  // Set before EditStarted, so its handler finds the editor open and filled. Everything that can
  // refuse, the read-only mode and BeforeEdit, comes earlier.
  editing_ = true;
  changed();
  if (EditStarted) EditStarted();
}

void CellGrid::EndEditing() {
  if (!editing_) return;
  // Cleared before anything else, so a handler that moves the current cell or ends editing from
  // within does not store the text twice.
  editing_ = false;
  drop_down_open_ = false;
  // The position is copied because the handlers called below can move the current cell.
  int32_t line = current_line_, column = current_column_;
  std::string typed = std::move(editor_text_);
  editor_text_.clear();
  changed();
  if (line < 0 || column < 0 || line >= line_count_ || column >= ColumnCount()) return;
  // An unchanged text raises no CellChanged. The read also has the line supplied, if it was
  // dropped meanwhile, before the typed text goes over it.
  if (get_CellText(line, column) == typed) return;
  cell(line, column).text = std::move(typed);
  if (CellChanged) CellChanged(line, column);
}

void CellGrid::cancel_editing() {
  editing_ = false;
  drop_down_open_ = false;
  editor_text_.clear();
  changed();
}

void CellGrid::put_EditorText(std::string text) {
  editor_text_ = std::move(text);
  caret_ = static_cast<int32_t>(editor_text_.size());
  selection_length_ = 0;
  changed();
}

void CellGrid::put_CaretPosition(int32_t position) {
  caret_ = std::clamp(position, 0, static_cast<int32_t>(editor_text_.size()));
  // The caret is placed first, as the selection may reach no further than the end of the text: at
  // position 4 of 6 bytes, at most 2 stay selected.
  selection_length_ = std::min(selection_length_, static_cast<int32_t>(editor_text_.size()) - caret_);
  changed();
}

void CellGrid::put_SelectionLength(int32_t length) {
  selection_length_ = std::clamp(length, 0, static_cast<int32_t>(editor_text_.size()) - caret_);
  changed();
}

void CellGrid::type_character(char character) {
  const Column &column = column_at(current_column_);
  auto at = static_cast<size_t>(caret_), replaced = static_cast<size_t>(selection_length_);
  if (character == static_cast<char>(key_backspace)) {
    // With nothing selected, backspace takes the byte before the caret: at 3 it steps to 2 and
    // erases one. At the start of the text it erases nothing.
    if (replaced == 0 && at > 0) --at, replaced = 1;
    editor_text_.erase(at, replaced);
  } else {
    if (column.upper_case) character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    // Selected text is about to be replaced, so it does not count: with a limit of 5, "hello" with
    // 2 selected still takes a character. A refused character leaves the selection as it was.
    if (column.max_length > 0 && editor_text_.size() - replaced >= static_cast<size_t>(column.max_length)) return;
    editor_text_.replace(at, replaced, 1, character);
    ++at;
  }
  caret_ = static_cast<int32_t>(at);
  selection_length_ = 0;
  changed();
}

void CellGrid::DropDownKey(int16_t key) {
  if (!drop_down_open_) return;
  auto items = choice_items(current_column_);
  int32_t count = static_cast<int32_t>(items.size());
  // The arrows stop at the ends of the list and do not wrap. Enter puts the item into the editor
  // and Esc closes just the list; editing goes on in both cases.
  if (key == key_down && drop_down_index_ < count - 1) ++drop_down_index_;
  else if (key == key_up && drop_down_index_ > 0) --drop_down_index_;
  else if (key == key_enter) user_choose(drop_down_index_);
  else if (key == key_esc) drop_down_open_ = false;
  changed();
}

// ---- the user's actions ---------------------------------------------------------------------

bool CellGrid::user_key_down(int16_t key_code, int16_t shift) {
  if (!get_Enabled()) return false;
  if (KeyDown) KeyDown(key_code, shift);
  // The code is tested after the event: zero means that the grid does nothing with the key and
  // reports it as not handled.
  if (key_code == 0) return false;
  act_on_key(key_code, shift);
  return true;
}

void CellGrid::act_on_key(int16_t key_code, int16_t shift) {
  // The combinations are compared exactly, so Ctrl with Shift held as well does not match them.
  if (shift == ctrl_key && key_code == key_home) return move_line(Step::first);
  if (shift == ctrl_key && key_code == key_end) return move_line(Step::last);
  if ((shift == ctrl_key && (key_code == key_c || key_code == key_insert))) return own_clipboard(copy_request);
  if ((shift == ctrl_key && key_code == key_x) || (shift == shift_key && key_code == key_delete)) {
    return own_clipboard(cut_request);
  }
  if ((shift == ctrl_key && key_code == key_v) || (shift == shift_key && key_code == key_insert)) {
    return own_clipboard(paste_request);
  }
  // Any other combination with Ctrl or Alt ends here, so it cannot act as the plain key. Shift
  // passes, as Shift with Tab needs it.
  if (shift & (ctrl_key | alt_key)) return;
  switch (key_code) {
    case key_down: return move_line(Step::next);
    case key_up: return move_line(Step::previous);
    case key_page_down:
      if (line_count_ > 0) move_line(Step::set, std::min(line_count_ - 1, current_line_ + full_lines()));
      return;
    case key_page_up:
      if (line_count_ > 0) move_line(Step::set, std::max(0, current_line_ - full_lines()));
      return;
    case key_left: return move_column(current_column_ - 1);
    case key_right: return move_column(current_column_ + 1);
    case key_tab: return move_column(shift == shift_key ? current_column_ - 1 : current_column_ + 1);
    case key_home: return move_column(0);
    case key_end: return move_column(ColumnCount() - 1);
    case key_f2: return StartEditing();
    default: return;
  }
}

void CellGrid::own_clipboard(int16_t request) {
  int16_t cancel = 0;
  auto &event = request == copy_request ? CopyRequest : request == cut_request ? CutRequest : PasteRequest;
  if (event) event(cancel);
  // A handler that has done the work itself sets cancel, and the grid then leaves the clipboard
  // and the cell alone.
  if (cancel != 0 || current_line_ < 0 || current_column_ < 0) return;
  // Without a clipboard handling of its owner's, the grid copies and pastes the current cell.
  if (request != paste_request) Clipboard::SetText(get_CurrentText());
  // Tested after the copy, so cutting from a read-only cell copies its text and leaves the cell
  // unchanged.
  if (request == copy_request || column_at(current_column_).edit_mode == cell_read_only) return;
  std::string text = request == cut_request ? std::string() : Clipboard::GetText();
  // A cell takes just the first line of what is pasted; without a line break the whole text is
  // used.
  text = text.substr(0, text.find_first_of("\r\n"));
  if (get_CurrentText() == text) return;
  put_CurrentText(text);
  if (CellChanged) CellChanged(current_line_, current_column_);
}

void CellGrid::user_key_press(char character) {
  if (!get_Enabled() || editing_ || static_cast<unsigned char>(character) < 32) return;
  StartEditing();
  // StartEditing may have refused, and then the character is dropped.
  if (!editing_) return;
  // Typing over a cell replaces its text, whereas F2 opens the editor with the text kept.
  editor_text_.clear();
  caret_ = selection_length_ = 0;
  user_editor_key_press(character);
}

bool CellGrid::user_editor_key_down(int16_t key_code, int16_t shift) {
  if (!editing_) return false;
  if (EditorKeyDown) EditorKeyDown(key_code, shift);
  if (key_code == 0) return false;
  // The handler may have closed the editor, and the key must not then act on it. It still counts
  // as handled.
  if (editing_) act_on_editor_key(key_code, shift);
  return true;
}

void CellGrid::act_on_editor_key(int16_t key_code, int16_t shift) {
  // An open list takes these keys first; otherwise Enter and Esc would end the editing and the
  // arrows would leave the line.
  if (drop_down_open_ && (key_code == key_up || key_code == key_down || key_code == key_enter || key_code == key_esc)) {
    return DropDownKey(key_code);
  }
  int32_t size = static_cast<int32_t>(editor_text_.size());
  switch (key_code) {
    case key_enter: return EndEditing();
    case key_esc: return cancel_editing();
    case key_tab: EndEditing(); return move_column(shift == shift_key ? current_column_ - 1 : current_column_ + 1);
    case key_up: EndEditing(); return move_line(Step::previous);
    case key_down:
      if (shift == alt_key) return user_open_drop_down();
      EndEditing();
      return move_line(Step::next);
    case key_f4: return user_open_drop_down();
    case key_left: return put_CaretPosition(caret_ - 1);
    // Goes past the selection: from 2 with 3 selected, the caret lands on 6.
    case key_right: return put_CaretPosition(caret_ + selection_length_ + 1);
    case key_home: return put_CaretPosition(0);
    case key_end: return put_CaretPosition(size);
    case key_delete:
      // Erases the selection, or one byte if nothing is selected. At the end of the text there is
      // nothing to erase.
      if (caret_ < size) editor_text_.erase(static_cast<size_t>(caret_), std::max(selection_length_, 1));
      selection_length_ = 0;
      changed();
      return;
    default: return;
  }
}

void CellGrid::user_editor_key_press(char character) {
  if (!editing_) return;
  int16_t key_ascii = static_cast<unsigned char>(character);
  if (EditorKeyPress) EditorKeyPress(key_ascii);
  // The handler can drop the character by setting it to zero, or close the editor; whatever code
  // it leaves is the one typed.
  if (key_ascii == 0 || !editing_) return;
  if (key_ascii < 32 && key_ascii != key_backspace) return;
  type_character(static_cast<char>(key_ascii));
}

void CellGrid::user_editor_key_up(int16_t key_code, int16_t shift) {
  if (editing_ && EditorKeyUp) EditorKeyUp(key_code, shift);
}

void CellGrid::user_type(const std::string &text) {
  for (char character : text) {
    // The first character opens the editor through user_key_press. If that is refused, each
    // following character tries again.
    if (!editing_) {
      user_key_press(character);
    } else {
      user_editor_key_down(key_of(character), 0);
      user_editor_key_press(character);
    }
    user_editor_key_up(key_of(character), 0);
  }
}

void CellGrid::user_editor_changed(std::string text, int32_t caret) {
  if (!editing_) return;
  // Takes the text and caret as reported and, unlike put_EditorText, does not call changed.
  editor_text_ = std::move(text);
  caret_ = std::clamp(caret, 0, static_cast<int32_t>(editor_text_.size()));
  selection_length_ = 0;
}

int32_t CellGrid::line_at_y(float y) const {
  if (y < static_cast<float>(header_height_)) return -1;
  int32_t offset = static_cast<int32_t>((y - static_cast<float>(header_height_)) / static_cast<float>(line_height_));
  int32_t last = std::min(line_count_, first_line_ + ShownLineCount()) - 1;
  return std::min(first_line_ + offset, last);
}

int32_t CellGrid::column_at_x(float x) const {
  if (x < static_cast<float>(header_width_)) return -1;
  float edge = static_cast<float>(header_width_);
  int32_t last = -1;
  for (int32_t column = first_column_; column < ColumnCount(); ++column) {
    const Column &each = columns_[static_cast<size_t>(column)];
    if (each.hidden) continue;
    edge += static_cast<float>(each.width);
    last = column;
    if (x < edge) return column;
  }
  // A point to the right of all columns gives the last visible one, or -1 if there is none.
  return last;
}

void CellGrid::user_mouse_down(int16_t button, int16_t shift, float x, float y) {
  if (!get_Enabled()) return;
  if (MouseDown) MouseDown(button, shift, x, y);
  if (button != 1) return;
  int32_t line = line_at_y(y), column = column_at_x(x);
  if (line >= 0 && column >= 0) {
    if (editing_) EndEditing();
    if (line != current_line_) move_line(Step::set, line);
    // The column follows only if the line was reached, so a refused move leaves the current cell
    // where it was.
    if (current_line_ == line) put_CurrentColumn(column);
    anchor_ = std::make_pair(line, column);
  }
  // A click selects nothing by itself: the owner decides, a header band's click too.
  if (SelectionClick && (line >= 0 || column >= 0)) SelectionClick(line, column);
}

void CellGrid::user_mouse_move(int16_t shift, float x, float y) {
  (void)shift;
  int32_t line = line_at_y(y), column = column_at_x(x);
  if (!anchor_ || line < 0 || column < 0) return;
  // Moving within the pressed cell selects nothing until a selection exists; after that, coming
  // back to it narrows the selection to that cell.
  if (line == anchor_->first && column == anchor_->second && !has_selection_) return;
  SelectRange(anchor_->first, anchor_->second, line, column);
}

void CellGrid::user_mouse_up(int16_t button, int16_t shift, float x, float y) {
  // The drag ends even if the grid was disabled meanwhile, so later movements do not go on
  // selecting.
  if (button == 1) anchor_.reset();
  if (get_Enabled() && MouseUp) MouseUp(button, shift, x, y);
}

void CellGrid::user_double_click(float x, float y) {
  // The click before may have been refused its move, so the editor opens only if the pointer is on
  // the current cell.
  if (line_at_y(y) == current_line_ && column_at_x(x) == current_column_) StartEditing();
}

void CellGrid::user_open_drop_down() {
  if (!editing_ || choice_items(current_column_).empty()) return;
  auto items = choice_items(current_column_);
  auto found = std::find(items.begin(), items.end(), editor_text_);
  // The list opens at the item equal to the editor's text, or at the first if none matches.
  drop_down_index_ = found == items.end() ? 0 : static_cast<int32_t>(found - items.begin());
  drop_down_open_ = true;
  changed();
}

void CellGrid::user_choose(int32_t item) {
  auto items = choice_items(current_column_);
  if (!drop_down_open_ || item < 0 || item >= static_cast<int32_t>(items.size())) return;
  drop_down_open_ = false;
  // The item goes into the editor alone; the cell gets it when the editing ends.
  put_EditorText(items[static_cast<size_t>(item)]);
}

void CellGrid::user_scroll(int32_t first_line) {
  int32_t first = std::clamp(first_line, 0, last_first_line());
  if (first == first_line_) return;
  first_line_ = first;
  // Lines supplied before stay, so just the ones newly on show are asked for.
  shown_lines_changed();
  changed();
}

void CellGrid::user_scroll_columns(int32_t first_column) {
  if (first_column != first_column_) put_FirstShownColumn(first_column);
}

void CellGrid::user_resize_column(int32_t column, int32_t twips) {
  put_ColumnWidth(column, twips);
  // Raised for the user's resizing, not when code sets the width.
  if (ColumnWidthChanged) ColumnWidthChanged(column);
}

int32_t CellGrid::user_drag_over(DataObject &data, float x, float y) {
  (void)x, (void)y;
  int32_t effect = drop_none;
  if (DragOver) DragOver(data, effect);
  return effect;
}

void CellGrid::user_drop(DataObject &data, float x, float y) {
  // The position can be -1 for a header band or where there is no line or column.
  if (Drop) Drop(data, line_at_y(y), column_at_x(x));
}

}  // namespace forms
