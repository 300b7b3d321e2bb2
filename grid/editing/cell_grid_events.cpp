// The grid's answers to its cell grid's events while the user moves, edits, selects, uses the
// clipboard keys or drops text. Refusals are silent: the event's refuse flag.
#include <utility>

#include "Grid.h"
#include "commands/key_codes.h"
#include "com/error.h"
#include "forms/data_object.h"

namespace qorvgrid {
namespace {

constexpr int32_t drop_none = 0;

// Failures inside the edit cycle are silent: a handler that fails leaves the cell grid as the
// failing step left it, and nothing reaches the window's event loop.
template <class Handler>
auto silently(Handler handler) {
  return [handler](auto &&...arguments) {
    try {
      handler(std::forward<decltype(arguments)>(arguments)...);
    } catch (const com::Error &) {
    }
  };
}

}  // namespace

void Grid::ConnectCellGridEvents() {
  forms::CellGrid &grid = cells();
  // The line requests: the handler leaves the line moved to in DataLine and shows it.
  grid.FirstLine = silently([this] { MoveTo(0); });
  grid.LastLine = silently([this] { MoveTo(GridRowCount() - 1); });
  grid.PreviousLine = silently([this](int16_t &cancel) {
    const int32_t line = cells().get_DataLine();
    if (line >= 1) MoveTo(line - 1);
    else cancel = 1;
  });
  grid.NextLine = silently([this](int16_t &cancel) {
    const int32_t line = cells().get_DataLine();
    if (line < GridRowCount() - 1) MoveTo(line + 1);
    else cancel = 1;
  });
  grid.SetLine = silently([this](int16_t &cancel) {
    const int32_t line = cells().get_DataLine();
    if (line >= 0 && line <= GridRowCount() - 1) MoveTo(line);
    else cancel = 1;
  });
  grid.LineLeft = silently([this](int32_t line) { LeaveRow(line); });
  grid.CellChanged = silently([this](int32_t line, int32_t column) { CellTextChanged(line, column); });
  grid.BeforeEdit = silently([this](int16_t &cancel) { BeforeCellEdit(cancel); });
  grid.EditStarted = silently([this] {
    ShowTagAutoFill();
    UpdateToolbar();
  });
  grid.EditorKeyDown = silently([this](int16_t &key, int16_t) { EditorKeyDown(key); });
  grid.SelectionClick = silently([this](int32_t line, int32_t column) { SelectionClicked(line, column); });
  // The cell grid's own clipboard requests run the grid's commands, whose errors are told.
  auto clipboard_key = [this](void (Grid::*command)()) {
    return [this, command](int16_t &cancel) {
      cancel = 1;
      int16_t shown = 0;
      if (!CancelWhileMessageShown(shown)) RunCommand([&] { (this->*command)(); });
    };
  };
  grid.CopyRequest = clipboard_key(&Grid::CopySelection);
  grid.CutRequest = clipboard_key(&Grid::CutSelection);
  grid.PasteRequest = clipboard_key(&Grid::PasteFromClipboard);
  grid.DragOver = silently([](forms::DataObject &data, int32_t &effect) {
    effect = data.GetFormat(forms::cf_text) ? forms::drop_copy : drop_none;
  });
  grid.Drop = silently([this](forms::DataObject &data, int32_t line, int32_t column) {
    const std::string text = data.GetText();
    if (!text.empty()) PasteText(text, line, column);
  });
  grid.ColumnWidthChanged = silently([this](int32_t column) { SaveColumnWidth(column); });
}

void Grid::MoveTo(int32_t line) {
  cells().put_DataLine(line);
  // While the grid sets its own line count the moves it causes show nothing.
  if (!mSettingRowCount) OnCurrentRowChanged(line);
}

void Grid::CellTextChanged(int32_t row, int32_t column) {
  ForgetPastedCell(row, column);
  ClearErrorCell(row, column);
  if (!IsRowDirty(row)) {
    ColourRowNormal(row);
    return;
  }
  ColourRowDirty(row);
  if (row != NewRowIndex()) return;
  // The typed new-row line becomes an added row at once, and a fresh new-row line follows it.
  FinishEditAndCommit();
  RefreshRows();
  ShowNewRowLine();
}

void Grid::BeforeCellEdit(int16_t &cancel) {
  if (mSkipNextEdit) {
    mSkipNextEdit = false;
    cancel = 1;
    return;
  }
  if (CancelWhileMessageShown(cancel)) return;
  forms::CellGrid &grid = cells();
  if (mReadOnly || grid.get_ColumnEditMode(grid.get_CurrentColumn()) == forms::cell_read_only) cancel = 1;
}

void Grid::EditorKeyDown(int16_t &key) {
  forms::CellGrid &grid = cells();
  if (grid.DropDownOpen() && (key == keys::up || key == keys::down)) {
    grid.DropDownKey(key);
    key = 0;
    return;
  }
  if (!tag_auto_fill_->Visible()) return;
  switch (key) {
    case keys::tab:
      tag_auto_fill_->TakeHighlighted();
      key = 0;
      break;
    case keys::enter:
      tag_auto_fill_->TakeHighlighted();
      break;
    case keys::escape:
      if (tag_auto_fill_->Visible()) tag_auto_fill_->Hide();
      key = 0;
      break;
    case keys::up:
      tag_auto_fill_->HighlightPrevious();
      key = 0;
      break;
    case keys::down:
      tag_auto_fill_->HighlightNext();
      key = 0;
      break;
    default:
      break;
  }
}

void Grid::SelectionClicked(int32_t line, int32_t column) {
  if (column < 0 && line >= 0) SelectRowsFromHeader(line, mLastMouseShift);
  else if (line < 0 && column >= 0) SelectColumnsFromHeader(column, mLastMouseShift);
  else if (mLastMouseShift == keys::shift) ExtendSelectionTo(line, column);
  else DeselectCells();
  UpdateToolbar();
}

// The tag auto-fill comes with the tag properties; until then editing shows no list.
void Grid::ShowTagAutoFill() {}

}  // namespace qorvgrid
