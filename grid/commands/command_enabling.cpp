// The toolbar's buttons and the popup's items enabled as the grid's state allows.
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "clipboard/node_formats.h"
#include "commands/command_table.h"

namespace qorvgrid {

void Grid::UpdateToolbar() {
  if (!surface_) return;
  forms::Toolbar &toolbar = surface_->tbrCommands;
  // Each statement goes on after an error: a failing test leaves its button as it was.
  try {
    toolbar.put_Visible(!mDisableToolbar);
  } catch (const com::Error &) {
  }
  if (mDisableToolbar) return;
  for (const Command &command : Commands()) {
    // The try stands inside the loop so that one failing test, such as a clipboard that cannot be
    // read, does not stop the later buttons from being updated.
    try {
      toolbar.Buttons(com::Variant(std::string(command.key))).Enabled = CommandEnabled(command);
    } catch (const com::Error &) {
    }
  }
  toolbar.button_changed();
}

// Accepts the tree's formats that PasteFromClipboard looks for first, then falls back to there
// being some other format. The argument is not used.
bool Grid::CanPaste(int32_t) {
  if (mReadOnly) return false;
  const com::Variant names = com::call(mClipBoard, "FormatNames");
  for (const NodeFormat &format : node_formats) {
    if (ClipboardHolds(names, format.name)) return true;
  }
  return names.is_array() && names.array().ubound() >= 1;
}

bool Grid::ClipboardHolds(const com::Variant &names, const std::string &format) {
  // Raised under UpdateToolbar, this error leaves the Paste button unchanged; raised while a paste
  // runs under RunCommand, it is shown to the user.
  if (!mStringProcessing) com::raise(com::err::object_not_set);
  return mStringProcessing->ArrayContains(names, format);
}

bool Grid::CanEditTagProperties(int32_t) {
  forms::CellGrid &grid = cells();
  const int32_t column = grid.get_CurrentColumn();
  if (column < 0 || grid.get_CurrentLine() < 0 || column + 1 > mFieldCount || !mFields) return false;
  const std::string text = grid.get_CurrentText();
  if (text.empty()) return false;
  // Grid columns count from 0 and the fields from 1, so column 4 asks for field 5; the bound
  // tested above allows for the same shift.
  com::Ptr<qv::IField> field = mFields->get_Item(com::Variant(column + 1));
  return field && field->ValueKind(com::Variant::missing(), com::Variant(text)) == "TAG";
}

}  // namespace qorvgrid
