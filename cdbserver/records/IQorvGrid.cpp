/*
 * Answers the grid's tag queries, row count and small lookups, holding almost no logic of its own.
 * Tag queries and the row count run inside a member frame around the server call, while the other
 * calls go straight to the server, its tree or its data interface. A debug flag is the one value
 * kept here.
 */
#include "records/IQorvGrid.h"

#include "com/basic.h"
#include "records/member_frame.h"
#include "records/row_count.h"

namespace cdbserver {

// Binds the reference only; the tree and data members are reached through it at call time.
QorvGridMembers::QorvGridMembers(cQorv6 &server) : Facet(*server.unknown()), server_(server) {}

// ---- Tag queries

std::string QorvGridMembers::RetrieveTag(std::string &tag_name) {
  return MemberFrame(server_, [&] { return server_.RetrieveTag(tag_name); });
}
bool QorvGridMembers::TagExists(std::string &tag_name) {
  // The data interface's TagExists makes the same server call without a frame, so an error can
  // take a different way out there.
  return MemberFrame(server_, [&] { return server_.TagExists(tag_name); });
}
std::string QorvGridMembers::GetTagAttributes(const std::string &tag_name, bool &exists) {
  return MemberFrame(server_, [&] { return server_.GetTagAttributes(tag_name, exists); });
}

// ---- What the tree's and the data interface's members answer, and the server's own: errors
// reach the caller as they came.

int32_t QorvGridMembers::get_GetSession() { return server_.QorvTree.get_GetSession(); }
com::Ptr<qv::IFields> QorvGridMembers::ReturnFields(com::Ptr<qv::IRecordPath> &path) {
  return server_.QorvTree.ReturnFields(path);
}
com::Ptr<com::IDispatch> QorvGridMembers::RegisterForEvents(int32_t &event_category) {
  return server_.CDBData.RegisterForEvents(event_category);
}
std::string QorvGridMembers::Find(com::Ptr<qv::IRecordPath> &path, const std::string &field_name,
                                  const std::string &field_value, const std::string &starting_row_id) {
  // The arguments go on unchanged; only the server's answer is converted, to the string this
  // interface returns.
  return com::CStr(server_.FindMatchingRow(path, field_name, field_value, starting_row_id));
}
std::string QorvGridMembers::get_Qorv() { return server_.get_Qorv(); }
void QorvGridMembers::put_Qorv(const std::string &qorv_path) { server_.put_Qorv(qorv_path); }
bool QorvGridMembers::get_EnableDebug() { return debug_; }
void QorvGridMembers::put_EnableDebug(bool rhs) { debug_ = rhs; }

int32_t QorvGridMembers::TableCount(com::Ptr<qv::IRecordPath> &path) {
  // The form's TableCount uses the same helper but adds no frame around it.
  return MemberFrame(server_, [&] { return TableRowCount(server_, path); });
}

}  // namespace cdbserver
