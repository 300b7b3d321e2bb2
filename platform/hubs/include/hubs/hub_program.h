// The main of an event hub's program: a multi-use local server of one class whose calls are
// served on a pool, so that a sender is answered while sinks are being called.
#pragma once

#include "com/class_factory.h"

namespace hubs {

// -RegServer and -UnregServer write and remove the class's registration; a start by the
// automation layer serves it until no client holds one of its objects. Deliveries still under
// way end with their calls, but a sink that never answers does not hold the process.
int serve_hub(int argc, char **argv, const com::ClassInfo &hub_class);

}  // namespace hubs
