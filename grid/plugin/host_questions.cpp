// What the grid answers the workbench before its frame closes or follows another record: the
// text being typed is committed first, and unsaved edits are saved, dropped or kept as the user
// answers.
#include <functional>
#include <string>

#include "Grid.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/prompt.h"

namespace qorvgrid {
namespace {

constexpr int32_t follow_same_first_table = 1, follow_same_last_table = 2;

std::string table_at(qv::IRecordPath &path, bool last) {
  int16_t levels = 0;
  path.LevelCount(levels);
  std::string name;
  path.Part(last ? levels : 1, name);
  return com::UCase(name);
}

bool has_levels(qv::IRecordPath &path) {
  int16_t levels = 0;
  path.LevelCount(levels);
  return levels >= 1;
}

}  // namespace

void Grid::FinishCellEdit() {
  if (!surface_) return;
  forms::CellGrid &grid = cells();
  // Closing the editor puts its text into the cell, with the changed cell's handling when it
  // differs; an erased cell counts as typed, so that it is not lost with the frame.
  if (grid.editing()) grid.EndEditing();
  const int32_t line = grid.get_CurrentLine();
  if (line >= 0) LeaveRow(line);
}

int32_t Grid::AskToSaveChanges(int32_t refused) {
  const int32_t answer = com::prompt::msgbox(OwnText(1003), com::prompt::yes_no_cancel | com::prompt::icon_question,
                                             OwnText(1032));
  if (answer == com::prompt::no) return 0;
  if (answer != com::prompt::yes) return refused;
  try {
    return Save() == 0 ? 0 : refused;
  } catch (const com::Error &error) {
    // A save that failed keeps the frame: going on would drop the edits it did not write.
    com::prompt::msgbox(error.description(), com::prompt::icon_critical, OwnText(1032));
    return refused;
  }
}

void Grid::QueryUnload(int32_t &cancel, int32_t) {
  cancel = 0;
  FinishCellEdit();
  if (!IsDirty()) return;
  cancel = AskToSaveChanges(1);
}

void Grid::QuerySynchronize(int32_t &cancel, const std::string &synch_key, int32_t sync_style) {
  cancel = 0;
  FinishCellEdit();
  if (sync_style != follow_same_first_table && sync_style != follow_same_last_table) {
    cancel = 1;
    return;
  }
  if (!mScratchPath || !mRecordPath) {
    cancel = 1;
    return;
  }
  try {
    mScratchPath->ClearLevels();
    mScratchPath->SetPathText(synch_key);
  } catch (const com::Error &) {
    cancel = 1;
    return;
  }
  // From here a step that fails is passed over.
  const auto differs = [](const std::function<bool()> &test) {
    try {
      return test();
    } catch (const com::Error &) {
      return false;
    }
  };
  if (differs([&] { return com::UCase(mScratchPath->get_Application()) != com::UCase(mRecordPath->get_Application()); }) ||
      differs([&] { return com::UCase(mScratchPath->get_Domain()) != com::UCase(mRecordPath->get_Domain()); }) ||
      differs([&] { return !has_levels(*mScratchPath) || !has_levels(*mRecordPath); }) ||
      differs([&] {
        const bool last = sync_style == follow_same_last_table;
        return table_at(*mScratchPath, last) != table_at(*mRecordPath, last);
      })) {
    cancel = 1;
    return;
  }
  if (!IsDirty()) return;
  cancel = AskToSaveChanges(-1);
}

}  // namespace qorvgrid
