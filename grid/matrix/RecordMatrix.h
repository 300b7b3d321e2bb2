// QorvRecordGrid.RecordMatrix: a plain editable matrix of texts laid out by the fields of one
// configuration table, for a container that hands the rows over and reads them back. It asks
// its own server object only for the table's field list; everything it holds is in its cell
// grid.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "com/object.h"
#include "forms/cell_grid.h"
#include "forms/user_control.h"
#include "host/control_site.h"
#include "interfaces/cdb_data.h"
#include "interfaces/fields.h"
#include "interfaces/record_grid.h"
#include "interfaces/record_path.h"
#include "interfaces/string_processing.h"

namespace qorvgrid {

// The control's surface: the cell grid over the whole control.
class MatrixSurface final : public forms::UserControl {
 public:
  explicit MatrixSurface(forms::Container &container);
  forms::CellGrid dtblMatrix{*this, "dtblMatrix"};
};

class RecordMatrix final : public com::Object<RecordMatrix, qv::I_RecordMatrix, host::ISitedControl> {
 public:
  RecordMatrix() = default;
  ~RecordMatrix() override;

  // _RecordMatrix
  void SetMatrix(const std::string &Path, com::Variant &MatrixArray) override;
  std::string get_Qorv() override { return mQorv; }
  void put_Qorv(std::string &directory) override;
  com::Variant GetMatrix() override;
  void SetFieldToReadOnly(const com::Variant &FieldName, const com::Variant &ColumnIndex) override;
  void SetFieldToReadWrite(const com::Variant &FieldName, const com::Variant &ColumnIndex) override;
  std::string get_AutoFillValue() override { return mAutoFillValue; }
  void put_AutoFillValue(const std::string &value) override { mAutoFillValue = value; }
  void SetAutoFillField(const com::Variant &FieldName, const com::Variant &ColumnIndex) override;

  // The container's calls.
  void SetSite(host::ControlSite *site) override;
  void InitProperties() override;
  void ReadProperties(const host::PropertyBag &bag) override;
  void WriteProperties(host::PropertyBag &bag) override;
  forms::UserControl *surface() override { return surface_.get(); }

  // What tests read and replace.
  forms::CellGrid &cells() { return surface_->dtblMatrix; }
  int32_t auto_fill_column() const { return mAutoFillColumn; }
  bool has_fields() const { return static_cast<bool>(mFields); }
  bool has_server() const { return static_cast<bool>(mCDBData); }
  // Makes the server object in place of its class.
  std::function<com::Variant()> make_server;

  static constexpr const char *new_row_caption = "    *    ";

 private:
  void CreateServerObjects();
  void LayoutColumns();
  void FillRows();
  void ShowEmptyMatrix();
  void AppendNewRowLine();
  int32_t FieldCount();
  int32_t SelectedColumn(const com::Variant &FieldName, const com::Variant &ColumnIndex);
  bool IsFieldIndex(int32_t column);
  std::string ChoiceList(qv::IField &field);
  void AutoFillRow(int32_t row);
  void OnCellChanged(int32_t row);
  void OnKeyPress();
  void Resize();
  void Terminate();

  host::ControlSite *site_ = nullptr;
  std::unique_ptr<MatrixSurface> surface_;

  com::Ptr<qv::IFields> mFields;
  com::Ptr<qv::IRecordPath> mRecordPath;
  com::Ptr<qv::IStringProcessing> mStringProcessing;
  std::string mQorv;
  com::Variant mServer;
  com::Ptr<qv::ICDBData> mCDBData;
  com::Variant mMatrix;
  std::string mAutoFillValue;
  int32_t mAutoFillColumn = -1;
};

}  // namespace qorvgrid
