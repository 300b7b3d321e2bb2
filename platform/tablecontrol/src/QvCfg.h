// ZADORUre.QvCfg, the table-access control: the methods of its one table (methods.cpp) and the
// MessageBox event, raised for every message of the library while a control lives.
#pragma once

#include "com/class_factory.h"
#include "com/events.h"
#include "interfaces/table_control.h"

namespace tablecontrol {

// The control's methods, called by name; their table is the one description of them.
class IQvCfg : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{3F7C1D2A-8B4E-4A61-9C0D-5E2B7A9F1C02}")
};

class QvCfg final : public com::Object<QvCfg, IQvCfg, com::IConnectionPointContainer> {
 public:
  QvCfg();
  ~QvCfg() override;

  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &wanted) override { return points_.find(wanted); }
  // Raises MessageBox with the answer preset to Cancel; answers what the sinks left in it.
  int32_t message_box(const char *caption, const char *text, int32_t style);

 private:
  com::ConnectionPoints points_{qv::IQvCfgEvents::iid};
};

extern const com::ClassInfo table_control_class;

}  // namespace tablecontrol
