#include "records/row_count.h"

#include "com/basic.h"
#include "records/control_calls.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

using com::Variant;

namespace {

// Counts the session's object or cross-reference table through its own selection, with the
// operations of that kind (prefix "Obj" or "Xref").
int32_t CountOwnSelection(cQorv6 &server, const std::string &kind) {
  int32_t table = 0;
  ControlStatus(server, (kind + "GetCdb").c_str(), server.CfgSession, Variant::ref(table));
  const std::string end = kind + "SelectEnd";
  ControlStatus(server, end.c_str(), table);
  ControlStatus(server, (kind + "SelectBegin").c_str(), table);
  int32_t count = 0;
  if (ControlStatus(server, (kind + "Count").c_str(), table, Variant::ref(count)) != 0) count = 0;
  ControlStatus(server, end.c_str(), table);
  return count;
}

}  // namespace

int32_t TableRowCount(cQorv6 &server, com::Ptr<qv::IRecordPath> &path) {
  int32_t table = 0;
  server.OpenRecordPath(path, table);
  const std::string ac = com::UCase(server.CurrentACName);
  // The selection the opening began stays begun for these two.
  if (ac == "OBJECT") return CountOwnSelection(server, "Obj");
  if (ac == "XREF") return CountOwnSelection(server, "Xref");
  int32_t count = 0;
  if (table != 0 && ControlStatus(server, "CdbCount", table, Variant::ref(count)) != 0) count = 0;
  ControlStatus(server, "CdbSelectEnd", table);
  return count;
}

}  // namespace cdbserver
