// The classes of the application-object hub: AOEventServer, which the template library and the
// tree controls create, and the event object that each registration answers. All objects of the
// process share one list of registrations and one namespace relay.
#pragma once

#include <memory>

#include "com/class_factory.h"
#include "com/events.h"
#include "hubs/delivery.h"
#include "interfaces/ao_event_hub.h"
#include "interfaces/namespace_events.h"

namespace ao_events {

class AOEventServer final : public com::Object<AOEventServer, qv::IAOEventHub, qv::INSEventHub> {
 public:
  com::Ptr<com::IDispatch> RegisterForEvents() override;
  void FireEvent(int32_t &code, com::Variant &object, com::Variant &extra1, com::Variant &extra2,
                 com::Variant &extra3, com::Variant &extra4, com::Variant &extra5) override;

  void Register(com::Variant &client) override;
  void FireEvent(int32_t &code, com::Variant &object, std::string &ads_path, std::string &ads_class,
                 std::string &property_name, std::string &new_value, std::string &old_value) override;
  void Unregister(std::string &id) override;
};

// The event object of one registration: its sinks hear every announcement until it is released.
class AOEventObject final : public com::Object<AOEventObject, com::IConnectionPointContainer> {
 public:
  explicit AOEventObject(std::shared_ptr<hubs::Channel> channel) : channel_(std::move(channel)) {}
  ~AOEventObject() override;

  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &wanted) override {
    return channel_->find_point(wanted);
  }

 private:
  std::shared_ptr<hubs::Channel> channel_;
};

extern const com::ClassInfo ao_event_server_class;

}  // namespace ao_events
