/*
 * Answers the configuration tree's calls by handing them to the server object, adding little
 * beyond defaults and argument conversion. Row batches and table lists are built inside
 * MemberFrame; other members go to the server, its grid or data interface, or a helper function.
 * The value these members share is the batch size, which ReturnRecords reads through its getter.
 * Where a callee can change the path pointer it is given, a local copy goes in, so the caller's
 * pointer stays as it was.
 */
#include "records/IQorvTree.h"

#include "com/basic.h"
#include "records/control_calls.h"
#include "records/graphics_files.h"
#include "records/member_frame.h"
#include "records/session_access.h"
#include "records/table_lists.h"
#include "records/tree_batches.h"

namespace cdbserver {

QorvTreeMembers::QorvTreeMembers(cQorv6 &server) : Facet(*server.unknown()), server_(server) {}

// ---- Session access and field descriptions: their own handlers, which pass errors on as they
// came, without the error procedure.

void QorvTreeMembers::OpenQvapp(std::string &application) {
  // hold counts a reference to the server until the call returns; server_ is a plain reference and
  // would not keep it alive.
  const com::Ptr<cQorv6> hold(&server_);
  server_.OpenQvapp(application);
}

int32_t QorvTreeMembers::get_GetSession() {
  const com::Ptr<cQorv6> hold(&server_);
  return OpenCurrentSession(server_);
}

int32_t QorvTreeMembers::GetACPointer(const com::Variant &ac, const com::Variant &ac_number, bool &force_refresh) {
  const com::Ptr<cQorv6> hold(&server_);
  return MakeACCurrent(server_, ac, ac_number, force_refresh);
}

com::Ptr<qv::IFields> QorvTreeMembers::ReturnFields(const com::Ptr<qv::IRecordPath> &path) {
  const com::Ptr<cQorv6> hold(&server_);
  return DescribeFields(server_, path);
}

// ---- Reading the rows and tables of an application

com::Variant QorvTreeMembers::ReturnRecords(const com::Ptr<qv::IRecordPath> &path,
                                            const std::string &display_field_numbers,
                                            const std::string &needed_fields, com::Variant &child_cdbs,
                                            bool &more_records, std::string &next_row_index,
                                            const std::string &starting_record_id, std::string &text_delimiter,
                                            bool &load_all) {
  return MemberFrame(server_, [&] {
    // With load_all the limit is 999999999 and the getter is not called, so the default batch size
    // is not stored either.
    const TreeBatchRequest request{display_field_numbers, needed_fields, starting_record_id, text_delimiter,
                                   load_all ? 999999999 : get_NumAddedRecords()};
    return TreeRecordBatch(server_, path, request, child_cdbs, more_records, next_row_index);
  });
}

int32_t QorvTreeMembers::get_NumAddedRecords() {
  // Reading also stores: a fresh object holds 0, answers 100 and keeps 100 from then on.
  if (batch_size_ < 1) batch_size_ = 100;
  return batch_size_;
}

void QorvTreeMembers::put_NumAddedRecords(int32_t value) {
  // Zero and negative sizes are dropped without an error: after 250, writing 0 leaves 250.
  if (value > 0) batch_size_ = value;
}

com::Variant QorvTreeMembers::ReturnTables(const com::Ptr<qv::IRecordPath> &source_path) {
  return MemberFrame(server_, [&] {
    com::Ptr<qv::IRecordPath> path = source_path;
    int32_t table = 0;
    server_.OpenRecordPath(path, table);
    int16_t levels = 0;
    path->LevelCount(levels);
    // A path without levels gets the header table list, any other the list for the table just
    // opened, built before CdbSelectEnd ends that table's selection.
    com::Variant list = levels == 0 ? NeededHeaderTableList(server_) : NeededTableList(server_, table);
    ControlStatus(server_, "CdbSelectEnd", table);
    return list;
  });
}

com::Variant QorvTreeMembers::ReturnGraphicsFiles(const com::Ptr<qv::IRecordPath> &path) {
  const com::Ptr<cQorv6> hold(&server_);
  // A domain without rows gives an array with upper bound 0, whereas Empty means a row could not
  // be read.
  return GraphicsFilesOfDomain(path);
}

// ---- What the grid's and the data interface's members answer, and the server's own: errors
// reach the caller as they came.

com::Variant QorvTreeMembers::ReturnFullRecords(const com::Ptr<qv::IRecordPath> &path, int32_t &number_records,
                                                bool &more_records, const com::Variant &inclusive,
                                                const std::string &starting_record_id, bool &tag_attributes,
                                                bool &restrict_backward_fill) {
  const com::Ptr<cQorv6> hold(&server_);
  com::Ptr<qv::IRecordPath> grid_path = path;
  bool from_start_row = inclusive.is_missing() ? false : com::CBool(inclusive);
  // An id of blanks only means no start row; any other is passed on untrimmed.
  std::string start = com::Trim(starting_record_id).empty() ? std::string() : starting_record_id;
  // When rows run out after a start row, the grid fills up backward unless restrict_backward_fill
  // is set: 10 asked and 4 read gives at most 5 more, 9 in all.
  com::Variant rows = server_.QorvGrid.ReturnRecords(grid_path, number_records, more_records, from_start_row, start,
                                                     tag_attributes, restrict_backward_fill);
  server_.ForgetAC();
  return rows;
}

std::string QorvTreeMembers::GetTagAttributes(const std::string &tag_name, bool &exists) {
  return server_.QorvGrid.GetTagAttributes(tag_name, exists);
}

com::Ptr<com::IDispatch> QorvTreeMembers::ReturnMapFields(const std::string &qvapp,
                                                         const std::string &table_cdb_path) {
  const com::Ptr<cQorv6> hold(&server_);
  // The answer is null whatever the arguments; the call's effect is the text left in the server's
  // SparePath.
  server_.SparePath->SetPathText(qvapp + "/" + table_cdb_path);
  return nullptr;
}

com::Ptr<com::IDispatch> QorvTreeMembers::RegisterForEvents(int32_t &event_category) {
  return server_.CDBData.RegisterForEvents(event_category);
}

std::string QorvTreeMembers::get_Qorv() { return server_.get_Qorv(); }
void QorvTreeMembers::put_Qorv(const std::string &qorv_path) { server_.put_Qorv(qorv_path); }

// The generated files' interface answers by the same rule.
std::string QorvTreeMembers::FilePath(const com::Ptr<qv::IRecordPath> &path) {
  com::Ptr<qv::IRecordPath> file = path;
  return server_.ReturnFilePath(file);
}

}  // namespace cdbserver
