// Copy, cut and paste through the clipboard: a selection goes out as text; text, or a record or
// table copied in the tree (whose rows the grid's own server reads), comes in as pasted cells
// that wait in the paste buffer until Save.
#include <algorithm>
#include <string>
#include <vector>

#include "Grid.h"
#include "clipboard/node_formats.h"
#include "clipboard/text_form.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "com/late_binding.h"
#include "painting_off.h"

namespace qorvgrid {
namespace {

constexpr size_t lines_before_wait = 25;

void PutOnClipboard(com::Variant &clipboard, const std::string &text) {
  com::call(clipboard, "Clear");
  com::call(clipboard, "SetText", text);
}

}  // namespace

void Grid::CopySelection() {
  std::string column_separator, row_separator;
  PutOnClipboard(mClipBoard, SelectionAsText(column_separator, row_separator));
  UpdateToolbar();
}

void Grid::CutSelection() {
  // A line typed into and not yet left counts as unsaved before the rows are asked about.
  FinishEditAndCommit();
  if (!CanCutRows(true)) return;
  std::string column_separator, row_separator;
  PutOnClipboard(mClipBoard, SelectionAsText(column_separator, row_separator));
  DeleteSelected();
}

void Grid::PasteFromClipboard() {
  if (mReadOnly) return;
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  bool selected = false;
  GetSelection(top, left, bottom, right, selected);
  const com::Variant names = com::call(mClipBoard, "FormatNames");
  std::string text;
  bool from_node = false;
  for (const NodeFormat &format : node_formats) {
    if (!ClipboardHolds(names, format.name)) continue;
    std::string column_separator, row_separator;
    const std::string data = com::CStr(com::call(mClipBoard, "GetFormatText", std::string(format.name)));
    text = NodeClipboardToText(data, format.rows, column_separator, row_separator);
    from_node = true;
    break;
  }
  if (!from_node) text = com::CStr(com::call(mClipBoard, "GetText"));
  forms::CellGrid &grid = cells();
  PasteText(text, selected ? top : grid.get_CurrentLine(), grid.get_CurrentColumn());
}

std::string Grid::NodeClipboardToText(const std::string &Data, int32_t MaxRows, std::string &ColumnSeparator,
                                      std::string &RowSeparator) {
  UseDefaultSeparators(ColumnSeparator, RowSeparator);
  com::Ptr<qv::IRecordPath> path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  path->SetPathText(Data);
  std::string row_id;
  path->LevelRowID(0, std::string(), row_id);
  com::Variant rows;
  {
    EventQueue::Busy waiting(queue_);
    qv::ICdbBlockWrite *server = connection_.block_write().get();
    if (server == nullptr) com::raise(com::err::object_not_set);
    // Without a row the rows start at the table's first.
    com::Variant start = row_id.empty() ? com::Variant::missing() : com::Variant(row_id);
    com::Variant no_position = com::Variant::missing(), ids, first = com::Variant::missing();
    bool restrict_back_fill = false, exclude_first = false;
    rows = server->ReturnRecordsAs1DArrays(path, MaxRows, start, no_position, ids, restrict_back_fill, exclude_first,
                                           first);
  }
  std::string text;
  if (!rows.is_array()) return text;
  const com::Array &list = rows.array();
  for (int32_t r = 1; r <= list.ubound(); ++r) {
    const com::Variant row = list.get({r});
    std::vector<std::string> texts;
    const com::Array &values = row.array();
    for (int32_t k = 1; k <= values.ubound(); ++k) texts.push_back(com::CStr(values.get({k})));
    text += com::Join(InGridColumns(std::move(texts)), ColumnSeparator);
    if (r < list.ubound()) text += RowSeparator;
  }
  return text;
}

std::vector<std::string> Grid::InGridColumns(std::vector<std::string> texts) const {
  // A row holds no value for a column of tag information: a row with one value per value
  // column is spread over the columns, as a row of this table stands in them, instead of being
  // pasted by position into the wrong fields.
  if (static_cast<int32_t>(texts.size()) != ValueCount() || ValueCount() == mFieldCount) return texts;
  std::vector<std::string> spread(static_cast<size_t>(mFieldCount));
  for (size_t k = 0; k < texts.size(); ++k) spread[static_cast<size_t>(value_columns_[k])] = std::move(texts[k]);
  return spread;
}

bool Grid::IsValueColumn(int32_t column) const {
  return std::find(value_columns_.begin(), value_columns_.end(), column) != value_columns_.end();
}

std::vector<std::vector<std::string>> Grid::SplitPastedText(const std::string &Text) {
  std::vector<std::string> parts = com::Split(Text, "\n");
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  std::vector<std::vector<std::string>> lines;
  for (std::string &part : parts) {
    std::erase(part, '\r');
    std::vector<std::string> texts = com::Split(part, "\t");
    if (texts.empty()) texts.emplace_back();
    lines.push_back(std::move(texts));
  }
  return lines;
}

void Grid::PasteText(const std::string &Text, int32_t Row, int32_t Column) {
  if (mReadOnly || !mPastedRows || !mAddedRows) return;
  const bool on_new_row_line = Row == NewRowIndex();
  bool rows_added = on_new_row_line;
  const std::vector<std::vector<std::string>> lines = SplitPastedText(Text);
  {
    PaintingOff painting(cells());
    const com::Variant blank = BlankRowValues();
    for (size_t i = 0; i < lines.size(); ++i) {
      const int32_t r = Row + static_cast<int32_t>(i);
      // A line that cannot be recorded is passed over; the rest is pasted.
      try {
        if (IsRowDirty(r)) CommitRow(r);
        std::shared_ptr<PastedRowData> pasted = mPastedRows->Item(r);
        if (!pasted) pasted = mPastedRows->Add(r);
        const std::vector<std::string> &texts = lines[i];
        const auto m = static_cast<int32_t>(texts.size());
        for (int32_t j = 0; j < m; ++j) {
          // A complete row fills the line from its first field, wherever the paste began.
          const int32_t column = m == mFieldCount ? j : Column + j;
          // Only the columns of the row's values take texts: the row-identifier column names the
          // row to Save, and a column of tag information shows what its tag holds.
          if (!IsValueColumn(column)) continue;
          pasted->AddColValue(com::Variant(column), texts[static_cast<size_t>(j)]);
        }
        if (i >= lines_before_wait) ShowBusyPointers();
        if (r == NewRowIndex()) {
          mAddedRows->Add("R" + std::to_string(r), std::to_string(r), blank);
          rows_added = true;
          ShowBusyPointers();
        }
      } catch (const com::Error &) {
      }
    }
  }
  try {
    forms::CellGrid &grid = cells();
    if (!rows_added) {
      RefreshRows();
    } else if (on_new_row_line) {
      SetRowCountAndTop({}, {}, Row + static_cast<int32_t>(lines.size()), grid.get_FirstShownColumn());
    } else {
      SetRowCountAndTop({}, TopVisibleRow(), {}, grid.get_FirstShownColumn());
    }
  } catch (const com::Error &) {
  }
  RestorePointers();
}

}  // namespace qorvgrid
