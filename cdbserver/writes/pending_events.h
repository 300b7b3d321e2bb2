// The queue of change events that the block writes keep until their block ends: seven arrays of
// one bound, element 0 always empty, the queued events from 1.
#pragma once

#include <array>
#include <string>

#include "com/object.h"
#include "com/variant.h"
#include "interfaces/record_path.h"

namespace cdbserver {

struct PendingEvents {
  com::Variant EventTypes;
  com::Variant RecordPaths;              // an entry queued without a path stays Empty
  std::array<com::Variant, 5> Values;  // value 1 to value 5; an omitted value stays Missing
};

// What a record event names: a copy of the shared record path, which later changes of that
// path do not reach, and the path's text as the event's value 1.
struct RecordEvent {
  com::Ptr<qv::IRecordPath> path;
  std::string text;
};

}  // namespace cdbserver
