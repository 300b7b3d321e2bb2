// The queue of change events that the block writes keep until their block ends: seven arrays of
// one bound, element 0 always empty, the queued events from 1.
#pragma once

#include <array>

#include "com/variant.h"

namespace cdbserver {

struct PendingEvents {
  com::Variant EventTypes;
  com::Variant RecordPaths;
  std::array<com::Variant, 5> Values;  // value 1 to value 5
};

}  // namespace cdbserver
