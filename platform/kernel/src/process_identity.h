// Processes recognised by id and start time, so that a dead owner or task is told from a
// later process that was given the same id.
#pragma once

#include "instance_file.h"

namespace kernel::detail {

ProcessId current_process();
// Whether that very process still runs (a zombie has ended).
bool alive(const ProcessId& process);

}  // namespace kernel::detail
