// The launch routine: creates the record's program under its owner's lock, watches it until it
// has ended and fires ProgramExited with the record's thread id, program and arguments.
#pragma once

#include <memory>

#include "LaunchRecord.h"

namespace launcher {

// The longest command line a launch starts: the installation's Bin path, the program, a blank and
// the arguments. A longer one is refused rather than cut.
inline constexpr size_t max_command_line = 260;

void LaunchThreadProc(std::unique_ptr<LaunchRecord> record);

}  // namespace launcher
