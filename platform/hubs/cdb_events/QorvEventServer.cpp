/*
 * Implements the table-change hub's objects on the delivery core. Registering opens a channel,
 * lists it in the process-wide registry and hands it to an event object; firing builds an event
 * and broadcasts it to that list, so a sender need not use the hub object its receivers registered
 * with. A channel leaves the list through its event object's Close or, at the latest, its
 * destructor.
 */
#include "QorvEventServer.h"

#include "event_codes.h"

namespace cdb_events {

hubs::Registry &registrations() {
  static hubs::Registry *instance = new hubs::Registry;  // channel threads may outlive main
  return *instance;
}

com::Ptr<qv::IQorvEventServer> QorvEventServer::RegisterForEvents(int32_t) {
  std::shared_ptr<hubs::Channel> channel = hubs::Channel::open(qv::IQorvEventServerEvents::iid);
  // The registry gets a copy of the pointer and the event object the original. The channel is
  // listed before its client can connect a sink, and what is delivered until then reaches nobody.
  registrations().add(channel);
  return com::make<EventObject>(std::move(channel));
}

void QorvEventServer::FireEvent(int32_t &code, com::Variant &path, com::Variant &value1, com::Variant &value2,
                                com::Variant &value3, com::Variant &value4, com::Variant &value5) {
  // The cast yields a temporary, which cannot bind to int32_t &, so the const overload is chosen.
  // Passing code itself would select this overload again and recurse without end.
  FireEvent(static_cast<int32_t>(code), path, value1, value2, value3, value4, value5);
}

void QorvEventServer::FireEvent(int32_t code, const com::Variant &path, const com::Variant &value1,
                                const com::Variant &value2, const com::Variant &value3,
                                const com::Variant &value4, const com::Variant &value5) {
  std::optional<hubs::Event> event = change_event(code, path, {value1, value2, value3, value4, value5});
  if (event) registrations().broadcast(*event);
}

void QorvEventServer::FireBlockEvent(const com::Variant &block_identifier, int32_t number_of_events,
                                     com::Variant &event_types, com::Variant &objects, com::Variant &parameters1,
                                     com::Variant &parameters2, com::Variant &parameters3,
                                     com::Variant &parameters4, com::Variant &parameters5) {
  registrations().broadcast(block_event(
      block_identifier, number_of_events,
      {event_types, objects, parameters1, parameters2, parameters3, parameters4, parameters5}));
}

// After an explicit Close this does nothing more: the registry finds no entry to erase, and a
// closed channel returns from close at once.
EventObject::~EventObject() { registrations().close(*channel_); }

void EventObject::Close() { registrations().close(*channel_); }

const com::ClassInfo event_server_class{{.clsid = com::Guid::of("{7C52F4EF-380A-11D4-91A7-0050DA2B1839}"),
                                         .description = "QorvEventServer Class",
                                         .progid = "QorvCDBEvents.QorvEventServer.1",
                                         .version_independent_progid = "QorvCDBEvents.QorvEventServer",
                                         .server = com::Server::local,
                                         .instancing = com::Instancing::multi_use,
                                         .typelib = com::Guid::of("{7C52F4E9-380A-11D4-91A7-0050DA2B1839}"),
                                         .appid_name = "QorvCDBEvents",
                                         .executable = "QorvEventServer"},
                                        &com::create_object<QorvEventServer>};

}  // namespace cdb_events
