// How the application-object hub turns an announcement of the template library into the event
// that the sinks of __AOEventServer receive.
#pragma once

#include <cstdint>
#include <optional>

#include "com/variant.h"
#include "hubs/delivery.h"

namespace ao_events {

// The event of code with its object and first two extras (the others go to nobody); nothing
// for a code that no event stands for.
std::optional<hubs::Event> announcement_event(int32_t code, const com::Variant &object,
                                              const com::Variant &extra1, const com::Variant &extra2);

}  // namespace ao_events
