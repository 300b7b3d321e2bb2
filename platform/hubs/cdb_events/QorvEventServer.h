// The classes of the table-change hub: QorvEventServer, which senders and clients create, and
// the event object that each registration answers. All objects of the process share one list
// of registrations.
#pragma once

#include <memory>

#include "com/class_factory.h"
#include "com/events.h"
#include "hubs/delivery.h"
#include "interfaces/event_hub.h"

namespace cdb_events {

// The registrations of this process.
hubs::Registry &registrations();

class QorvEventServer final : public com::Object<QorvEventServer, qv::IQorvEventHub, qv::IQorvEventSender> {
 public:
  // The category is kept by the caller only: every registered object receives every event.
  com::Ptr<qv::IQorvEventServer> RegisterForEvents(int32_t category) override;
  void FireEvent(int32_t &code, com::Variant &path, com::Variant &value1, com::Variant &value2,
                 com::Variant &value3, com::Variant &value4, com::Variant &value5) override;
  void FireBlockEvent(const com::Variant &block_identifier, int32_t number_of_events, com::Variant &event_types,
                      com::Variant &objects, com::Variant &parameters1, com::Variant &parameters2,
                      com::Variant &parameters3, com::Variant &parameters4, com::Variant &parameters5) override;
  void FireEvent(int32_t code, const com::Variant &path, const com::Variant &value1, const com::Variant &value2,
                 const com::Variant &value3, const com::Variant &value4, const com::Variant &value5) override;
};

class EventObject final
    : public com::Object<EventObject, qv::IQorvEventServer, com::IConnectionPointContainer> {
 public:
  explicit EventObject(std::shared_ptr<hubs::Channel> channel) : channel_(std::move(channel)) {}
  ~EventObject() override;

  bool get_EventsEnabled() override { return channel_->enabled(); }
  void put_EventsEnabled(bool enabled) override { channel_->set_enabled(enabled); }
  void Close() override;
  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &wanted) override {
    return channel_->find_point(wanted);
  }

 private:
  std::shared_ptr<hubs::Channel> channel_;
};

extern const com::ClassInfo event_server_class;

}  // namespace cdb_events
