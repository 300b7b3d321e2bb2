// Records and table data of the views: QorvCDBObjects.cRecord (one row: its identifier text and
// its field items in table order) and QorvCDBObjects.cTableData (a record path, the field
// descriptions and the records). Both travel between processes by value, with their whole
// state; a record's item collection belongs to its record.
#pragma once

#include <string>

#include "com/enumerator.h"
#include "com/member_table.h"
#include "interfaces/fields.h"
#include "interfaces/record_path.h"

namespace qv {

class IRecordField : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{894C9BF9-5399-41E4-A43E-9A8FF197F932}")
  // The default member.
  virtual std::string get_Name() = 0;
  virtual std::string get_Value() = 0;
  virtual void put_Value(const std::string &value) = 0;
  // The tag attributes the item carries, or Nothing.
  virtual com::Ptr<ITagAttributes> get_TagAttributes() = 0;
};

class IRecordFields : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{56A77690-139B-4637-A47F-9A3E0746FAE0}")
  // Adds an item at the end; the number is not used.
  virtual com::Ptr<IRecordField> Add(const std::string &name, const std::string &value, const com::Variant &number,
                                     const com::Variant &tag_attributes) = 0;
  // The default member: by 1-based position (9 outside) or by name in any case, the first item
  // of that name, Nothing for none.
  virtual com::Ptr<IRecordField> get_Item(const com::Variant &index) = 0;
  virtual int32_t get_Count() = 0;
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
};

class IRecord : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{41C87339-3747-46E7-90EB-11CE0CF2394D}")
  virtual com::Ptr<IRecordFields> get_Fields() = 0;
  virtual std::string get_RowID() = 0;
  virtual void put_RowID(const std::string &row) = 0;
};

class ITableData : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{F767D107-9AD5-4621-A18F-4AC11335DDE6}")
  virtual com::Ptr<IRecordPath> get_RecordPath() = 0;
  virtual void putref_RecordPath(com::Ptr<IRecordPath> path) = 0;
  virtual com::Ptr<IFields> get_Fields() = 0;
  virtual void putref_Fields(com::Ptr<IFields> fields) = 0;
  // Adds a record from its identifier text and a row: a row as RetrieveFields answers it (0 To 3,
  // 0 To n; column k a field's name, its value and the attribute text of the tag it names, kept
  // as the item's tag attributes when not blank), or a row of values (elements 1 to the upper
  // bound), each item named by the field description of its position.
  virtual com::Ptr<IRecord> AddRecord(const std::string &row_id, const com::Variant &values) = 0;
  virtual int32_t get_Count() = 0;
  // The default member: a record by 1-based position (9 outside) or by its identifier text in
  // any case, the first record with it, Nothing for none.
  virtual com::Ptr<IRecord> get_Item(const com::Variant &index) = 0;
  virtual com::Ptr<com::IEnumVariant> get_NewEnum() = 0;
};

}  // namespace qv
