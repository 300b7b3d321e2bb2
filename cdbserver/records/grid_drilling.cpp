// Moving through the related tables of IQorvGrid: down from a row into one of its related tables,
// up to the parent table's batch that holds the parent row, and the names of the related tables.
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "com/error.h"
#include "records/IQorvGrid.h"
#include "records/control_calls.h"
#include "records/member_frame.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

using com::Variant;

namespace {

int16_t LevelCount(com::Ptr<qv::IRecordPath> &path) {
  int16_t levels = 0;
  path->LevelCount(levels);
  return levels;
}

// The related table of parent that number (from 1; above count the first) or, without a number,
// name (in any case) chooses; 0 when there is none.
int32_t ChooseRelatedTable(cQorv6 &server, int32_t parent, int32_t count, int32_t &table_number,
                           const std::string &table_name) {
  if (com::Trim(table_name).empty() && table_number < 1) table_number = 1;
  int32_t child = 0;
  if (table_number > 0) {
    if (table_number > count) table_number = 1;
    return ControlStatus(server, "CdbNthRelatecdb", parent, table_number - 1, Variant::ref(child)) == 0 ? child : 0;
  }
  const std::string wanted = com::UCase(table_name);
  for (int32_t n = 0; n < count; ++n) {
    if (ControlStatus(server, "CdbNthRelatecdb", parent, n, Variant::ref(child)) == 0 &&
        com::UCase(ControlText(server, "CdbGetName", child)) == wanted) {
      return child;
    }
  }
  return 0;
}

}  // namespace

com::Ptr<qv::ITableData> QorvGridMembers::DrillDown(com::Ptr<qv::IRecordPath> &path, const std::string &row_id,
                                                    int32_t &number_records, int32_t &table_number,
                                                    std::string &table_name) {
  return MemberFrame(server_, [&]() -> com::Ptr<qv::ITableData> {
    int32_t table = 0;
    server_.OpenRecordPath(path, table);
    // A row that selects nothing leaves the parent level on the row the table stands on.
    server_.SelectRow(table, row_id);
    server_.AppendTableToPath(server_.WorkPath, table);
    server_.WorkPath->SetRowID(server_.CurrentRowID(table), 0, "");

    const int32_t count = ControlStatus(server_, "CdbNumRelatecdb", table);
    int32_t child = count > 0 ? ChooseRelatedTable(server_, table, count, table_number, table_name) : 0;
    ControlStatus(server_, "CdbSelectEnd", table);
    if (child == 0) return nullptr;
    server_.AppendTableToPath(server_.WorkPath, child);
    com::Ptr<qv::IRecordPath> child_path = server_.CloneRecordPath(server_.WorkPath);

    bool more = false, inclusive = false;
    std::string no_start;
    Variant no_skip = Variant::missing(), no_list = Variant::missing();
    return GetTableData(child_path, number_records, more, inclusive, no_start, no_skip, no_list);
  });
}

com::Ptr<qv::ITableData> QorvGridMembers::DrillUp(com::Ptr<qv::IRecordPath> &path, int32_t &number_records,
                                                  std::string &, bool &more) {
  auto parent_path = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  parent_path->put_Application(path->get_Application());
  parent_path->put_Task(path->get_Task());
  parent_path->put_Domain(path->get_Domain());
  const int16_t levels = LevelCount(path);
  if (levels <= 1) {
    auto top = com::create<qv::ITableData>("QorvCDBObjects.cTableData");
    top->putref_RecordPath(path);
    return top;
  }
  std::string parent_row;
  for (int32_t i = 1; i < levels; ++i) {
    std::string table, selection;
    path->LevelInfo(i, table, selection, parent_row);
    parent_path->AddLevel(table);
    parent_path->SetRowID(parent_row, 0, "");
  }

  bool inclusive = false;
  std::string no_start;
  Variant no_skip = Variant::missing(), no_list = Variant::missing();
  com::Ptr<qv::ITableData> data =
      GetTableData(parent_path, number_records, more, inclusive, no_start, no_skip, no_list);
  try {
    if (!data->get_Item(Variant(parent_row))) {
      // The batch begins with the parent row instead.
      inclusive = true;
      data = GetTableData(parent_path, number_records, more, inclusive, parent_row, no_skip, no_list);
    }
  } catch (const com::Error &) {
    // Past the first batch the member answers what it has.
  }
  return data;
}

void QorvGridMembers::DrillUpArray(com::Ptr<qv::IRecordPath> &path, int32_t &number_records, std::string &row_id,
                                   bool &more, Variant &record_array_out, Variant &row_id_array_out) {
  if (LevelCount(path) <= 1) {
    record_array_out = Variant(com::Array(com::VarType::Variant, {{0, 0}, {0, 0}}));
    row_id_array_out = Variant(com::Array(com::VarType::Variant, {{0, 0}}));
    return;
  }
  com::Ptr<qv::ITableData> data = DrillUp(path, number_records, row_id, more);
  server_.TableDataToArrays(data, path, record_array_out, row_id_array_out);
}

void QorvGridMembers::DrillDownArray(com::Ptr<qv::IRecordPath> &path, const std::string &row_id,
                                     int32_t &number_records, Variant &record_array_out, Variant &row_id_array_out,
                                     int32_t &table_number, std::string &table_name) {
  std::string name = table_number != 0 ? std::string() : table_name;
  com::Ptr<qv::ITableData> data = DrillDown(path, row_id, number_records, table_number, name);
  // Without a related table there is nothing to convert; the arrays stay as they were.
  if (!data) com::raise(com::err::object_not_set);
  server_.TableDataToArrays(data, path, record_array_out, row_id_array_out);
}

std::string QorvGridMembers::ReturnChildCDBs(com::Ptr<qv::IRecordPath> &path) {
  return MemberFrame(server_, [&] {
    int32_t table = 0;
    server_.OpenRecordPath(path, table);
    std::string names;
    const int32_t count = ControlStatus(server_, "CdbNumRelatecdb", table);
    for (int32_t n = 0; n < count; ++n) {
      int32_t child = 0;
      ControlStatus(server_, "CdbNthRelatecdb", table, n, Variant::ref(child));
      names += "," + ControlText(server_, "CdbGetName", child);
    }
    ControlStatus(server_, "CdbSelectEnd", table);
    return names.empty() ? names : names.substr(1);
  });
}

}  // namespace cdbserver
