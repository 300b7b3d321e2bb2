// The members of IQorvTree on the server object, over its one state (cQorv6): what the
// configuration tree reads and writes of an application.
#pragma once

#include <string>

#include "com/facet.h"
#include "interfaces/qorv_tree.h"

namespace cdbserver {

class cQorv6;

// Apart from the batch size this object keeps no state of its own: opened tables and working paths
// belong to the server, which its other interfaces use as well.
class QorvTreeMembers final : public com::Facet<qv::IQorvTree> {
 public:
  explicit QorvTreeMembers(cQorv6 &server);

  // load_all overrides NumAddedRecords for the one call and leaves the stored size alone.
  com::Variant ReturnRecords(const com::Ptr<qv::IRecordPath> &path, const std::string &display_field_numbers,
                             const std::string &needed_fields, com::Variant &child_cdbs, bool &more_records,
                             std::string &next_row_index, const std::string &starting_record_id,
                             std::string &text_delimiter, bool &load_all) override;
  int32_t get_NumAddedRecords() override;
  void put_NumAddedRecords(int32_t value) override;
  void OpenQvapp(std::string &application) override;
  // Not a plain getter: each read calls OpenCurrentSession, whose errors reach the caller.
  int32_t get_GetSession() override;
  com::Ptr<qv::IFields> ReturnFields(const com::Ptr<qv::IRecordPath> &path) override;
  int32_t GetACPointer(const com::Variant &ac, const com::Variant &ac_number, bool &force_refresh) override;
  int32_t OpenForWrite(const com::Ptr<qv::IRecordPath> &path) override;
  int32_t WriteRecord(const com::Variant &fields_array, int32_t tag_edit, bool reset_tag_edit,
                      int32_t &cfgcdbp) override;
  // Row r of the answer stands at second index r, with its fields at first index 1, its record
  // number at 2 and its sequence value as text at 3. more_records comes back false when reading
  // forward met the end.
  com::Variant ReturnFullRecords(const com::Ptr<qv::IRecordPath> &path, int32_t &number_records, bool &more_records,
                                 const com::Variant &inclusive, const std::string &starting_record_id,
                                 bool &tag_attributes, bool &restrict_backward_fill) override;
  std::string GetTagAttributes(const std::string &tag_name, bool &exists) override;
  int32_t DeleteRecord(const com::Ptr<qv::IRecordPath> &path, const com::Variant &row_numbers) override;
  com::Variant DeepCopy(com::Ptr<qv::IRecordPath> &source_path, com::Ptr<qv::IRecordPath> &dest_path,
                        std::string &temp_table_name) override;
  com::Ptr<com::IDispatch> ReturnMapFields(const std::string &qvapp, const std::string &table_cdb_path) override;
  com::Variant ReturnTables(const com::Ptr<qv::IRecordPath> &source_path) override;
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) override;
  // Needs write access to the application's directory, since every call renews the dBASE copy
  // there.
  com::Variant ReturnGraphicsFiles(const com::Ptr<qv::IRecordPath> &path) override;
  std::string FilePath(const com::Ptr<qv::IRecordPath> &path) override;
  std::string get_Qorv() override;
  void put_Qorv(const std::string &qorv_path) override;
  void DeleteTable(const com::Ptr<qv::IRecordPath> &path) override;

 private:
  // Neither owned nor counted: the server must outlive this object.
  cQorv6 &server_;
  // The setter stores positive values only, so 0 marks a size not yet chosen.
  int32_t batch_size_ = 0;  // NumAddedRecords: 100 once read while below 1
};

}  // namespace cdbserver
