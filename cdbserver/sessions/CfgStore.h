// The process's hidden form CfgStore, which carries the table-access control QvCfg7. It is made
// on its first use and never shown; unloading it releases the control.
#pragma once

#include "com/variant.h"
#include "forms/form.h"

namespace cdbserver {

class CfgStore final : public forms::Form {
 public:
  CfgStore() : Form("CfgStore") {}
  // The control, made by its ProgID when the form has none (its creation error reaches the
  // caller, and the next use tries again).
  const com::Variant &QvCfg7();

 protected:
  void Form_Unload(int16_t &cancel) override;

 private:
  com::Variant control_;
};

// The one form of the process.
CfgStore &cfg_store();

}  // namespace cdbserver
