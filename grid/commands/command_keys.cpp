// The keys of the cell grid that the grid takes for itself: the tag auto-fill list's keys while
// it shows, Left and Right into the editor, and the command keys, each with its exact shift state.
#include "commands/command_table.h"
#include "commands/key_codes.h"

namespace qorvgrid {
namespace {

constexpr int16_t any_shift = -1;

// A command key: the command's toolbar key, and whether the cell grid is spared the key.
struct CommandKey {
  int16_t key, shift_state;
  const char *command;
  bool swallowed;
};
constexpr CommandKey command_keys[] = {
    {keys::insert, keys::shift, "paste", true},
    {keys::insert, keys::ctrl, "copy", true},   {keys::del, keys::no_shift, "delete", true},
    {keys::del, keys::shift, "cut", true},   {keys::c, keys::ctrl, "copy", true},
    {keys::f, keys::ctrl, "find", false},       {keys::t, keys::ctrl, "properties", false},
    {keys::v, keys::ctrl, "paste", true},       {keys::x, keys::ctrl, "cut", true},
    {keys::f1, any_shift, "help", false},     {keys::f3, any_shift, "findnext", false},
};

}  // namespace

void Grid::OnGridKeyDown(int16_t &key, int16_t shift_state) {
  forms::CellGrid &grid = cells();
  const bool list_shown = tag_auto_fill_->Visible();
  switch (key) {
    case keys::tab:
      if (list_shown) tag_auto_fill_->TakeHighlighted(), key = 0;
      return;
    case keys::enter:
      if (list_shown) tag_auto_fill_->TakeHighlighted();
      return;
    case keys::escape:
      if (list_shown) tag_auto_fill_->Hide(), key = 0;
      else UndoRows();
      return;
    case keys::insert: {
      if (shift_state != keys::no_shift) break;
      if (!CanInsertRows()) return;
      const int32_t line = grid.get_CurrentLine();
      InsertRows();
      if (line >= 0 && line < grid.get_LineCount()) grid.put_CurrentLine(line);
      key = 0;
      return;
    }
    case keys::up:
      if (list_shown) tag_auto_fill_->HighlightPrevious(), key = 0;
      return;
    case keys::down:
      if (list_shown) tag_auto_fill_->HighlightNext(), key = 0;
      return;
    case keys::left:
    case keys::right: {
      const int32_t column = grid.get_CurrentColumn();
      if (column < 0 || grid.get_CurrentText().empty() || !grid.get_ColumnChoiceList(column).empty()) return;
      grid.StartEditing();
      if (!grid.editing()) return;
      if (key == keys::right) grid.put_CaretPosition(0);
      // The key opened the editor: the cell grid would take it for a move to the next column,
      // which closes the editor again.
      key = 0;
      return;
    }
    default:
      break;
  }
  for (const CommandKey &entry : command_keys) {
    if (entry.key != key || (entry.shift_state != any_shift && entry.shift_state != shift_state)) continue;
    const Command *command = CommandOfKey(entry.command);
    if (command == nullptr || command->run == nullptr) return;
    if (entry.swallowed) key = 0;
    command->run(*this);
    return;
  }
}

}  // namespace qorvgrid
