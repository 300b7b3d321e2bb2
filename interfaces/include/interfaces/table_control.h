// The table-access control ZADORUre.QvCfg: the qvCfg API of CfgStore7 as an object called by
// method name, one method per function (qvCfgCDB_select_begin is CdbSelectBegin,
// qvCfg_get_define_value GetDefineValue), its arguments in the function's order and by
// reference; out-handles and values are filled, the result is the function's (library texts as
// Strings, "" for none). Handles are Longs (0 for none); a handle that is unknown, stale or of
// another kind answers -2 (QVCFG_E_INVARG) or "". HandleCount(kind) answers how many handles of
// a kind ("session", "ac", "table", "field", "selection", "domain", "sequence", "keylist",
// "text", "valerr", "tag", "xref"; "" for all) are live, for leak tests.
//
// While a control lives, every message of the library raises its MessageBox event with Answer
// set to QVCFG_MBID_CANCEL (1); the Answer that the sink leaves goes back to the library (0 OK,
// anything else Cancel), so without a sink the library sees Cancel.
#pragma once

#include <string>

#include "com/member_table.h"

namespace qv {

inline constexpr const char *table_control_progid = "ZADORUre.QvCfg";

class IQvCfgEvents : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{3F7C1D2A-8B4E-4A61-9C0D-5E2B7A9F1C01}")
  // style: 0 an OK box, 1 OK and Cancel.
  virtual void MessageBox(const std::string &caption, const std::string &text, int32_t style, int32_t &answer) = 0;
};

}  // namespace qv
