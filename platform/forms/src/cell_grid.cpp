// The cell grid's model: its lines, columns, current cell, editor and requests.
#include "forms/cell_grid.h"

#include <algorithm>

#include "com/basic.h"
#include "com/error.h"
#include "property_errors.h"

namespace forms {
// Keeps a sparse map of lines by number: appended lines hold their own data, and the others are
// filled on demand by the owner's SetLine handler. A change of scroll position, line count or size
// goes through shown_lines_changed, which marks a request as pending and, unless redraw is off or
// a handler is running, asks for the lines on show. Steps from line to line go through move_line,
// which closes the editor, raises the events and then scrolls. Such changes can drop entries that
// were not appended, so references into the map must not be held across them.
CellGrid::CellGrid(Container &parent, std::string name, int16_t index) : Control(parent, std::move(name), index) {}

// ---- state of the control -------------------------------------------------------------------

void CellGrid::put_Redraw(bool on) {
  // Turning redraw on runs the request pass that was put off while it was off, so many changes can
  // be made at the cost of one pass.
  redraw_ = on;
  if (on && ask_pending_) shown_lines_changed();
  changed();
}

void CellGrid::put_DataLine(int32_t line) {
  data_line_ = line;
  // The line a move's handler goes to is the one its request is about.
  if (answering_ > 0 && line >= 0 && line < line_count_) stored(line);
}

void CellGrid::Refresh() {
  // The drop comes first because ask_for passes over lines that are already supplied; without it
  // the handler would not be asked for fresh values.
  drop_supplied();
  shown_lines_changed();
  changed();
}

void CellGrid::Clear() {
  // Appended lines lose their texts and cell colours here but keep their height, header and line
  // colours. The other entries go altogether in Refresh.
  for (auto &[number, line] : lines_) line.cells.clear();
  Refresh();
}

// ---- lines ----------------------------------------------------------------------------------

void CellGrid::check_line(int32_t line) const {
  if (line < 0 || line >= line_count_) com::raise(com::err::subscript);
}

const CellGrid::Line *CellGrid::line_of(int32_t line) const {
  // A line without an entry is normal, not an error: callers take nullptr as the sign to use the
  // default colours, height, header or blank text.
  auto found = lines_.find(line);
  return found == lines_.end() ? nullptr : &found->second;
}

// Creates the entry if there is none and does not check the number, so the range has to be settled
// before the call. Whatever is set on the entry lasts as long as the entry does, and for a line
// that was not appended that is until the next drop.
CellGrid::Line &CellGrid::stored(int32_t line) { return lines_[line]; }

CellGrid::Cell &CellGrid::cell(int32_t line, int32_t column) {
  check_line(line);
  column_at(column);
  Line &held = stored(line);
  // Cells grow just as far as they are written: setting column 3 of a line that holds one cell
  // makes it four cells long. Readers therefore treat a short line as blank beyond its end.
  if (held.cells.size() <= static_cast<size_t>(column)) held.cells.resize(static_cast<size_t>(column) + 1);
  return held.cells[static_cast<size_t>(column)];
}

void CellGrid::put_LineCount(int32_t count) {
  if (count < 0) com::raise(com::err::invalid_call);
  line_count_ = count;
  // Entries numbered count and above go, appended ones too: going from 10 lines to 5 erases 5 to
  // 9.
  lines_.erase(lines_.lower_bound(count), lines_.end());
  drop_supplied();
  if (current_line_ >= count) current_line_ = count - 1;
  if (current_line_ < 0 && count > 0 && !columns_.empty()) current_line_ = 0;
  // The corners of a selection are stored in the order they were given, so the larger of the two
  // lines has to be tested.
  if (has_selection_ && std::max(selection_[0], selection_[2]) >= count) has_selection_ = false;
  first_line_ = std::clamp(first_line_, 0, last_first_line());
  layout_changed();
  shown_lines_changed();
}

void CellGrid::put_LineHeight(int32_t twips) {
  // The height is at least 1 because ShownLineCount and full_lines divide by it.
  line_height_ = std::max(twips, 1);
  layout_changed();
  shown_lines_changed();
}

int32_t CellGrid::get_HeightOfLine(int32_t line) const {
  check_line(line);
  const Line *held = line_of(line);
  // A held height of 0 means that none was set, and the common height applies. The setter stores 1
  // or more, so it cannot produce that state.
  return held != nullptr && held->height > 0 ? held->height : line_height_;
}

void CellGrid::put_HeightOfLine(int32_t line, int32_t twips) {
  check_line(line);
  stored(line).height = std::max(twips, 1);
  changed();
}

std::string CellGrid::get_LineHeader(int32_t line) const {
  check_line(line);
  const Line *held = line_of(line);
  return held != nullptr && held->header ? *held->header : std::to_string(line + 1);
}

void CellGrid::put_LineHeader(int32_t line, std::string caption) {
  check_line(line);
  stored(line).header = std::move(caption);
  changed();
}

int32_t CellGrid::get_LineBackColor(int32_t line) const {
  check_line(line);
  const Line *held = line_of(line);
  return held != nullptr ? held->back : colour_white;
}

void CellGrid::put_LineBackColor(int32_t line, int32_t colour) {
  check_line(line);
  stored(line).back = colour;
  changed();
}

int32_t CellGrid::get_LineForeColor(int32_t line) const {
  check_line(line);
  const Line *held = line_of(line);
  return held != nullptr ? held->fore : colour_black;
}

void CellGrid::put_LineForeColor(int32_t line, int32_t colour) {
  check_line(line);
  stored(line).fore = colour;
  changed();
}

int32_t CellGrid::ShownLineCount() const {
  int32_t area = get_Height() - header_height_;
  // Rounds up, so a line that is cut off at the bottom counts as shown. With an area of 750 and a
  // line height of 240 this gives 4, while full_lines gives 3. Heights set on single lines are not
  // considered.
  return area <= 0 ? 0 : (area + line_height_ - 1) / line_height_;
}

// Rounds down to the lines that fit whole, but to no less than 1, so that paging moves even in a
// very low control.
int32_t CellGrid::full_lines() const { return std::max(1, (get_Height() - header_height_) / line_height_); }

// The highest first line that still fills the area: 100 lines with 3 whole ones on show give 97,
// and fewer lines than fit give 0.
int32_t CellGrid::last_first_line() const { return std::max(0, line_count_ - full_lines()); }

void CellGrid::put_FirstShownLine(int32_t line) {
  first_line_ = std::clamp(line, 0, last_first_line());
  // Unlike user_scroll, a scroll by code discards what was supplied, so all the lines on show that
  // were not appended are asked for again.
  drop_supplied();
  shown_lines_changed();
  changed();
}

void CellGrid::RemoveAllLines() { put_LineCount(0); }

void CellGrid::RemoveLine(int32_t line) {
  check_line(line);
  // Map keys cannot be changed in place, so the entries move to a new map, those above the removed
  // line under a number one lower.
  std::map<int32_t, Line> kept;
  for (auto &[number, held] : lines_) {
    if (number != line) kept.emplace(number < line ? number : number - 1, std::move(held));
  }
  lines_ = std::move(kept);
  --line_count_;
  if (current_line_ > line || current_line_ >= line_count_) --current_line_;
  if (current_line_ < 0 && line_count_ > 0) current_line_ = 0;
  first_line_ = std::clamp(first_line_, 0, last_first_line());
  layout_changed();
  shown_lines_changed();
}

void CellGrid::AppendLine(const std::vector<std::string> &values) {
  Line &line = lines_[line_count_];
  // The mark keeps the entry out of drop_supplied and drop_far_lines, since no handler could be
  // relied on to supply these values again.
  line.appended = true;
  // An entry may already exist under this number, so old cells are cleared before the new ones are
  // added.
  line.cells.clear();
  for (const std::string &value : values) line.cells.push_back({value, {}, {}});
  ++line_count_;
  if (current_line_ < 0 && !columns_.empty()) current_line_ = 0;
  layout_changed();
  shown_lines_changed();
}

// ---- requests -------------------------------------------------------------------------------

bool CellGrid::ask_for(int32_t line) {
  if (supplied(line) || line < 0 || line >= line_count_) return true;
  stored(line);
  // SetLine passes just the cancel flag, so the handler learns from the data line which line is
  // wanted.
  data_line_ = line;
  int16_t cancel = 0;
  // While this count is above zero, shown_lines_changed only marks the request as pending, which
  // keeps a handler's own changes from starting a pass inside this one. It is restored on an
  // exception too, or the grid would stop asking for lines.
  ++answering_;
  try {
    if (SetLine) SetLine(cancel);
  } catch (...) {
    --answering_;
    throw;
  }
  --answering_;
  // Refused, the line stays blank: what the handler wrote before refusing goes.
  if (cancel != 0 && supplied(line)) lines_[line].cells.clear();
  return cancel == 0;
}

void CellGrid::drop_supplied() {
  std::erase_if(lines_, [](const auto &entry) { return !entry.second.appended; });
}

void CellGrid::shown_lines_changed() {
  // The mark is set before the test, so a change made with redraw off or inside a handler is not
  // lost.
  ask_pending_ = true;
  if (!redraw_ || answering_ > 0) return;
  ask_for_shown_lines();
}

void CellGrid::ask_for_shown_lines() {
  // A handler that scrolls or changes the count meanwhile makes the pass run again.
  while (ask_pending_ && redraw_) {
    // Cleared before the handlers run, so that a mark set by one of them is seen by both loops:
    // the inner one stops and the outer one starts over with the new position and count.
    ask_pending_ = false;
    drop_far_lines();
    int32_t last = std::min(line_count_, first_line_ + ShownLineCount());
    if (columns_.empty()) return;
    for (int32_t line = first_line_; line < last && !ask_pending_; ++line) ask_for(line);
  }
}

void CellGrid::drop_far_lines() {
  // The shown lines, a page on either side of them and the current line stay.
  int32_t page = ShownLineCount();
  int32_t from = first_line_ - page, to = first_line_ + 2 * page;
  std::erase_if(lines_, [&](const auto &entry) {
    int32_t line = entry.first;
    return !entry.second.appended && line != current_line_ && (line < from || line >= to);
  });
}

void CellGrid::move_line(Step move, int32_t target) {
  if (line_count_ == 0 || columns_.empty()) return;
  // Editing ends before the line is left, so that CellChanged comes before LineLeft and the text
  // goes into the old line. The line number is read afterwards because a handler may have changed
  // it.
  if (editing_) EndEditing();
  int32_t from = current_line_;
  if (from >= 0 && LineLeft) LineLeft(from);
  data_line_ = move == Step::set ? target : from;
  // A move to a given line raises SetLine even if the line was supplied before, unlike ask_for.
  // The entry is made first, so the handler writes into a line that exists.
  if (move == Step::set) stored(target);
  int16_t cancel = 0;
  ++answering_;
  try {
    // With a handler, the owner decides where the move goes by setting the data line. Without one
    // the grid steps by itself, and a step past either end counts as refused.
    switch (move) {
      case Step::first:
        if (FirstLine) FirstLine();
        else data_line_ = 0;
        break;
      case Step::last:
        if (LastLine) LastLine();
        else data_line_ = line_count_ - 1;
        break;
      case Step::next:
        if (NextLine) NextLine(cancel);
        else if (from < line_count_ - 1) data_line_ = from + 1;
        else cancel = 1;
        break;
      case Step::previous:
        if (PreviousLine) PreviousLine(cancel);
        else if (from > 0) data_line_ = from - 1;
        else cancel = 1;
        break;
      case Step::set:
        if (SetLine) SetLine(cancel);
        break;
    }
  } catch (...) {
    --answering_;
    throw;
  }
  --answering_;
  // The range is tested again because a handler can set any data line or change the count.
  if (cancel == 0 && data_line_ >= 0 && data_line_ < line_count_) make_current(data_line_);
  if (ask_pending_) shown_lines_changed();
  changed();
}

void CellGrid::make_current(int32_t line) {
  stored(line);
  // Set before the scroll, since scrolling can run handlers and drop_far_lines, which spares the
  // current line.
  current_line_ = line;
  if (current_column_ < 0) current_column_ = 0;
  scroll_into_view(line);
}

void CellGrid::scroll_into_view(int32_t line) {
  int32_t first = first_line_;
  if (line < first) first = line;
  else if (line >= first + full_lines()) first = line - full_lines() + 1;
  first = std::clamp(first, 0, last_first_line());
  if (first == first_line_) return;
  first_line_ = first;
  shown_lines_changed();
}

void CellGrid::put_CurrentLine(int32_t line) {
  check_line(line);
  // Choosing the line that is already current just brings it into view, without LineLeft or
  // SetLine.
  if (line == current_line_) {
    scroll_into_view(line);
    changed();
    return;
  }
  // The code's move happens whatever the request answers.
  move_line(Step::set, line);
  if (current_line_ != line) make_current(line);
  if (ask_pending_) shown_lines_changed();
}

void CellGrid::put_CurrentColumn(int32_t column) {
  column_at(column);
  // EndEditing writes to the current column, so it has to run before that column changes.
  if (editing_) EndEditing();
  current_column_ = column;
  if (current_line_ < 0 && line_count_ > 0) current_line_ = 0;
  if (column < first_column_) first_column_ = column;
  changed();
}

void CellGrid::move_column(int32_t column) {
  if (columns_.empty()) return;
  int32_t last = ColumnCount() - 1;
  column = std::clamp(column, 0, last);
  // Hidden columns are passed over in the direction of the move.
  int32_t step = column < current_column_ ? -1 : 1;
  while (column >= 0 && column <= last && columns_[static_cast<size_t>(column)].hidden) column += step;
  // If only hidden columns lie between the start of the search and the edge, the current column
  // stays. With column 2 of 0 to 3 hidden, a step right from 1 lands on 3.
  if (column < 0 || column > last) return;
  put_CurrentColumn(column);
  int32_t shown = ShownColumnCount();
  // put_CurrentColumn has already scrolled left where needed, so this handles the right side: with
  // column 0 first and 3 shown, going to 4 makes 2 the first.
  if (shown > 0 && column >= first_column_ + shown) first_column_ = column - shown + 1;
}

// ---- columns --------------------------------------------------------------------------------

const CellGrid::Column &CellGrid::column_at(int32_t column) const {
  if (column < 0 || column >= ColumnCount()) com::raise(com::err::subscript);
  return columns_[static_cast<size_t>(column)];
}

CellGrid::Column &CellGrid::column_at(int32_t column) {
  return const_cast<Column &>(static_cast<const CellGrid *>(this)->column_at(column));
}

int32_t CellGrid::AppendColumn() {
  columns_.emplace_back();
  if (current_column_ < 0) current_column_ = 0;
  // put_LineCount sets no current line while there are no columns, so the first column has to make
  // up for it.
  if (current_line_ < 0 && line_count_ > 0) current_line_ = 0;
  layout_changed();
  // The first column makes the lines worth asking for.
  if (columns_.size() == 1) shown_lines_changed();
  return ColumnCount() - 1;
}

void CellGrid::RemoveColumn(int32_t column) {
  column_at(column);
  // The typed text is discarded, not stored, because its cell is about to go.
  if (editing_ && column == current_column_) cancel_editing();
  columns_.erase(columns_.begin() + column);
  for (auto &[number, line] : lines_) {
    // Cells are held by position, so each line must lose the same column or its later texts would
    // stand under the wrong titles. Lines too short to reach the column have nothing to remove.
    if (line.cells.size() > static_cast<size_t>(column)) line.cells.erase(line.cells.begin() + column);
  }
  if (current_column_ >= ColumnCount()) current_column_ = ColumnCount() - 1;
  if (columns_.empty()) current_line_ = -1;
  first_column_ = std::clamp(first_column_, 0, std::max(0, ColumnCount() - 1));
  has_selection_ = false;
  layout_changed();
}

void CellGrid::put_FirstShownColumn(int32_t column) {
  first_column_ = std::clamp(column, 0, std::max(0, ColumnCount() - 1));
  changed();
}

int32_t CellGrid::ShownColumnCount() const {
  int32_t room = get_Width() - header_width_, shown = 0;
  // A column that is cut off still counts: with 2400 of room and columns of 1000, three are shown.
  // Hidden columns take no room and are not counted, but a column of width 0 is.
  for (int32_t column = first_column_; column < ColumnCount() && room > 0; ++column) {
    const Column &each = columns_[static_cast<size_t>(column)];
    if (each.hidden) continue;
    room -= each.width;
    ++shown;
  }
  return shown;
}

void CellGrid::put_ColumnTitle(int32_t column, std::string title) {
  column_at(column).title = std::move(title);
  changed();
}
void CellGrid::put_ColumnMaxLength(int32_t column, int32_t length) {
  // 0 means no limit. The limit is applied in type_character, not to texts set by code.
  column_at(column).max_length = std::max(length, 0);
}
void CellGrid::put_ColumnChoiceList(int32_t column, std::string items) {
  column_at(column).choice_list = std::move(items);
}
void CellGrid::put_ColumnEditMode(int32_t column, int16_t mode) {
  if (mode < cell_editable || mode > cell_read_only) com::raise(invalid_property_value);
  column_at(column).edit_mode = mode;
}
void CellGrid::put_ColumnHidden(int32_t column, bool hidden) {
  column_at(column).hidden = hidden;
  layout_changed();
}
void CellGrid::put_ColumnWidth(int32_t column, int32_t twips) {
  column_at(column).width = std::max(twips, 0);
  layout_changed();
}
void CellGrid::put_ColumnUpperCase(int32_t column, bool upper) { column_at(column).upper_case = upper; }

std::vector<std::string> CellGrid::choice_items(int32_t column) const {
  std::vector<std::string> items;
  const std::string &list = column_at(column).choice_list;
  // Without this test an empty list would yield one empty item, and a drop-down would open for it.
  if (list.empty()) return items;
  size_t start = 0;
  for (size_t tab = list.find('\t'); tab != std::string::npos; tab = list.find('\t', start)) {
    items.push_back(list.substr(start, tab - start));
    start = tab + 1;
  }
  items.push_back(list.substr(start));
  return items;
}

// ---- cells ----------------------------------------------------------------------------------

std::string CellGrid::get_CellText(int32_t line, int32_t column) {
  check_line(line);
  column_at(column);
  // Reading a cell can run the owner's handler. If it refuses, the text is blank; shown_text reads
  // what is held without asking.
  ask_for(line);
  return shown_text(line, column);
}

std::string CellGrid::shown_text(int32_t line, int32_t column) const {
  const Line *held = line_of(line);
  if (held == nullptr || held->cells.size() <= static_cast<size_t>(column)) return {};
  return held->cells[static_cast<size_t>(column)].text;
}

void CellGrid::put_CellText(int32_t line, int32_t column, std::string text) {
  cell(line, column).text = std::move(text);
  changed();
}

int32_t CellGrid::cell_colour(int32_t line, int32_t column, bool back) const {
  check_line(line);
  column_at(column);
  const Line *held = line_of(line);
  if (held == nullptr) return back ? colour_white : colour_black;
  if (held->cells.size() > static_cast<size_t>(column)) {
    const Cell &own = held->cells[static_cast<size_t>(column)];
    // A cell's own colour wins over the line's, and the line's over the defaults of black on
    // white.
    if (const std::optional<int32_t> &colour = back ? own.back : own.fore) return *colour;
  }
  return back ? held->back : held->fore;
}

void CellGrid::put_CellBackColor(int32_t line, int32_t column, int32_t colour) {
  cell(line, column).back = colour;
  changed();
}

void CellGrid::put_CellForeColor(int32_t line, int32_t column, int32_t colour) {
  cell(line, column).fore = colour;
  changed();
}

void CellGrid::SelectRange(int32_t line1, int32_t column1, int32_t line2, int32_t column2, bool select) {
  if (select) {
    selection_[0] = line1, selection_[1] = column1, selection_[2] = line2, selection_[3] = column2;
    has_selection_ = true;
  } else {
    has_selection_ = false;
  }
  changed();
}

bool CellGrid::GetSelection(int32_t &line1, int32_t &column1, int32_t &line2, int32_t &column2) const {
  line1 = selection_[0], column1 = selection_[1], line2 = selection_[2], column2 = selection_[3];
  return has_selection_;
}

void CellGrid::put_ColumnHeaderHeight(int32_t twips) {
  header_height_ = std::max(twips, 0);
  layout_changed();
  // The header takes height from the lines, so the number on show can change. The row header's
  // width affects columns alone and asks for nothing.
  shown_lines_changed();
}

void CellGrid::put_RowHeaderWidth(int32_t twips) {
  header_width_ = std::max(twips, 0);
  layout_changed();
}

void CellGrid::layout_changed() {
  ++layout_revision_;
  changed();
}

void CellGrid::resized() { shown_lines_changed(); }

}  // namespace forms
