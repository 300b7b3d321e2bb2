/*
 * Publishes IQorvForm through dispatch ids and supplies the proxy that carries its calls. The
 * table names the members and how many arguments some of them require; the proxy overrides the
 * same members and hands each call to forward with the matching member pointer. A member added to
 * the interface therefore needs a table entry and an override, and the two must agree on argument
 * order.
 */
#include "interfaces/qorv_form.h"

#include "com/typed_proxy.h"

namespace qv {

// com::required(n) counts the leading arguments a caller must give. UpdateRObject has four and
// requires 2, so insert_after_position and error_message may be left out; a new parameter placed
// among the first two would shift that boundary. The two Qorv entries share id 16, one for reading
// and one for assigning.
QV_COM_TABLE(IQorvForm,
             QV_COM_METHOD(IQorvForm, ReturnFields, 1),
             QV_COM_METHOD(IQorvForm, UpdateRObject, 2, com::required(2)),
             QV_COM_METHOD(IQorvForm, RegisterForEvents, 3),
             QV_COM_METHOD(IQorvForm, DeleteRecord, 4),
             QV_COM_METHOD(IQorvForm, ReturnRecord, 5, com::required(1)),
             QV_COM_METHOD(IQorvForm, TableCount, 6),
             QV_COM_METHOD(IQorvForm, FirstRecord, 7),
             QV_COM_METHOD(IQorvForm, LastRecord, 8),
             QV_COM_METHOD(IQorvForm, TagExists, 9),
             QV_COM_METHOD(IQorvForm, CreateTag, 10),
             QV_COM_METHOD(IQorvForm, GetTagAttributes, 11),
             QV_COM_METHOD(IQorvForm, ReturnRecordAsArray, 12, com::required(3)),
             QV_COM_METHOD(IQorvForm, FirstRecordAsArray, 13),
             QV_COM_METHOD(IQorvForm, LastRecordAsArray, 14),
             QV_COM_METHOD(IQorvForm, Find, 15, com::required(3)),
             QV_COM_GET(IQorvForm, Qorv, 16),
             QV_COM_LET(IQorvForm, Qorv, 16))

namespace {

// Calls by name on the proxy reach the interface's own members.
class QorvFormProxy final : public com::InterfaceBoundProxy<IQorvForm> {
 public:
  using InterfaceBoundProxy::InterfaceBoundProxy;
  // Both parameters are non-const references, so a caller needs real variables; a temporary path
  // or a literal title will not compile.
  com::Ptr<IFields> ReturnFields(com::Ptr<IRecordPath> &path, std::string &title) override {
    return forward<&IQorvForm::ReturnFields>(path, title);
  }
  // The position comes before the error text here, while the grid's UpdateRObject has no position
  // and takes the error text third.
  void UpdateRObject(com::Ptr<IRecordPath> &path, com::Ptr<IRecord> &record_object, int32_t &insert_after_position,
                     std::string &error_message) override {
    forward<&IQorvForm::UpdateRObject>(path, record_object, insert_after_position, error_message);
  }
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &event_category) override {
    return forward<&IQorvForm::RegisterForEvents>(event_category);
  }
  int32_t DeleteRecord(com::Ptr<IRecordPath> &path, std::string &row_id) override {
    return forward<&IQorvForm::DeleteRecord>(path, row_id);
  }
  // Only path is required. row_id is const and cannot be changed through this call, unlike the two
  // Variants after it.
  com::Ptr<IRecord> ReturnRecord(com::Ptr<IRecordPath> &path, const std::string &row_id, com::Variant &row_position,
                                 com::Variant &position_output) override {
    return forward<&IQorvForm::ReturnRecord>(path, row_id, row_position, position_output);
  }
  int32_t TableCount(com::Ptr<IRecordPath> &path) override { return forward<&IQorvForm::TableCount>(path); }
  com::Ptr<IRecord> FirstRecord(com::Ptr<IRecordPath> &path) override { return forward<&IQorvForm::FirstRecord>(path); }
  com::Ptr<IRecord> LastRecord(com::Ptr<IRecordPath> &path) override { return forward<&IQorvForm::LastRecord>(path); }
  bool TagExists(std::string &tag_name) override { return forward<&IQorvForm::TagExists>(tag_name); }
  bool CreateTag(std::string &tag_name, std::string &tag_attributes, std::string &err_message,
                 bool &edit_tag) override {
    return forward<&IQorvForm::CreateTag>(tag_name, tag_attributes, err_message, edit_tag);
  }
  // The flag travels beside the returned string, so empty attributes need not mean that the tag is
  // absent.
  std::string GetTagAttributes(const std::string &tag_name, bool &exists) override {
    return forward<&IQorvForm::GetTagAttributes>(tag_name, exists);
  }
  // The two outputs stand before row_id, which lets the three required arguments be path,
  // fields_array_out and row_id_out, with the row selection optional after them.
  void ReturnRecordAsArray(com::Ptr<IRecordPath> &path, com::Variant &fields_array_out, std::string &row_id_out,
                           const std::string &row_id, com::Variant &row_position,
                           com::Variant &position_output) override {
    forward<&IQorvForm::ReturnRecordAsArray>(path, fields_array_out, row_id_out, row_id, row_position, position_output);
  }
  void FirstRecordAsArray(com::Ptr<IRecordPath> &path, com::Variant &fields_array_out,
                          std::string &row_id_out) override {
    forward<&IQorvForm::FirstRecordAsArray>(path, fields_array_out, row_id_out);
  }
  void LastRecordAsArray(com::Ptr<IRecordPath> &path, com::Variant &fields_array_out,
                         std::string &row_id_out) override {
    forward<&IQorvForm::LastRecordAsArray>(path, fields_array_out, row_id_out);
  }
  // Three of the four arguments are required, which leaves starting_row_id as the optional one.
  // The three strings have the same type, so swapping them would go unnoticed by the compiler.
  std::string Find(com::Ptr<IRecordPath> &path, const std::string &field_name, const std::string &field_value,
                   const std::string &starting_row_id) override {
    return forward<&IQorvForm::Find>(path, field_name, field_value, starting_row_id);
  }
  std::string get_Qorv() override { return forward<&IQorvForm::get_Qorv>(); }
  void put_Qorv(const std::string &qorv_path) override { forward<&IQorvForm::put_Qorv>(qorv_path); }
};

}  // namespace

QV_COM_PROXY(IQorvForm, QorvFormProxy)

bool detail::qorv_form_proxies() { return true; }

}  // namespace qv
