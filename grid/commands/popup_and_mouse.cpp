// The right mouse button: the cell under the press becomes the selection unless it lies in it,
// and the popup menu, built at the press with the states of that moment, opens at the release.
#include "com/basic.h"
#include "commands/command_table.h"
#include "commands/key_codes.h"
#include "commands/popup_menu.h"
#include "forms/intrinsic.h"

namespace qorvgrid {
namespace {

// The popup's items after a build: caption id (0 for a separator), tag, and the command whose
// test enables it.
struct PopupItem {
  int32_t caption;
  const char *tag;
};
constexpr PopupItem popup_items[] = {{1008, "Cut"}, {1009, "Copy"},   {1010, "Paste"}, {1029, "Delete"},
                                     {0, ""},       {1030, "Undo Row"}, {0, ""},     {1031, "Properties"}};

}  // namespace

void Grid::OnGridMouseDown(int16_t button, int16_t shift, float x, float y) {
  mLastMouseShift = shift;
  if (button != keys::right_button) return;
  const int32_t column_offset = ColumnAtX(x), row_offset = RowAtY(y);
  // A press on a header band names no cell: the selection stays as it is.
  if (column_offset >= 0 && row_offset >= 0) {
    const int32_t column = FirstShownColumnPlus(column_offset), row = FirstShownRowPlus(row_offset);
    if (!IsCellInSelection(row, column)) cells().SelectRange(row, column, row, column);
  }
  if (!mDisableToolbar) BuildPopupMenu();
}

void Grid::OnGridMouseUp(int16_t button, int16_t, float, float) {
  if (button != keys::right_button) {
    UpdateToolbar();
    return;
  }
  if (!mDisableToolbar) forms::PopupMenu(mnuPopup_->mnuPopup);
}

void Grid::BuildPopupMenu() {
  GridPopupMenu &menu = *mnuPopup_;
  menu.UnloadItems();
  for (int16_t index = 0; index < static_cast<int16_t>(std::size(popup_items)); ++index) {
    const PopupItem &wanted = popup_items[index];
    forms::Menu &item = index == 0 ? menu.item(0) : menu.LoadItem();
    if (wanted.caption == 0) {
      item.put_Caption("-");
      item.put_Enabled(true);
      continue;
    }
    item.put_Caption(OwnText(wanted.caption));
    item.put_Tag(wanted.tag);
    const Command *command = CommandOfPopupTag(wanted.tag);
    item.put_Enabled(command != nullptr && CommandEnabled(*command));
    item.Click = [this, index] { RunCommand([&] { OnPopupItemClick(index); }); };
  }
}

int32_t Grid::ColumnAtX(float x) {
  forms::CellGrid &grid = cells();
  float edge = static_cast<float>(grid.get_RowHeaderWidth());
  const int32_t shown = grid.ShownColumnCount(), first = grid.get_FirstShownColumn();
  for (int32_t c = 0; c < shown; ++c) {
    if (x < edge) return c - 1;
    edge += static_cast<float>(grid.get_ColumnWidth(first + c));
  }
  return shown - 1;
}

int32_t Grid::RowAtY(float y) {
  forms::CellGrid &grid = cells();
  float edge = static_cast<float>(grid.get_ColumnHeaderHeight());
  const int32_t shown = grid.ShownLineCount();
  for (int32_t r = 0; r < shown; ++r) {
    if (y < edge) return r - 1;
    edge += static_cast<float>(grid.get_LineHeight());
  }
  return shown - 1;
}

int32_t Grid::FirstShownColumnPlus(int32_t offset) { return cells().get_FirstShownColumn() + offset; }

int32_t Grid::FirstShownRowPlus(int32_t offset) { return cells().get_FirstShownLine() + offset; }

bool Grid::IsCellInSelection(int32_t row, int32_t column) {
  // The corners as the cell grid reports them, in the order they were given.
  int32_t row1 = 0, column1 = 0, row2 = 0, column2 = 0;
  cells().GetSelection(row1, column1, row2, column2);
  return row1 <= row && row <= row2 && column1 <= column && column <= column2;
}

}  // namespace qorvgrid
