// The session of the open application and the current AC's tables.
#include "com/late_binding.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

void cQorv6::ForgetAC() {
  if (CfgAC != 0) com::call(CfgControl, "AcCloseCdbs", CfgAC);
  CfgAC = 0;
  HeaderCursor = TopTable = RelatedTable = 0;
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
  HeaderCursor = 0;
  TopTable = 0;
  RelatedTable = 0;
}

}  // namespace cdbserver
