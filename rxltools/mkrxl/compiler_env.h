// The compiler that the logic tools build with: QVCOMPILE, else the compiler's install keys in
// the machine settings, and its directories appended to PATH for the programs started later.
#pragma once

namespace mkrxl {

// Sets QVCOMPILE from the settings when it is unset, then extends PATH when it is set.
void set_up_compiler_environment();

}  // namespace mkrxl
