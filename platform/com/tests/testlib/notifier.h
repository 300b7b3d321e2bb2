#pragma once

#include "test_interfaces.h"

namespace comtest {

class Notifier final : public com::Object<Notifier, INotifier, com::IConnectionPointContainer> {
 public:
  Variant Notify(const std::string &name, bool &cancel, Variant &answer) override;
  void Close() override;
  Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &iid) override { return points_.find(iid); }

 private:
  com::ConnectionPoints points_{INotifierEvents::iid};
};

// A class whose initialisation fails, as a class does when something it needs is missing.
class IBroken : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{F9DB0EEC-3A88-4A68-8EC9-AF52E4471B8C}")
};

class Broken final : public com::Object<Broken, IBroken> {
 public:
  // Raises 515 with the source "Broken:Class_Initialize" and the description "cannot start".
  Broken();
};

}  // namespace comtest
