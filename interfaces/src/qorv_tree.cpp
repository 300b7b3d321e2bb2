/*
 * Publishes IQorvTree through dispatch ids and supplies the proxy that carries its calls. Each
 * override passes its arguments to forward with the pointer of the member to reach, and returns
 * what comes back. Most paths are const references here, so a caller can pass a temporary and its
 * own pointer cannot be replaced, whereas the form and grid interfaces take theirs as non-const
 * references.
 */
#include "interfaces/qorv_tree.h"

#include "com/typed_proxy.h"

namespace qv {

// Ids 3 and 20 are skipped, each after a property with both get and let: NumAddedRecords is 2 and
// OpenQvapp 4, Qorv is 19 and DeleteTable 21. Keep the gaps, since a client that stored an id
// would otherwise reach another member.
QV_COM_TABLE(IQorvTree,
             QV_COM_METHOD(IQorvTree, ReturnRecords, 1),
             QV_COM_GET(IQorvTree, NumAddedRecords, 2),
             QV_COM_LET(IQorvTree, NumAddedRecords, 2),
             QV_COM_METHOD(IQorvTree, OpenQvapp, 4),
             QV_COM_GET(IQorvTree, GetSession, 5),
             QV_COM_METHOD(IQorvTree, ReturnFields, 6),
             QV_COM_METHOD(IQorvTree, GetACPointer, 7, com::required(0)),
             QV_COM_METHOD(IQorvTree, OpenForWrite, 8),
             QV_COM_METHOD(IQorvTree, WriteRecord, 9),
             QV_COM_METHOD(IQorvTree, ReturnFullRecords, 10, com::required(3)),
             QV_COM_METHOD(IQorvTree, GetTagAttributes, 11),
             QV_COM_METHOD(IQorvTree, DeleteRecord, 12, com::required(1)),
             QV_COM_METHOD(IQorvTree, DeepCopy, 13),
             QV_COM_METHOD(IQorvTree, ReturnMapFields, 14),
             QV_COM_METHOD(IQorvTree, ReturnTables, 15),
             QV_COM_METHOD(IQorvTree, RegisterForEvents, 16),
             QV_COM_METHOD(IQorvTree, ReturnGraphicsFiles, 17),
             QV_COM_METHOD(IQorvTree, FilePath, 18),
             QV_COM_GET(IQorvTree, Qorv, 19),
             QV_COM_LET(IQorvTree, Qorv, 19),
             QV_COM_METHOD(IQorvTree, DeleteTable, 21))

namespace {

// Calls by name on the proxy reach the interface's own members.
class QorvTreeProxy final : public com::InterfaceBoundProxy<IQorvTree> {
 public:
  using InterfaceBoundProxy::InterfaceBoundProxy;
  // Four of the nine arguments can be changed by the target besides the returned Variant:
  // child_cdbs, more_records, next_row_index and text_delimiter; load_all is a non-const reference
  // too, so it also needs a variable.
  com::Variant ReturnRecords(const com::Ptr<IRecordPath> &path, const std::string &display_field_numbers,
                             const std::string &needed_fields, com::Variant &child_cdbs, bool &more_records,
                             std::string &next_row_index, const std::string &starting_record_id,
                             std::string &text_delimiter, bool &load_all) override {
    return forward<&IQorvTree::ReturnRecords>(path, display_field_numbers, needed_fields, child_cdbs, more_records,
                                              next_row_index, starting_record_id, text_delimiter, load_all);
  }
  int32_t get_NumAddedRecords() override { return forward<&IQorvTree::get_NumAddedRecords>(); }
  // The value is passed by copy, so the caller's variable stays as it was.
  void put_NumAddedRecords(int32_t value) override { forward<&IQorvTree::put_NumAddedRecords>(value); }
  void OpenQvapp(std::string &application) override { forward<&IQorvTree::OpenQvapp>(application); }
  int32_t get_GetSession() override { return forward<&IQorvTree::get_GetSession>(); }
  com::Ptr<IFields> ReturnFields(const com::Ptr<IRecordPath> &path) override {
    return forward<&IQorvTree::ReturnFields>(path);
  }
  // com::required(0) makes all three arguments optional. The first two are Variants, a type that
  // can also represent an argument that was not given.
  int32_t GetACPointer(const com::Variant &ac, const com::Variant &ac_number, bool &force_refresh) override {
    return forward<&IQorvTree::GetACPointer>(ac, ac_number, force_refresh);
  }
  int32_t OpenForWrite(const com::Ptr<IRecordPath> &path) override { return forward<&IQorvTree::OpenForWrite>(path); }
  // Takes no path, unlike the grid's WriteRecord, so the place to write must be settled before
  // this call; OpenForWrite is the member that receives a path for writing.
  int32_t WriteRecord(const com::Variant &fields_array, int32_t tag_edit, bool reset_tag_edit,
                      int32_t &cfgcdbp) override {
    return forward<&IQorvTree::WriteRecord>(fields_array, tag_edit, reset_tag_edit, cfgcdbp);
  }
  // inclusive is a const Variant here but a bool reference in the grid's ReturnRecords, although
  // both lists have seven arguments and require the first three. Code moved between the two needs
  // that argument converted.
  com::Variant ReturnFullRecords(const com::Ptr<IRecordPath> &path, int32_t &number_records, bool &more_records,
                                 const com::Variant &inclusive, const std::string &starting_record_id,
                                 bool &tag_attributes, bool &restrict_backward_fill) override {
    return forward<&IQorvTree::ReturnFullRecords>(path, number_records, more_records, inclusive, starting_record_id,
                                                  tag_attributes, restrict_backward_fill);
  }
  std::string GetTagAttributes(const std::string &tag_name, bool &exists) override {
    return forward<&IQorvTree::GetTagAttributes>(tag_name, exists);
  }
  // Only path is required, and neither argument can be changed through its reference.
  int32_t DeleteRecord(const com::Ptr<IRecordPath> &path, const com::Variant &row_numbers) override {
    return forward<&IQorvTree::DeleteRecord>(path, row_numbers);
  }
  // Source comes first and destination second. Both have the same type, so exchanging them
  // compiles and reverses the copy. Unlike the other paths in this class, these are non-const
  // references and need variables.
  com::Variant DeepCopy(com::Ptr<IRecordPath> &source_path, com::Ptr<IRecordPath> &dest_path,
                        std::string &temp_table_name) override {
    return forward<&IQorvTree::DeepCopy>(source_path, dest_path, temp_table_name);
  }
  // Takes two strings rather than a path object, and returns a bare IDispatch, so its members are
  // reached by name or id.
  com::Ptr<com::IDispatch> ReturnMapFields(const std::string &qvapp, const std::string &table_cdb_path) override {
    return forward<&IQorvTree::ReturnMapFields>(qvapp, table_cdb_path);
  }
  com::Variant ReturnTables(const com::Ptr<IRecordPath> &source_path) override {
    return forward<&IQorvTree::ReturnTables>(source_path);
  }
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) override {
    return forward<&IQorvTree::RegisterForEvents>(event_category);
  }
  com::Variant ReturnGraphicsFiles(const com::Ptr<IRecordPath> &path) override {
    return forward<&IQorvTree::ReturnGraphicsFiles>(path);
  }
  std::string FilePath(const com::Ptr<IRecordPath> &path) override { return forward<&IQorvTree::FilePath>(path); }
  std::string get_Qorv() override { return forward<&IQorvTree::get_Qorv>(); }
  void put_Qorv(const std::string &qorv_path) override { forward<&IQorvTree::put_Qorv>(qorv_path); }
  // Returns nothing, so a caller gets no count or status value to test, unlike with DeleteRecord.
  void DeleteTable(const com::Ptr<IRecordPath> &path) override { forward<&IQorvTree::DeleteTable>(path); }
};

}  // namespace

QV_COM_PROXY(IQorvTree, QorvTreeProxy)

bool detail::qorv_tree_proxies() { return true; }

}  // namespace qv
