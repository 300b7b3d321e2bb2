// The application-object hub Sablecast.AOEventServer: the template library announces each
// finished change through IAOEventHub, and every client hears the announcements through the event
// object that RegisterForEvents answers, connecting its sink (IAOEventServerEvents, the
// interface __AOEventServer) to that object's connection point. Every object made from the ProgID
// lives in one process per user and shares its registrations. The same objects are the relay of
// the namespace notifications (INSEventHub, interfaces/namespace_events.h).
#pragma once

#include "com/member_table.h"

namespace qv {

inline constexpr const char *ao_event_hub_progid = "Sablecast.AOEventServer";

// The codes of the announcements the hub passes on; any other code reaches nobody.
enum AOEventCode : int32_t {
  AO_TVAR_UPDATED = 3,        // object: the variable as stored
  AO_TEMPLATE_STORED = 4,     // object: the template as read back
  AO_TVAR_DELETED = 5,        // extra 1: application directory; extra 2: the variable's ID
  AO_TEMPLATE_DELETED = 6,    // extra 1: application directory; extra 2: the template's ID
  AO_INSTANCES_DELETED = 7,   // object: the instantiated object; extra 1: the instance; extra 2: the ancestry text
  AO_INSTANCES_CREATED = 8,   // as 7
  AO_INSTANCE_UPDATED = 9,    // as 7; extra 3, the instance number, goes to nobody
};

class IAOEventHub : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{21B5C614-12F9-429F-BD04-297BB06EEB9B}")
  // A new event object of this client: its connection point raises IAOEventServerEvents, and
  // releasing it ends its registration.
  virtual com::Ptr<com::IDispatch> RegisterForEvents() = 0;
  // Queues the announcement for every event object and returns without waiting for a sink. The
  // code and the object come back unchanged; extras a sender leaves out are Missing.
  virtual void FireEvent(int32_t &code, com::Variant &object, com::Variant &extra1, com::Variant &extra2,
                         com::Variant &extra3, com::Variant &extra4, com::Variant &extra5) = 0;
};

// The events of an event object, with the dispatch ids its sinks rely on (4 is unused). A missing
// extra arrives as "" for a text and as Nothing for Instance.
class IAOEventServerEvents : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{9510D314-B6F2-410C-8604-7FBA755498C7}")
  virtual void AOInstanceUpdated(const com::Variant &instantiated, const com::Variant &instance,
                                 const com::Variant &parent_path) = 0;                         // 1
  virtual void AOInstanceCreated(const com::Variant &instantiated, const com::Variant &instance,
                                 const com::Variant &parent_path) = 0;                         // 2
  virtual void AOInstanceDeleted(const com::Variant &instantiated, const com::Variant &instance,
                                 const com::Variant &parent_path) = 0;                         // 3
  virtual void APPObjectUpdate(const com::Variant &ao) = 0;                                    // 5
  virtual void TemplateVarUpdate(const com::Variant &tv) = 0;                                  // 6
  virtual void APPObjectDelete(const com::Variant &qvapp, const com::Variant &aoid) = 0;       // 7
  virtual void TemplateVarDelete(const com::Variant &qvapp, const com::Variant &tvid) = 0;     // 8
};

namespace detail {
// Whether the typed proxies of the hub's interfaces are there; every program that includes this
// header refers to it, so that the library holding them stays linked.
bool ao_event_hub_proxies();
inline const bool ao_event_hub_proxies_loaded = ao_event_hub_proxies();
}  // namespace detail

// A sink that handles only some events derives from this and overrides those.
class AOEventSinkBase : public IAOEventServerEvents {
 public:
  void AOInstanceUpdated(const com::Variant &, const com::Variant &, const com::Variant &) override {}
  void AOInstanceCreated(const com::Variant &, const com::Variant &, const com::Variant &) override {}
  void AOInstanceDeleted(const com::Variant &, const com::Variant &, const com::Variant &) override {}
  void APPObjectUpdate(const com::Variant &) override {}
  void TemplateVarUpdate(const com::Variant &) override {}
  void APPObjectDelete(const com::Variant &, const com::Variant &) override {}
  void TemplateVarDelete(const com::Variant &, const com::Variant &) override {}
};

}  // namespace qv
