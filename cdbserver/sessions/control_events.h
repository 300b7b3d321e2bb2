// The sink through which the object hears the control's events (qvcfg2).
#pragma once

#include "com/object.h"
#include "interfaces/table_control.h"

namespace cdbserver {

class cQorv6;

// Passes the control's message box on to its object, which disconnects it before it goes.
class ControlListener final : public com::Object<ControlListener, qv::IQvCfgEvents> {
 public:
  explicit ControlListener(cQorv6 &owner) : owner_(&owner) {}
  void MessageBox(const std::string &caption, const std::string &text, int32_t style, int32_t &answer) override;
  void forget() { owner_ = nullptr; }

 private:
  cQorv6 *owner_;
};

}  // namespace cdbserver
