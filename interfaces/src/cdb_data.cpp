/*
 * Binds the ICDBData interface to COM automation: a table pairs member names with dispatch ids,
 * and a proxy class implements the same interface for C++ callers. A call on the proxy enters an
 * override, which names the matching interface member as a template argument to forward and hands
 * over the parameters in their declared order. The overrides hold no state and interpret nothing,
 * so a result or error text reaches the caller just as forward delivers it. QV_COM_PROXY finally
 * ties the proxy class to the interface.
 */
#include "interfaces/cdb_data.h"

#include "com/typed_proxy.h"

namespace qv {

// The numbers are dispatch ids, which automation clients may store, so renumbering an entry would
// break them while this code still compiles. Reading and writing Qorv share id 11, since COM tells
// the two apart by the kind of invoke, and 12 is unused. The com::required counts fit the leading
// parameters: TableInfo has five and a count of 2, which covers path and fields_out and leaves the
// last three Variants.
QV_COM_TABLE(ICDBData,
             QV_COM_METHOD(ICDBData, ReturnFields, 1),
             QV_COM_METHOD(ICDBData, ReturnRowPosition, 2, com::required(1)),
             QV_COM_METHOD(ICDBData, RegisterForEvents, 3),
             QV_COM_METHOD(ICDBData, DeleteRecord, 4),
             QV_COM_METHOD(ICDBData, DeleteRecords, 5),
             QV_COM_METHOD(ICDBData, TableInfo, 6, com::required(2)),
             QV_COM_METHOD(ICDBData, TagExists, 7),
             QV_COM_METHOD(ICDBData, CreateTag, 8),
             QV_COM_METHOD(ICDBData, GetTagAttributes, 9),
             QV_COM_METHOD(ICDBData, Find, 10),
             QV_COM_GET(ICDBData, Qorv, 11),
             QV_COM_LET(ICDBData, Qorv, 11),
             QV_COM_METHOD(ICDBData, ReturnRecordsArray, 13, com::required(2)),
             QV_COM_METHOD(ICDBData, AddRecord, 14, com::required(2)),
             QV_COM_METHOD(ICDBData, UpdateRecord, 15, com::required(3)),
             QV_COM_METHOD(ICDBData, ReturnRecordsAsArrays, 16, com::required(2)),
             QV_COM_METHOD(ICDBData, CopyRecord, 17, com::required(3)),
             QV_COM_METHOD(ICDBData, ReturnMatchingTagsAsArray, 18, com::required(2)),
             QV_COM_METHOD(ICDBData, ReturnTasks, 19),
             QV_COM_METHOD(ICDBData, ReturnTables, 20),
             QV_COM_METHOD(ICDBData, TableDescription, 21),
             QV_COM_METHOD(ICDBData, ReturnSelectionFields, 22),
             QV_COM_METHOD(ICDBData, TaskName, 23),
             QV_COM_METHOD(ICDBData, FieldHelp, 24),
             QV_COM_METHOD(ICDBData, TableHelp, 25),
             QV_COM_METHOD(ICDBData, RenameTag, 26),
             QV_COM_METHOD(ICDBData, FormatUpdateEArray, 27, com::required(3)))

namespace {

// Calls by name on the proxy reach the interface's own members.
class CDBDataProxy final : public com::InterfaceBoundProxy<ICDBData> {
 public:
  using InterfaceBoundProxy::InterfaceBoundProxy;
  com::Ptr<IFields> ReturnFields(com::Ptr<IRecordPath> &path) override {
    return forward<&ICDBData::ReturnFields>(path);
  }
  // The table counts one required argument, path, but a C++ call still has to bind a Variant to
  // row_id, so a left-out value must be expressed inside that Variant.
  int32_t ReturnRowPosition(com::Ptr<IRecordPath> &path, com::Variant &row_id) override {
    return forward<&ICDBData::ReturnRowPosition>(path, row_id);
  }
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) override {
    return forward<&ICDBData::RegisterForEvents>(event_category);
  }
  int32_t DeleteRecord(com::Ptr<IRecordPath> &path, std::string &row_id) override {
    return forward<&ICDBData::DeleteRecord>(path, row_id);
  }
  // Takes the row ids in one Variant where DeleteRecord takes a single string. The Variant is
  // handed on unopened, so its shape is not checked here.
  int32_t DeleteRecords(com::Ptr<IRecordPath> &path, com::Variant &row_id_array) override {
    return forward<&ICDBData::DeleteRecords>(path, row_id_array);
  }
  void TableInfo(com::Ptr<IRecordPath> &path, com::Ptr<IFields> &fields_out, com::Variant &table_count_out,
                 com::Variant &table_title_out, com::Variant &child_table_array_out) override {
    forward<&ICDBData::TableInfo>(path, fields_out, table_count_out, table_title_out, child_table_array_out);
  }
  bool TagExists(std::string &tag_name) override { return forward<&ICDBData::TagExists>(tag_name); }
  bool CreateTag(std::string &tag_name, std::string &tag_attributes, bool &edit_tag,
                 std::string &error_message) override {
    return forward<&ICDBData::CreateTag>(tag_name, tag_attributes, edit_tag, error_message);
  }
  std::string GetTagAttributes(std::string &tag_name, bool &exists) override {
    return forward<&ICDBData::GetTagAttributes>(tag_name, exists);
  }
  // The last three parameters share one type, so swapping field_name and field_value in the
  // forward call would compile and search for the wrong thing.
  std::string Find(com::Ptr<IRecordPath> &path, std::string &field_name, std::string &field_value,
                   std::string &starting_row_id) override {
    return forward<&ICDBData::Find>(path, field_name, field_value, starting_row_id);
  }
  std::string get_Qorv() override { return forward<&ICDBData::get_Qorv>(); }
  void put_Qorv(const std::string &qorv_path) override { forward<&ICDBData::put_Qorv>(qorv_path); }
  // Of the eight parameters, path and number_records fall within the required count of 2, leaving
  // six. The two bools stand side by side, so their order needs care when this call is edited.
  com::Variant ReturnRecordsArray(com::Ptr<IRecordPath> &path, int32_t &number_records, com::Variant &starting_row_id,
                                  com::Variant &starting_row_position, com::Variant &row_id_array_out,
                                  bool &restrict_back_fill, bool &exclude_first,
                                  com::Variant &first_rec_pos_out) override {
    return forward<&ICDBData::ReturnRecordsArray>(path, number_records, starting_row_id, starting_row_position,
                                                  row_id_array_out, restrict_back_fill, exclude_first,
                                                  first_rec_pos_out);
  }
  void AddRecord(com::Ptr<IRecordPath> &path, const com::Variant &field_value_array,
                 const com::Variant &insert_after_row_id, std::string &error_message) override {
    forward<&ICDBData::AddRecord>(path, field_value_array, insert_after_row_id, error_message);
  }
  void UpdateRecord(com::Ptr<IRecordPath> &path, const std::string &row_id, const com::Variant &field_value_array,
                    std::string &error_message) override {
    forward<&ICDBData::UpdateRecord>(path, row_id, field_value_array, error_message);
  }
  // Has the same parameter and return types as ReturnRecordsArray. The member pointer alone
  // separates the two calls, and the compiler would accept the wrong one.
  com::Variant ReturnRecordsAsArrays(com::Ptr<IRecordPath> &path, int32_t &number_records,
                                     com::Variant &starting_row_id, com::Variant &starting_row_position,
                                     com::Variant &row_id_array_out, bool &restrict_back_fill, bool &exclude_first,
                                     com::Variant &first_rec_pos_out) override {
    return forward<&ICDBData::ReturnRecordsAsArrays>(path, number_records, starting_row_id, starting_row_position,
                                                     row_id_array_out, restrict_back_fill, exclude_first,
                                                     first_rec_pos_out);
  }
  // Source comes before destination, and both are IRecordPath pointers, so reversing them would
  // compile and copy in the other direction.
  void CopyRecord(com::Ptr<IRecordPath> &source_path, com::Ptr<IRecordPath> &dest_path, const std::string &after_row_id,
                  std::string &error_message) override {
    forward<&ICDBData::CopyRecord>(source_path, dest_path, after_row_id, error_message);
  }
  com::Variant ReturnMatchingTagsAsArray(std::string &qvapp, std::string &tag_name, com::Variant &matching_domain,
                                         com::Variant &matching_type_list, int32_t &maximum) override {
    return forward<&ICDBData::ReturnMatchingTagsAsArray>(qvapp, tag_name, matching_domain, matching_type_list, maximum);
  }
  // This override and the next three, up to ReturnSelectionFields, have identical signatures.
  // After copying one of them, check the name inside forward, because a stale one still compiles
  // and calls a different member.
  com::Variant ReturnTasks(com::Ptr<IRecordPath> &source_path) override {
    return forward<&ICDBData::ReturnTasks>(source_path);
  }
  com::Variant ReturnTables(com::Ptr<IRecordPath> &source_path) override {
    return forward<&ICDBData::ReturnTables>(source_path);
  }
  com::Variant TableDescription(com::Ptr<IRecordPath> &source_path) override {
    return forward<&ICDBData::TableDescription>(source_path);
  }
  com::Variant ReturnSelectionFields(com::Ptr<IRecordPath> &source_path) override {
    return forward<&ICDBData::ReturnSelectionFields>(source_path);
  }
  std::string TaskName(com::Ptr<IRecordPath> &path) override { return forward<&ICDBData::TaskName>(path); }
  std::string FieldHelp(com::Ptr<IRecordPath> &table_path, std::string &field) override {
    return forward<&ICDBData::FieldHelp>(table_path, field);
  }
  std::string TableHelp(com::Ptr<IRecordPath> &table_path) override {
    return forward<&ICDBData::TableHelp>(table_path);
  }
  bool RenameTag(std::string &qvapp, std::string &source_tag_name, std::string &dest_tag_name) override {
    return forward<&ICDBData::RenameTag>(qvapp, source_tag_name, dest_tag_name);
  }
  com::Variant FormatUpdateEArray(com::Ptr<IRecordPath> &path, const std::string &row_id, int32_t &dimension_set_out,
                                  com::Variant &event_array) override {
    return forward<&ICDBData::FormatUpdateEArray>(path, row_id, dimension_set_out, event_array);
  }
};

}  // namespace

// The proxy class lives in the unnamed namespace and cannot be named from another source file, so
// it has to be tied to its interface here, below its definition.
QV_COM_PROXY(ICDBData, CDBDataProxy)

bool detail::cdb_data_proxies() { return true; }

}  // namespace qv
