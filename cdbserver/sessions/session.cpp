// The session of the open application and the current AC's tables.
#include "com/late_binding.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

void cQorv6::ForgetOpenedTables() {
  HeaderCursor = TopTable = RelatedTable = 0;
  // Tables opened again after this are opened afresh first, also within a SharedACTables.
  SharedAC = KeptAC = 0;
}

void cQorv6::ForgetAC() {
  if (CfgAC != 0) com::call(CfgControl, "AcCloseCdbs", CfgAC);
  CfgAC = 0;
  ForgetOpenedTables();
}

void cQorv6::CloseSession() {
  // A failing status changes nothing here: the handles are forgotten all the same.
  if (CfgAC != 0) {
    com::call(CfgControl, "AcCloseCdbs", CfgAC);
    CfgAC = 0;
  }
  if (CfgSession != 0) {
    com::call(CfgControl, "SessClose", com::Variant::ref(CfgSession));
    CfgSession = 0;
  }
  ForgetOpenedTables();
}

}  // namespace cdbserver
