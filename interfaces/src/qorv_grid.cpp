/*
 * Publishes IQorvGrid through dispatch ids and supplies the proxy that carries its calls. Reading
 * is offered in two shapes: some members return an object such as ITableData, while their array
 * counterparts return nothing and fill Variants passed by reference. In either shape the proxy
 * keeps no data of its own; it hands the arguments to forward in the declared order, together with
 * the member pointer that selects the target.
 */
#include "interfaces/qorv_grid.h"

#include "com/typed_proxy.h"

namespace qv {

// Position in the list is not the id. EnableDebug uses 17 for both get and let, and the next
// member, DrillUp, is 19, so 18 is skipped; GetSession has only a get and is followed directly by
// 10. Clients may hold these numbers in compiled form, so renumbering to close the gap would send
// their calls to the wrong member.
QV_COM_TABLE(IQorvGrid,
             QV_COM_METHOD(IQorvGrid, ReturnRecords, 1, com::required(3)),
             QV_COM_METHOD(IQorvGrid, ReturnRowID, 2),
             QV_COM_METHOD(IQorvGrid, RetrieveTag, 3),
             QV_COM_METHOD(IQorvGrid, WriteRecord, 4, com::required(4)),
             QV_COM_METHOD(IQorvGrid, TagExists, 5),
             QV_COM_METHOD(IQorvGrid, CreateTag, 6),
             QV_COM_METHOD(IQorvGrid, GetTagAttributes, 7),
             QV_COM_METHOD(IQorvGrid, ReturnChildCDBs, 8),
             QV_COM_GET(IQorvGrid, GetSession, 9),
             QV_COM_METHOD(IQorvGrid, ReturnFields, 10),
             QV_COM_METHOD(IQorvGrid, GetTableData, 11, com::required(3)),
             QV_COM_METHOD(IQorvGrid, WriteRObject, 12, com::required(2)),
             QV_COM_METHOD(IQorvGrid, UpdateRObject, 13, com::required(2)),
             QV_COM_METHOD(IQorvGrid, RegisterForEvents, 14),
             QV_COM_METHOD(IQorvGrid, DeleteRecord, 15, com::required(1)),
             QV_COM_METHOD(IQorvGrid, TableCount, 16),
             QV_COM_GET(IQorvGrid, EnableDebug, 17),
             QV_COM_LET(IQorvGrid, EnableDebug, 17),
             QV_COM_METHOD(IQorvGrid, DrillUp, 19),
             QV_COM_METHOD(IQorvGrid, DrillDown, 20, com::required(3)),
             QV_COM_METHOD(IQorvGrid, GetRecordsIntoArray, 21, com::required(5)),
             QV_COM_METHOD(IQorvGrid, DrillUpArray, 22),
             QV_COM_METHOD(IQorvGrid, DrillDownArray, 23, com::required(5)),
             QV_COM_METHOD(IQorvGrid, Find, 24, com::required(3)),
             QV_COM_GET(IQorvGrid, Qorv, 25),
             QV_COM_LET(IQorvGrid, Qorv, 25))

namespace {

// Calls by name on the proxy reach the interface's own members.
class QorvGridProxy final : public com::InterfaceBoundProxy<IQorvGrid> {
 public:
  using InterfaceBoundProxy::InterfaceBoundProxy;
  // Three of the seven arguments are required: path, number_records and more_records. The count is
  // a reference as well, so a caller must pass a variable, and should not assume it still holds
  // the requested number afterwards.
  com::Variant ReturnRecords(com::Ptr<IRecordPath> &path, int32_t &number_records, bool &more_records, bool &inclusive,
                             std::string &starting_record_id, bool &tag_attributes,
                             bool &restrict_backward_fill) override {
    return forward<&IQorvGrid::ReturnRecords>(path, number_records, more_records, inclusive, starting_record_id,
                                              tag_attributes, restrict_backward_fill);
  }
  // The row id is the return value; starting_record_id, offset and reverse are non-const
  // references, so plain constants cannot be passed for them.
  std::string ReturnRowID(com::Ptr<IRecordPath> &path, std::string &starting_record_id, int32_t &offset,
                          bool &reverse) override {
    return forward<&IQorvGrid::ReturnRowID>(path, starting_record_id, offset, reverse);
  }
  std::string RetrieveTag(std::string &tag_name) override { return forward<&IQorvGrid::RetrieveTag>(tag_name); }
  // Four arguments are required, so error_message must be supplied even though it is a reference
  // the target can write to; only new_record may be omitted. row_id is const, so a changed id
  // cannot come back through it.
  int32_t WriteRecord(com::Ptr<IRecordPath> &path, com::Variant &fields, const std::string &row_id,
                      std::string &error_message, bool &new_record) override {
    return forward<&IQorvGrid::WriteRecord>(path, fields, row_id, error_message, new_record);
  }
  bool TagExists(std::string &tag_name) override { return forward<&IQorvGrid::TagExists>(tag_name); }
  bool CreateTag(std::string &tag_name, std::string &tag_attributes, std::string &err_message,
                 bool &edit_tag) override {
    return forward<&IQorvGrid::CreateTag>(tag_name, tag_attributes, err_message, edit_tag);
  }
  std::string GetTagAttributes(const std::string &tag_name, bool &exists) override {
    return forward<&IQorvGrid::GetTagAttributes>(tag_name, exists);
  }
  std::string ReturnChildCDBs(com::Ptr<IRecordPath> &path) override {
    return forward<&IQorvGrid::ReturnChildCDBs>(path);
  }
  // The doubled word comes from the table: QV_COM_GET puts get_ in front of the member name
  // GetSession.
  int32_t get_GetSession() override { return forward<&IQorvGrid::get_GetSession>(); }
  com::Ptr<IFields> ReturnFields(com::Ptr<IRecordPath> &path) override {
    return forward<&IQorvGrid::ReturnFields>(path);
  }
  // The last four arguments, from inclusive on, are optional. GetRecordsIntoArray ends with the
  // same four in the same order, so a change to one list should be weighed against the other.
  com::Ptr<ITableData> GetTableData(com::Ptr<IRecordPath> &path, int32_t &number_records, bool &more_records,
                                    bool &inclusive, std::string &starting_record_id, com::Variant &skip,
                                    com::Variant &record_id_list) override {
    return forward<&IQorvGrid::GetTableData>(path, number_records, more_records, inclusive, starting_record_id, skip,
                                             record_id_list);
  }
  // With 2 required arguments out of three, error_message can be left out, in contrast to
  // WriteRecord, where it is required.
  void WriteRObject(com::Ptr<IRecordPath> &path, com::Ptr<IRecord> &record_object,
                    std::string &error_message) override {
    forward<&IQorvGrid::WriteRObject>(path, record_object, error_message);
  }
  void UpdateRObject(com::Ptr<IRecordPath> &path, com::Ptr<IRecord> &record_object,
                     std::string &error_message) override {
    forward<&IQorvGrid::UpdateRObject>(path, record_object, error_message);
  }
  // The result is typed only as IDispatch, so a caller must use it by name or id, or ask it for a
  // narrower interface.
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) override {
    return forward<&IQorvGrid::RegisterForEvents>(event_category);
  }
  // Only path is required. row_numbers is a Variant, which leaves room for a single value or an
  // array.
  int32_t DeleteRecord(com::Ptr<IRecordPath> &path, com::Variant &row_numbers) override {
    return forward<&IQorvGrid::DeleteRecord>(path, row_numbers);
  }
  int32_t TableCount(com::Ptr<IRecordPath> &path) override { return forward<&IQorvGrid::TableCount>(path); }
  bool get_EnableDebug() override { return forward<&IQorvGrid::get_EnableDebug>(); }
  void put_EnableDebug(bool rhs) override { forward<&IQorvGrid::put_EnableDebug>(rhs); }
  // number_records comes before row_id here, but after it in DrillDown, so the argument lists
  // cannot be copied from one to the other.
  com::Ptr<ITableData> DrillUp(com::Ptr<IRecordPath> &path, int32_t &number_records, std::string &row_id,
                               bool &more) override {
    return forward<&IQorvGrid::DrillUp>(path, number_records, row_id, more);
  }
  // Requires path, row_id and number_records; table_number and table_name are the optional pair
  // that can follow.
  com::Ptr<ITableData> DrillDown(com::Ptr<IRecordPath> &path, const std::string &row_id, int32_t &number_records,
                                 int32_t &table_number, std::string &table_name) override {
    return forward<&IQorvGrid::DrillDown>(path, row_id, number_records, table_number, table_name);
  }
  // Puts two output arrays after more_records, which raises the required count from the 3 of
  // GetTableData to 5. The remaining four of the nine arguments stay optional.
  void GetRecordsIntoArray(com::Ptr<IRecordPath> &path, int32_t &number_records, bool &more_records,
                           com::Variant &record_array_out, com::Variant &row_id_array_out, bool &inclusive,
                           std::string &starting_record_id, com::Variant &skip, com::Variant &record_id_list) override {
    forward<&IQorvGrid::GetRecordsIntoArray>(path, number_records, more_records, record_array_out, row_id_array_out,
                                             inclusive, starting_record_id, skip, record_id_list);
  }
  // Takes the arguments of DrillUp and adds the two output arrays at the end.
  void DrillUpArray(com::Ptr<IRecordPath> &path, int32_t &number_records, std::string &row_id, bool &more,
                    com::Variant &record_array_out, com::Variant &row_id_array_out) override {
    forward<&IQorvGrid::DrillUpArray>(path, number_records, row_id, more, record_array_out, row_id_array_out);
  }
  // The arrays go in the middle, not at the end as in DrillUpArray: required arguments must come
  // first, so they precede table_number and table_name. That gives 3 + 2 = 5 required out of
  // seven.
  void DrillDownArray(com::Ptr<IRecordPath> &path, const std::string &row_id, int32_t &number_records,
                      com::Variant &record_array_out, com::Variant &row_id_array_out, int32_t &table_number,
                      std::string &table_name) override {
    forward<&IQorvGrid::DrillDownArray>(path, row_id, number_records, record_array_out, row_id_array_out, table_number,
                                        table_name);
  }
  std::string Find(com::Ptr<IRecordPath> &path, const std::string &field_name, const std::string &field_value,
                   const std::string &starting_row_id) override {
    return forward<&IQorvGrid::Find>(path, field_name, field_value, starting_row_id);
  }
  std::string get_Qorv() override { return forward<&IQorvGrid::get_Qorv>(); }
  // Shares id 25 with get_Qorv; the kind of call, read or assignment, decides which of the two
  // runs.
  void put_Qorv(const std::string &qorv_path) override { forward<&IQorvGrid::put_Qorv>(qorv_path); }
};

}  // namespace

QV_COM_PROXY(IQorvGrid, QorvGridProxy)

bool detail::qorv_grid_proxies() { return true; }

}  // namespace qv
