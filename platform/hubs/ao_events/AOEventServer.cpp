/*
 * Serves two kinds of announcement through one COM class. Template library announcements become
 * events broadcast to the channels in a registry shared by the whole process, while namespace
 * changes go to the relay, where clients register their own INSEvent object. A channel joins the
 * registry in RegisterForEvents and is closed when the event object handed out for it is
 * destroyed, so a client stays registered for as long as it holds that object.
 */
#include "AOEventServer.h"

#include "announcements.h"
#include "com/error.h"
#include "namespace_relay.h"

namespace ao_events {
namespace {

hubs::Registry &registrations() {
  static hubs::Registry *instance = new hubs::Registry;  // channel threads may outlive main
  return *instance;
}

}  // namespace

// The registry and the event object share the channel; add gets a copy of the pointer before the
// original is moved away.
com::Ptr<com::IDispatch> AOEventServer::RegisterForEvents() {
  std::shared_ptr<hubs::Channel> channel = hubs::Channel::open(qv::IAOEventServerEvents::iid);
  registrations().add(channel);
  return com::make<AOEventObject>(std::move(channel))->dispatch();
}

// A code without a route yields no event and is dropped without an error. The last three extras
// are ignored.
void AOEventServer::FireEvent(int32_t &code, com::Variant &object, com::Variant &extra1, com::Variant &extra2,
                              com::Variant &, com::Variant &, com::Variant &) {
  std::optional<hubs::Event> event = announcement_event(code, object, extra1, extra2);
  if (event) registrations().broadcast(*event);
}

// The variant may refer to another one, so it is dereferenced first. Anything that does not answer
// INSEvent raises a type mismatch, which keeps a null pointer out of the relay.
void AOEventServer::Register(com::Variant &client) {
  com::Ptr<qv::INSEvent> events;
  if (client.deref().is_object()) events = com::query<qv::INSEvent>(client.deref().object());
  if (!events) com::raise(com::err::type_mismatch);
  namespace_relay().add(events);
}

// The overload for namespace changes, told apart by its text parameters; the object argument is
// not passed on.
void AOEventServer::FireEvent(int32_t &code, com::Variant &, std::string &ads_path, std::string &ads_class,
                              std::string &property_name, std::string &new_value, std::string &old_value) {
  namespace_relay().fire(code, ads_path, ads_class, property_name, new_value, old_value);
}

void AOEventServer::Unregister(std::string &id) { namespace_relay().remove(id); }

AOEventObject::~AOEventObject() { registrations().close(*channel_); }

const com::ClassInfo ao_event_server_class{{.clsid = com::Guid::of("{5AB078C3-D658-4736-9F2E-FA852EA042C3}"),
                                            .description = "AOEventServer Class",
                                            .progid = "Sablecast.AOEventServer.1",
                                            .version_independent_progid = "Sablecast.AOEventServer",
                                            .server = com::Server::local,
                                            .instancing = com::Instancing::multi_use,
                                            .appid_name = "Sablecast",
                                            .executable = "AOEventServer"},
                                           &com::create_object<AOEventServer>};

}  // namespace ao_events
