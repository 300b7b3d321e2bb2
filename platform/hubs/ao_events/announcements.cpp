#include "announcements.h"

#include "interfaces/ao_event_hub.h"

namespace ao_events {
namespace {

// The argument lists of the events: the object alone; two texts (extras 1 and 2); the object, the
// instance (extra 1) and a text (extra 2).
enum class Shape { object, two_texts, instance };

struct Route {
  int32_t code;
  com::DispId dispid;
  Shape shape;
};

// The dispatch ids of __AOEventServer, which the tree's sink relies on.
constexpr Route routes[] = {
    {qv::AO_TVAR_UPDATED, 6, Shape::object},         {qv::AO_TEMPLATE_STORED, 5, Shape::object},
    {qv::AO_TVAR_DELETED, 8, Shape::two_texts},      {qv::AO_TEMPLATE_DELETED, 7, Shape::two_texts},
    {qv::AO_INSTANCES_DELETED, 3, Shape::instance},  {qv::AO_INSTANCES_CREATED, 2, Shape::instance},
    {qv::AO_INSTANCE_UPDATED, 1, Shape::instance},
};

// A value a sender left out arrives as the kind's empty value.
com::Variant text(const com::Variant &value) {
  com::Variant plain = value.deref();
  return plain.is_missing() ? com::Variant("") : plain;
}

com::Variant object(const com::Variant &value) {
  com::Variant plain = value.deref();
  return plain.is_missing() ? com::Variant(com::Ptr<com::IDispatch>()) : plain;
}

}  // namespace

std::optional<hubs::Event> announcement_event(int32_t code, const com::Variant &announced,
                                              const com::Variant &extra1, const com::Variant &extra2) {
  for (const Route &route : routes) {
    if (route.code != code) continue;
    switch (route.shape) {
      case Shape::object: return hubs::Event{route.dispid, {object(announced)}};
      case Shape::two_texts: return hubs::Event{route.dispid, {text(extra1), text(extra2)}};
      case Shape::instance:
        return hubs::Event{route.dispid, {object(announced), object(extra1), text(extra2)}};
    }
  }
  return std::nullopt;
}

}  // namespace ao_events
