// The table-access control of the server object as the view members call it: by operation name,
// the answer taken as a status or a text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "com/basic.h"
#include "com/late_binding.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

template <class... A>
int32_t ControlStatus(cQorv6 &server, const char *method, A &&...args) {
  return com::CLng(com::call(server.CfgControl, method, std::forward<A>(args)...));
}

template <class... A>
std::string ControlText(cQorv6 &server, const char *method, A &&...args) {
  return com::CStr(com::call(server.CfgControl, method, std::forward<A>(args)...));
}

// The value a field holds in the row buffer.
inline std::string FieldValue(cQorv6 &server, int32_t field) {
  std::string value;
  ControlStatus(server, "FldGetValue", field, com::Variant::ref(value));
  return value;
}

// Ends table's selection, when there is a table.
inline void EndSelection(cQorv6 &server, int32_t table) {
  if (table != 0) ControlStatus(server, "CdbSelectEnd", table);
}

}  // namespace cdbserver
