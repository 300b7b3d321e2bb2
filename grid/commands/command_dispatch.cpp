// The grid's commands: the table of them, the toolbar's and the popup's dispatch, Undo Table,
// and what the user is told when a command fails.
#include <string>

#include "com/basic.h"
#include "com/error.h"
#include "com/prompt.h"
#include "commands/command_table.h"
#include "commands/popup_menu.h"

namespace qorvgrid {

// The table is built on the first call and shared by all grids. Its lambdas capture nothing, which
// lets them convert to plain function pointers; the grid they act on comes in as the argument.
// Since the vector is static and const, the Command pointers handed out by the lookups below stay
// valid.
const std::vector<Grid::Command> &Grid::Commands() {
  static const std::vector<Command> commands{
      {"resetcolumns", "", [](Grid &grid) { grid.ResetColumnWidths(); }, nullptr},
      {"help", "", nullptr, nullptr},
      {"copy", "Copy", [](Grid &grid) { grid.CopySelection(); }, nullptr},
      {"cut", "Cut", [](Grid &grid) { grid.CutSelection(); }, [](Grid &grid) { return grid.CanCutRows(false); }},
      {"paste", "Paste", [](Grid &grid) { grid.PasteFromClipboard(); }, [](Grid &grid) { return grid.CanPaste(0); }},
      {"delete", "Delete", [](Grid &grid) { grid.DeleteSelected(); }, [](Grid &grid) { return grid.CanDeleteRows(); }},
      {"drilldown", "", nullptr, nullptr},
      {"drillup", "", nullptr, nullptr},
      {"find", "", nullptr, nullptr},
      {"findnext", "", nullptr, nullptr},
      {"filter", "", nullptr, nullptr},
      {"insert", "", [](Grid &grid) { grid.InsertRows(); }, [](Grid &grid) { return grid.CanInsertRows(); }},
      // Its result is not looked at: a refused row has been told already.
      {"save", "", [](Grid &grid) { grid.Save(); }, nullptr},
      {"undorow", "Undo Row", [](Grid &grid) { grid.UndoRows(); },
       [](Grid &grid) { return grid.IsWholeRowSelection(); }},
      {"undogrid", "", [](Grid &grid) { grid.UndoTable(); }, nullptr},
      {"properties", "Properties", nullptr, [](Grid &grid) { return grid.CanEditTagProperties(0); }},
      {"print", "", [](Grid &grid) { grid.PrintSequence(); }, nullptr},
  };
  return commands;
}

const Grid::Command *Grid::CommandOfKey(const std::string &key) {
  const std::string wanted = com::UCase(key);
  for (const Command &command : Commands()) {
    if (com::UCase(command.key) == wanted) return &command;
  }
  return nullptr;
}

const Grid::Command *Grid::CommandOfPopupTag(const std::string &tag) {
  const std::string wanted = com::UCase(tag);
  for (const Command &command : Commands()) {
    // Commands without a popup tag are passed over first, otherwise an item with no tag would
    // match the first of them and run it.
    if (*command.popup_tag != '\0' && com::UCase(command.popup_tag) == wanted) return &command;
  }
  return nullptr;
}

// A command without a routine is disabled before its test is asked: "properties" has a test but no
// routine, so it stays disabled whatever cell is current.
bool Grid::CommandEnabled(const Command &command) {
  return command.run != nullptr && (command.enabled == nullptr || command.enabled(*this));
}

// The event handlers run their work through here, so a com::Error ends in a message to the user
// instead of escaping into the control that raised the event. Exceptions of other types still pass
// through.
void Grid::RunCommand(const std::function<void()> &command) {
  try {
    command();
  } catch (const com::Error &error) {
    // The failing routine may have left the grid unpainted or waiting.
    try {
      // This has its own try because a failure to repaint must not keep the pointers from being
      // restored or the original error from being shown.
      cells().put_Redraw(true);
    } catch (const com::Error &) {
    }
    RestorePointers();
    com::prompt::msgbox(error.description(), com::prompt::icon_critical, OwnText(1032));
  }
}

// Needs surface_ to exist already. The handlers capture this, so they must not be called once the
// grid is gone.
void Grid::ConnectCommandEvents() {
  mnuPopup_ = std::make_unique<GridPopupMenu>(*surface_);
  surface_->tbrCommands.ButtonClick = [this](forms::Button &button) {
    RunCommand([&] { OnToolbarButtonClick(button.get_Key()); });
  };
  forms::CellGrid &grid = cells();
  grid.MouseDown = [this](int16_t button, int16_t shift, float x, float y) {
    RunCommand([&] { OnGridMouseDown(button, shift, x, y); });
  };
  grid.MouseUp = [this](int16_t button, int16_t shift, float x, float y) {
    RunCommand([&] { OnGridMouseUp(button, shift, x, y); });
  };
  // The key is passed by reference all the way down, so when OnGridKeyDown sets it to 0 the cell
  // grid sees the change, even if the command then fails.
  grid.KeyDown = [this](int16_t &key, int16_t shift) { RunCommand([&] { OnGridKeyDown(key, shift); }); };
}

void Grid::OnToolbarButtonClick(const std::string &key) {
  int16_t shown = 0;
  if (CancelWhileMessageShown(shown)) return;
  // The open edit is committed before the command is looked up, so the command works on the
  // committed line; a button whose command has no routine still causes the commit.
  FinishEditAndCommit();
  const Command *command = CommandOfKey(key);
  if (command != nullptr && command->run != nullptr) command->run(*this);
}

// Unlike a toolbar click, this does not finish an open edit first; CutSelection does that for
// itself.
void Grid::OnPopupItemClick(int16_t index) {
  const Command *command = CommandOfPopupTag(mnuPopup_->item(index).get_Tag());
  if (command != nullptr && command->run != nullptr) command->run(*this);
}

void Grid::UndoTable() {
  if (!mRecordPath) return;
  std::string text;
  // The path text must be taken before the last level is removed, because SetGrid is to receive
  // the full path while mRecordPath is left shorter.
  mRecordPath->PathText(true, true, 1, false, text);
  // SetGrid then takes the text for a new table: it empties the buffers and loads again.
  mRecordPath->RemoveLastLevel();
  SetGrid(com::Variant(text), com::Variant::missing(), com::Variant::missing(), com::Variant::missing());
}

}  // namespace qorvgrid
