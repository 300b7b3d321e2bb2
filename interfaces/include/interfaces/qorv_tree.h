// IQorvTree, the interface of the database server QorvCDBServer.cQorv6 through which the
// configuration tree reads and writes an application: its session and ACs, table lists, row
// batches with display texts and row keys, field descriptions, graphics lists, row writes and
// deletions, and the deep copy of a record. Members in interface order; each member's dispatch
// id is its number (a property's get number serves its let too). Every path is a record path
// object.
#pragma once

#include <string>

#include "com/member_table.h"
#include "interfaces/fields.h"
#include "interfaces/record_path.h"

namespace qv {

class IQorvTree : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{19910F33-3C08-11D3-B3C8-00600888A5C6}")
  // 1: the next batch of rows with their display texts and row keys.
  virtual com::Variant ReturnRecords(const com::Ptr<IRecordPath> &path, const std::string &display_field_numbers,
                                     const std::string &needed_fields, com::Variant &child_cdbs, bool &more_records,
                                     std::string &next_row_index, const std::string &starting_record_id,
                                     std::string &text_delimiter, bool &load_all) = 0;
  // 2 (get and let): the batch size of ReturnRecords.
  virtual int32_t get_NumAddedRecords() = 0;
  virtual void put_NumAddedRecords(int32_t value) = 0;
  // 4: opens the session of an application directory, unless it is open already.
  virtual void OpenQvapp(std::string &application) = 0;
  // 5: the handle of the session, opened for the current application (else QVAPP's) first.
  virtual int32_t get_GetSession() = 0;
  // 6: the field descriptions of the table at the end of the path.
  virtual com::Ptr<IFields> ReturnFields(const com::Ptr<IRecordPath> &path) = 0;
  // 7: the handle of the AC of that number, or of that name, made current.
  virtual int32_t GetACPointer(const com::Variant &ac, const com::Variant &ac_number, bool &force_refresh) = 0;
  virtual int32_t OpenForWrite(const com::Ptr<IRecordPath> &path) = 0;
  virtual int32_t WriteRecord(const com::Variant &fields_array, int32_t tag_edit, bool reset_tag_edit,
                              int32_t &cfgcdbp) = 0;
  virtual com::Variant ReturnFullRecords(const com::Ptr<IRecordPath> &path, int32_t &number_records, bool &more_records,
                                         const com::Variant &inclusive, const std::string &starting_record_id,
                                         bool &tag_attributes, bool &restrict_backward_fill) = 0;
  virtual std::string GetTagAttributes(const std::string &tag_name, bool &exists) = 0;
  virtual int32_t DeleteRecord(const com::Ptr<IRecordPath> &path, const com::Variant &row_numbers) = 0;
  virtual com::Variant DeepCopy(com::Ptr<IRecordPath> &source_path, com::Ptr<IRecordPath> &dest_path,
                                std::string &temp_table_name) = 0;
  virtual com::Ptr<com::IDispatch> ReturnMapFields(const std::string &qvapp, const std::string &table_cdb_path) = 0;
  virtual com::Variant ReturnTables(const com::Ptr<IRecordPath> &source_path) = 0;
  virtual com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) = 0;
  virtual com::Variant ReturnGraphicsFiles(const com::Ptr<IRecordPath> &path) = 0;
  virtual std::string FilePath(const com::Ptr<IRecordPath> &path) = 0;
  // 19 (get and let): the installation directory.
  virtual std::string get_Qorv() = 0;
  virtual void put_Qorv(const std::string &qorv_path) = 0;
  virtual void DeleteTable(const com::Ptr<IRecordPath> &path) = 0;
};

namespace detail {
// Keeps the library of the interface's typed proxy linked (see cdb_data.h).
bool qorv_tree_proxies();
inline const bool qorv_tree_proxies_loaded = qorv_tree_proxies();
}  // namespace detail

}  // namespace qv
