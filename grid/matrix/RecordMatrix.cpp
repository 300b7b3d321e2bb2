/*
 * Shows a two-dimensional array of texts in a cell grid whose columns follow the fields of one
 * table, and hands the edited texts back as an array. SetSite builds the surface and must come
 * before anything that touches the cells. SetMatrix then creates the server objects on first use,
 * reads the field list, lays out the columns and fills the lines. Below the data stands one
 * new-row line; a change in it turns it into a data row and adds another. Edits live only in the
 * cell grid, which is where GetMatrix reads them.
 */
#include "RecordMatrix.h"

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "ignoring_errors.h"
#include "localization/localization_functions.h"
#include "qorv_environment.h"

namespace qorvgrid {
namespace {

constexpr const char *matrix_texts = "QorvRecordGrid";
constexpr int32_t setting_matrix_failed = 1002, fields_not_returned = 1000, dimension_mismatch = 1001;
constexpr int32_t matrix_error = 999;
constexpr int32_t matrix_header_twips = 540;
constexpr int32_t matrix_default_length = 80;

std::string optional_text(const com::Variant &value) {
  return value.is_missing() || value.is_empty() ? std::string() : com::CStr(value);
}

}  // namespace

// The cell grid member is constructed before this body runs, so it already exists when Move is
// called.
MatrixSurface::MatrixSurface(forms::Container &container) : UserControl(container, "ucRecordMatrix") {
  Move(0, 0, 0, 0);
}

RecordMatrix::~RecordMatrix() { Terminate(); }

// ---- life in the container ------------------------------------------------------------------

void RecordMatrix::SetSite(host::ControlSite *site) {
  // A null site means the control is being taken out: everything is released, and a later site
  // starts with a new surface.
  if (site == nullptr) {
    Terminate();
    site_ = nullptr;
    return;
  }
  site_ = site;
  surface_ = std::make_unique<MatrixSurface>(site->container());
  // The handlers capture this, which is sound because the surface that holds them is owned by this
  // object and reset in Terminate.
  surface_->Resize = [this] { Resize(); };
  forms::CellGrid &grid = cells();
  grid.put_ColumnHeaderHeight(matrix_header_twips);
  // The cell grid takes no errors back: a failure of the auto-fill leaves the cell as it is.
  grid.CellChanged = [this](int32_t row, int32_t) { ignoring_errors([&] { OnCellChanged(row); }); };
  grid.EditorKeyPress = [this](int16_t &) { ignoring_errors([&] { OnKeyPress(); }); };
}

void RecordMatrix::InitProperties() {
  mQorv = environment_qorv();
  mAutoFillValue.clear();
  mAutoFillColumn = -1;
}

void RecordMatrix::ReadProperties(const host::PropertyBag &bag) {
  // A property missing from the bag falls back to the value InitProperties would give it.
  mQorv = com::CStr(bag.ReadProperty("Qorv", com::Variant(environment_qorv())));
  mAutoFillValue = com::CStr(bag.ReadProperty("AutoFillValue", com::Variant(std::string())));
  mAutoFillColumn = com::CLng(bag.ReadProperty("AutoFillColumn", com::Variant(int32_t{-1})));
}

void RecordMatrix::WriteProperties(host::PropertyBag &bag) {
  // The defaults must stay equal to those in ReadProperties, so that a value left out for being
  // the default reads back unchanged.
  bag.WriteProperty("Qorv", com::Variant(mQorv), com::Variant(environment_qorv()));
  bag.WriteProperty("AutoFillValue", com::Variant(mAutoFillValue), com::Variant(std::string()));
  bag.WriteProperty("AutoFillColumn", com::Variant(mAutoFillColumn), com::Variant(int32_t{-1}));
}

void RecordMatrix::Resize() {
  // A resize may come when no surface exists, and cells() would then dereference a null pointer.
  if (!surface_) return;
  try {
    cells().Move(0, 0, surface_->get_ScaleWidth(), surface_->get_ScaleHeight());
  } catch (const com::Error &) {
  }
}

// Runs from both SetSite(nullptr) and the destructor, so it must bear being called twice; clearing
// empty members does nothing.
void RecordMatrix::Terminate() {
  // The server object's process ends with its last reference.
  mCDBData = nullptr;
  mServer = com::Variant();
  mRecordPath = nullptr;
  mStringProcessing = nullptr;
  mFields = nullptr;
  surface_.reset();
}

void RecordMatrix::put_Qorv(std::string &directory) {
  // The server keeps the directory it was made with.
  mQorv = directory;
  if (site_ != nullptr) site_->property_changed("Qorv");
}

// ---- the matrix -----------------------------------------------------------------------------

void RecordMatrix::SetMatrix(const std::string &Path, com::Variant &MatrixArray) {
  // The first dimension of the array is the field, the second the row. Failures of type com::Error
  // are caught here and thrown again with one general text.
  try {
    CreateServerObjects();
    mRecordPath->SetPathText(Path);
    mFields = mCDBData->ReturnFields(mRecordPath);
    // The detail texts name what failed; the caller is told only that the matrix was not set.
    if (!mFields) throw com::Error(matrix_error, "SetMatrix", localization::LoadModuleString(matrix_texts, fields_not_returned, Path));
    const com::Array &matrix = MatrixArray.array();
    // An array of a single element, both upper bounds 0, stands for a matrix without rows: the
    // columns are laid out and only the new-row line is shown.
    if (matrix.ubound(1) == 0 && matrix.ubound(2) == 0) {
      mMatrix = MatrixArray;
      LayoutColumns();
      ShowEmptyMatrix();
      return;
    }
    // A table of 5 fields needs a first upper bound of 4. The check comes before mMatrix and the
    // columns are touched, so a mismatch leaves both as they were.
    if (matrix.ubound(1) != FieldCount() - 1) {
      throw com::Error(matrix_error, "SetMatrix",
                       localization::LoadModuleString(matrix_texts, dimension_mismatch, FieldCount() - 1, "\r\n"));
    }
    mMatrix = MatrixArray;
    LayoutColumns();
    FillRows();
  } catch (const com::Error &error) {
    // Number and source pass through unchanged; only the description is replaced.
    throw com::Error(error.number(), error.source(), localization::LoadModuleString(matrix_texts, setting_matrix_failed));
  }
}

void RecordMatrix::CreateServerObjects() {
  if (!mServer.is_object()) {
    com::Variant server = make_server ? make_server() : com::CreateObject("QorvCDBServer.cQorv6");
    com::Ptr<qv::ICDBData> data = com::query<qv::ICDBData>(server.object());
    if (!data) com::raise(com::err::no_interface);
    data->put_Qorv(mQorv);
    // Stored only after the interface was found and the directory set, so a failure before this
    // leaves mServer empty and the next SetMatrix tries again.
    mServer = server;
    mCDBData = data;
  }
  if (!mRecordPath) mRecordPath = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  if (!mStringProcessing) mStringProcessing = com::create<qv::IStringProcessing>("QorvLibrary.CStringProcessing");
}

int32_t RecordMatrix::FieldCount() { return mFields ? mFields->get_Count() : 0; }

void RecordMatrix::LayoutColumns() {
  forms::CellGrid &grid = cells();
  // The count is read once and column 0 removed that many times, since the remaining columns move
  // down after each removal.
  for (int32_t n = grid.ColumnCount(); n > 0; --n) grid.RemoveColumn(0);
  for (int32_t c = 0; c < FieldCount(); ++c) {
    com::Ptr<qv::IField> field = mFields->get_Item(com::Variant(c + 1));
    grid.AppendColumn();
    grid.put_ColumnMaxLength(c, com::CLng(com::Variant(field->get_Size())));
    // A field size below 1 gives no usable limit, so 80 is set instead.
    if (grid.get_ColumnMaxLength(c) < 1) grid.put_ColumnMaxLength(c, matrix_default_length);
    grid.put_ColumnChoiceList(c, ChoiceList(*field));
    grid.put_ColumnTitle(c, mStringProcessing->ReplaceAll(field->get_Title(), "|", "\r\n"));
    grid.put_ColumnWidth(c, 10 * field->get_TitleWidth());
  }
}

std::string RecordMatrix::ChoiceList(qv::IField &field) {
  std::string keys = field.get_KeyValues();
  return keys.empty() ? keys : mStringProcessing->ReplaceAll(keys, ",", "\t");
}

// Lines are rebuilt from mMatrix, one per index of the second dimension, so the columns must be
// laid out and the array checked against the fields beforehand.
void RecordMatrix::FillRows() {
  forms::CellGrid &grid = cells();
  grid.RemoveAllLines();
  const com::Array &matrix = mMatrix.array();
  for (int32_t r = 0; r <= matrix.ubound(2); ++r) {
    std::vector<std::string> values;
    for (int32_t f = 0; f <= matrix.ubound(1); ++f) values.push_back(com::CStr(matrix.get({f, r})));
    grid.AppendLine(values);
  }
  AppendNewRowLine();
}

void RecordMatrix::ShowEmptyMatrix() {
  // Every line goes: a line kept from an earlier matrix would come back from GetMatrix as a
  // blank row, which the container would store.
  cells().RemoveAllLines();
  AppendNewRowLine();
}

// The line gets one empty text per field. Its place at the very end is what OnCellChanged and
// GetMatrix recognise it by, not its caption.
void RecordMatrix::AppendNewRowLine() {
  forms::CellGrid &grid = cells();
  grid.AppendLine(std::vector<std::string>(static_cast<size_t>(FieldCount())));
  grid.put_LineHeader(grid.get_LineCount() - 1, new_row_caption);
}

com::Variant RecordMatrix::GetMatrix() {
  forms::CellGrid &grid = cells();
  const int32_t lines = grid.get_LineCount();
  // Fields come first and rows second, as SetMatrix takes them. The row bound counts the new-row
  // line too, but the loop stops before it: with 4 lines, rows 0 to 2 are copied and row 3 is left
  // unset.
  com::Array matrix(com::VarType::String, {{0, grid.ColumnCount() - 1}, {0, lines - 1}});
  for (int32_t r = 0; r <= lines - 2; ++r) {
    for (int32_t c = 0; c < grid.ColumnCount(); ++c) matrix.set({c, r}, com::Variant(grid.get_CellText(r, c)));
  }
  return com::Variant(std::move(matrix));
}

// ---- columns and the auto-fill --------------------------------------------------------------

int32_t RecordMatrix::SelectedColumn(const com::Variant &FieldName, const com::Variant &ColumnIndex) {
  const std::string name = optional_text(FieldName);
  // The index counts only when the name is blank; with neither given the result is column 0. A
  // name that matches no field gives -1, which IsFieldIndex turns down.
  if (com::Trim(name).empty()) return ColumnIndex.is_missing() || ColumnIndex.is_empty() ? 0 : com::CLng(ColumnIndex);
  if (!mFields) return -1;
  const std::string wanted = com::UCase(name);
  for (int32_t c = 0; c < FieldCount(); ++c) {
    if (com::UCase(mFields->get_Item(com::Variant(c + 1))->get_Name()) == wanted) return c;
  }
  return -1;
}

bool RecordMatrix::IsFieldIndex(int32_t column) { return mFields && column >= 0 && column <= FieldCount() - 1; }

void RecordMatrix::SetFieldToReadOnly(const com::Variant &FieldName, const com::Variant &ColumnIndex) {
  const int32_t column = SelectedColumn(FieldName, ColumnIndex);
  // The fields are replaced before the columns are laid out, so an index valid for the fields is
  // also checked against the cell grid.
  if (!IsFieldIndex(column) || column >= cells().ColumnCount()) return;
  cells().put_ColumnEditMode(column, forms::cell_read_only);
  // The choices go along with the right to edit; SetFieldToReadWrite builds them again from the
  // field's keys.
  cells().put_ColumnChoiceList(column, "");
}

void RecordMatrix::SetFieldToReadWrite(const com::Variant &FieldName, const com::Variant &ColumnIndex) {
  const int32_t column = SelectedColumn(FieldName, ColumnIndex);
  if (!IsFieldIndex(column) || column >= cells().ColumnCount()) return;
  cells().put_ColumnEditMode(column, forms::cell_editable_again);
  cells().put_ColumnChoiceList(column, ChoiceList(*mFields->get_Item(com::Variant(column + 1))));
}

void RecordMatrix::SetAutoFillField(const com::Variant &FieldName, const com::Variant &ColumnIndex) {
  // Reset before the lookup, so an unknown name, or an index that fails to convert, switches the
  // auto-fill off.
  mAutoFillColumn = -1;
  const int32_t column = SelectedColumn(FieldName, ColumnIndex);
  if (IsFieldIndex(column)) mAutoFillColumn = column;
}

void RecordMatrix::AutoFillRow(int32_t row) {
  if (!IsFieldIndex(mAutoFillColumn)) return;
  forms::CellGrid &grid = cells();
  // Only a blank cell is filled, and one holding just spaces counts as blank; what the user typed
  // stays.
  if (com::Trim(grid.get_CellText(row, mAutoFillColumn)).empty()) grid.put_CellText(row, mAutoFillColumn, mAutoFillValue);
}

void RecordMatrix::OnCellChanged(int32_t row) {
  forms::CellGrid &grid = cells();
  // A change in the last line makes it a data row. With 4 lines, row 3 gets the header "4" and a
  // new line is appended as row 4. The header must be set first, because appending raises the line
  // count.
  if (row == grid.get_LineCount() - 1) {
    grid.put_LineHeader(row, std::to_string(grid.get_LineCount()));
    AppendNewRowLine();
  }
  AutoFillRow(row);
}

// A key press fills the current line at once, but does not turn the new-row line into a data row;
// that waits for OnCellChanged.
void RecordMatrix::OnKeyPress() { AutoFillRow(cells().get_CurrentLine()); }

}  // namespace qorvgrid
