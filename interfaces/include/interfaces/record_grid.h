// The record grid controls: QorvRecordGrid.Grid with its default interface _Grid (I_Grid here:
// a C++ name may not begin with "_" and a capital) and its event interface __Grid (GridEvents),
// which has no members: the control raises no events; QorvRecordGrid.RecordMatrix with
// _RecordMatrix (I_RecordMatrix).
#pragma once

#include <cstdint>
#include <string>

#include "com/member_table.h"

namespace qv {

inline constexpr const char *record_grid_progid = "QorvRecordGrid.Grid";
inline constexpr const char *record_grid_clsid = "{055D0AD5-AC14-48B5-8112-D7305A6BE2BF}";

// Colours are OLE colours (red in the low byte; the top bit marks a system colour).
class I_Grid : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{5C3D41B5-B39B-4E22-9E03-A300A77C28E1}")
  // Loads a table by its record path text or object, optionally moving to a row; errors are
  // shown, never raised.
  virtual void SetGrid(const com::Variant &Path, const com::Variant &RecordPath, const com::Variant &StartingRowID,
                       const com::Variant &ForceRefresh) = 0;
  // The installation directory; the let needs the server connection (91 before it).
  virtual std::string get_Qorv() = 0;
  virtual void put_Qorv(std::string &directory) = 0;
  virtual int32_t get_DirtyRowBackColor() = 0;
  virtual void put_DirtyRowBackColor(int32_t colour) = 0;
  virtual int32_t get_ErrorBackColor() = 0;
  virtual void put_ErrorBackColor(int32_t colour) = 0;
  virtual int32_t get_ErrorForeColor() = 0;
  virtual void put_ErrorForeColor(int32_t colour) = 0;
  virtual int32_t get_DirtyRowForeColor() = 0;
  virtual void put_DirtyRowForeColor(int32_t colour) = 0;
  // Edits wait for Save.
  virtual bool IsDirty() = 0;
  // Writes the edits back.
  virtual int32_t Save() = 0;
  virtual bool get_ReadOnly() = 0;
  virtual void put_ReadOnly(bool &read_only) = 0;
  virtual void SetFieldToReadOnly(const com::Variant &FieldName, const com::Variant &ColumnIndex) = 0;
  virtual void SetFieldToReadWrite(const com::Variant &FieldName, const com::Variant &ColumnIndex) = 0;
  virtual bool get_DisableToolbar() = 0;
  virtual void put_DisableToolbar(bool &disable) = 0;
  // Removes the selection; the cells keep their texts.
  virtual void ClearSelected() = 0;
  virtual void SetAutoFillField(const com::Variant &FieldName, const com::Variant &ColumnIndex,
                                const com::Variant &AutoFillValue, const com::Variant &SetToReadOnly) = 0;
};

inline constexpr const char *record_matrix_progid = "QorvRecordGrid.RecordMatrix";
inline constexpr const char *record_matrix_clsid = "{997E8131-0BE6-44D9-9340-1F202665EDBC}";

// The record matrix control QorvRecordGrid.RecordMatrix, default interface _RecordMatrix: a
// matrix of texts, fields by rows (lower bounds 0), laid out by the fields of one table.
class I_RecordMatrix : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{DD66BE4F-F691-42BB-8A5C-1BA7600C1C85}")
  // Shows the matrix under the columns of the path's table; a matrix (0 To 0, 0 To 0) has no
  // rows. Failures raise with their number and source and the description "Error Setting Matrix".
  virtual void SetMatrix(const std::string &Path, com::Variant &MatrixArray) = 0;
  // The installation directory; the server keeps the one it had when it was made.
  virtual std::string get_Qorv() = 0;
  virtual void put_Qorv(std::string &directory) = 0;
  // The cell texts, with one empty row more than the rows shown.
  virtual com::Variant GetMatrix() = 0;
  virtual void SetFieldToReadOnly(const com::Variant &FieldName, const com::Variant &ColumnIndex) = 0;
  virtual void SetFieldToReadWrite(const com::Variant &FieldName, const com::Variant &ColumnIndex) = 0;
  // What the auto-fill puts into a blank cell of its column.
  virtual std::string get_AutoFillValue() = 0;
  virtual void put_AutoFillValue(const std::string &value) = 0;
  virtual void SetAutoFillField(const com::Variant &FieldName, const com::Variant &ColumnIndex) = 0;
};

class GridEvents : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{47749587-4A3B-4533-88D3-C67EE10C75C8}")
};

}  // namespace qv
