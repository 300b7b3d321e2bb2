// IAppObjWrite, the interface of the database server QorvCDBServer.cQorv6 through which the
// template library writes the configuration records and text files that application objects
// generate, and through which the tree announces the files it changed. Members in interface
// order; each member's dispatch id is its number (a property's get number serves its let too).
// Every path is a record path object.
//
// A field-value array (FieldsVals, Fieldvals) and an attribute array (Attributes) hold pairs
// from index 1 of the second dimension: (1, k) a field's name, (2, k) its value or the attribute
// text of the tag the field names.
#pragma once

#include <string>

#include "com/member_table.h"
#include "interfaces/fields.h"
#include "interfaces/record_path.h"

namespace qv {

class IAppObjWrite : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{D35D6EAF-B8AE-4644-A98F-E6312468D2EC}")
  // 1: inserts a new row with the values (fields without a pair written empty), creating or
  // changing the tags its tag fields name (tag_write: QV6TagExistOptions; the attribute rules);
  // the new row's generated identifier, which ends "}A".
  virtual std::string WriteRecord(com::Ptr<IRecordPath> &path, com::Variant &fields_vals, com::Variant &attributes,
                                  int32_t &tag_write, int32_t &attribute_mod_rules) = 0;
  // 2: the identifier of the first row whose listed fields (duplicate_fields, names joined by
  // ",") hold exactly the values given; "" for none.
  virtual std::string FindRecord(com::Ptr<IRecordPath> &path, com::Variant &fieldvals,
                                 com::Variant &duplicate_fields) = 0;
  // 3: gives the row new values, moving it under the parent row the path names when that is
  // another; its identifier.
  virtual std::string UpdateRecord(com::Ptr<IRecordPath> &path, std::string &row_id, com::Variant &fields_vals,
                                   com::Variant &attributes, int32_t &tag_write, int32_t &attribute_mod_rules) = 0;
  // 4: up to number_records rows from the path's row: the values of the fields that the related
  // tables select on (needed_fields receives their names) and the rows' identifiers.
  virtual void ReturnRecords(com::Ptr<IRecordPath> &path, std::string &needed_fields, com::Variant &field_array_out,
                             com::Variant &row_id_array_out, std::string &starting_record_id,
                             int32_t &number_records) = 0;
  // 5: the table-change hub's event object for a category.
  virtual com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) = 0;
  // 6: deletes a generated row without related rows: False when it was deleted, True when it was
  // left in place.
  virtual bool DeleteRecord(com::Ptr<IRecordPath> &path, std::string &row_id) = 0;
  // 7: whether the row exists; fields then receives its field descriptions with its values.
  virtual com::Variant RecordExists(com::Ptr<IRecordPath> &path, std::string &row_id,
                                    com::Ptr<IFields> &fields) = 0;
  // 8: the file on disk that a file path names; "" for none.
  virtual com::Variant FilePath(com::Ptr<IRecordPath> &path) = 0;
  // 9 and 10: announce a file written or removed.
  virtual void UpdatedFile(com::Ptr<IRecordPath> &path) = 0;
  virtual void DeletedFile(com::Ptr<IRecordPath> &path) = 0;
  // 11 (get and let): the installation directory.
  virtual std::string get_Qorv() = 0;
  virtual void put_Qorv(const std::string &qorv_path) = 0;
  // 13: the field descriptions of the table with the values of the row (the path's row when
  // row_id is empty, which then receives it); Nothing when the row cannot be had.
  virtual com::Variant ReturnRecordFields(com::Ptr<IRecordPath> &path, std::string &row_id) = 0;
  // 14: moves the row, values unchanged, under the parent row the path names when that is another.
  virtual void MoveRecord(com::Ptr<IRecordPath> &path, std::string &row_id, com::Variant &fields_vals) = 0;
};

namespace detail {
// Whether the typed proxy of the interface is there (see cdb_data.h).
bool app_obj_write_proxies();
inline const bool app_obj_write_proxies_loaded = app_obj_write_proxies();
}  // namespace detail

}  // namespace qv
