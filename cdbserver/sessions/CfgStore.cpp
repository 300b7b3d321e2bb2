/*
 * Hands out a reference to the process-wide form's own control_, so one kept across Form_Unload
 * reads empty until QvCfg7 creates the control again.
 */
#include "sessions/CfgStore.h"

#include "com/create.h"
#include "interfaces/table_control.h"

namespace cdbserver {

const com::Variant &CfgStore::QvCfg7() {
  ensure_loaded();
  if (control_.is_empty()) control_ = com::CreateObject(qv::table_control_progid);
  return control_;
}

void CfgStore::Form_Unload(int16_t &) { control_ = com::Variant(); }

CfgStore &cfg_store() {
  static CfgStore form;
  return form;
}

}  // namespace cdbserver
