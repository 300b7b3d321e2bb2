// SetGrid: points the grid at one table by its record path text and loads its columns; rows
// come when the cell grid asks for the lines it shows.
#include <optional>
#include <string>

#include "Grid.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/prompt.h"
#include "painting_off.h"

namespace qorvgrid {
namespace {

// The text two paths are compared by: the same table whatever the row, filter included.
std::string table_text(qv::IRecordPath &path) {
  std::string text;
  path.PathText(true, true, 1, true, text);
  return text;
}

std::string text_of(const com::Variant &value) {
  return value.is_missing() || value.is_empty() ? std::string() : com::CStr(value);
}

com::Variant single_element_array() { return com::Variant(com::Array(com::VarType::Variant, {{0, 0}})); }

}  // namespace

void Grid::SetGrid(const com::Variant &Path, const com::Variant &RecordPath, const com::Variant &StartingRowID,
                   const com::Variant &ForceRefresh) {
  // Hub events wait until the load is over: their handlers use the block and the buffers.
  EventQueue::Busy busy(queue_);
  mLoading = true;
  std::optional<PaintingOff> painting;
  // The path the grid showed, while a failure should bring it back.
  std::optional<std::string> previous_path;
  try {
    std::string path = text_of(Path);
    if (com::Trim(path).empty() && RecordPath.is_object()) {
      com::Ptr<qv::IRecordPath> given = com::query<qv::IRecordPath>(RecordPath.object());
      if (given) path = table_text(*given);
    }
    if (com::Trim(path).empty()) {
      mLoading = false;
      return;
    }
    if (!mRecordPath || !mScratchPath) com::raise(com::err::object_not_set);
    mScratchPath->SetPathText(path);
    bool table_changed = table_text(*mRecordPath) != table_text(*mScratchPath);
    if (table_changed) {
      std::string before;
      mRecordPath->PathText(true, false, 0, true, before);
      previous_path = before;
      mRecordPath->ClearLevels();
      mRecordPath->SetPathText(path);
    }
    ConnectServer();
    bool force = !ForceRefresh.is_missing() && !ForceRefresh.is_empty() && com::CBool(ForceRefresh);
    if (table_changed || force) {
      mBlockValues = single_element_array();
      mBlockRowIDs = single_element_array();
      mBlockStart = 0;
      fetch_error_shown_ = false;
      painting.emplace(cells());
      LoadTableInfo();
      // From here the grid shows the new table, whatever fails later.
      previous_path.reset();
      SetupColumns();
      ResetEditBuffers();
      mPossibleDomains = mRecordPath->get_Domain() == "USER" ? "SHARED,USER" : "SHARED";
      com::Variant server = connection_.server();
      std::string qorv = mQorv;
      tag_auto_fill_->PrepareForTable(server, qorv, mRecordPath->get_Application(), mRecordPath->get_Domain());
    }
    std::string starting_row = text_of(StartingRowID);
    if (!com::Trim(starting_row).empty()) cells().put_CurrentLine(PositionOfRow(starting_row) - 1);
    if (com::UCase(LastTableName()) == "XREF") {
      bool read_only = true, toolbar_disabled = false;
      put_ReadOnly(read_only);
      put_DisableToolbar(toolbar_disabled);
      // A read-only grid has no new-row line: the count set with the columns had one.
      cells().put_LineCount(GridRowCount());
    }
    UpdateToolbar();
  } catch (const com::Error &error) {
    if (previous_path) RestorePath(*previous_path);
    std::string text = ServerErrorText(error.description(), error.source());
    // An error raised without the server's source has no pairs to tell it: its description does.
    if (text.empty()) text = error.description();
    com::prompt::msgbox(text, com::prompt::icon_critical, OwnText(1032));
    UpdateToolbar();
  }
  painting.reset();
  mLoading = false;
}

void Grid::LoadTableInfo() {
  com::Ptr<qv::IFields> fields;
  com::Variant count(int32_t{0}), title{std::string()}, children;
  {
    EventQueue::Busy waiting(queue_);
    connection_.cdb_data()->TableInfo(mRecordPath, fields, count, title, children);
  }
  mFields = fields;
  mFieldCount = fields ? fields->get_Count() : 0;
  mRowCount = com::CLng(count);
  mTableTitle = com::CStr(title);
  mChildTables = children;
}

int32_t Grid::PositionOfRow(const std::string &row_id) {
  int32_t index = 0;
  if (mBlockRowIDs.is_array() && mStringProcessing) index = mStringProcessing->ArrayIndex(mBlockRowIDs, row_id);
  if (index >= 1) return mBlockStart + index - 1;
  EventQueue::Busy waiting(queue_);
  com::Variant row(row_id);
  return connection_.cdb_data()->ReturnRowPosition(mRecordPath, row);
}

void Grid::RestorePath(const std::string &text) {
  try {
    if (!text.empty()) {
      mRecordPath->ClearLevels();
      mRecordPath->SetPathText(text);
      return;
    }
    // The grid showed no table yet.
    mRecordPath->ClearLevels();
    mRecordPath->put_Application("");
    mRecordPath->put_Task("");
    mRecordPath->put_Domain("");
  } catch (const com::Error &) {
    // A text the path wrote reads back.
  }
}

std::string Grid::LastTableName() {
  int16_t levels = 0;
  mRecordPath->LevelCount(levels);
  std::string name;
  mRecordPath->Part(levels, name);
  return name;
}

std::string Grid::FirstTableName() {
  std::string name;
  mRecordPath->Part(1, name);
  return name;
}

}  // namespace qorvgrid
