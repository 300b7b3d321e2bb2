// One MkRXL run: environment, command line, table generator, then each domain's logic.
#pragma once

namespace mkrxl {

// The process's exit code: 0 done, 1 a failed step, -1 a bad command line.
int run(int argc, const char* const* argv);

}  // namespace mkrxl
