// One run of the compiled logic task: register, make the private copy current, start it.
#pragma once

namespace rxl {

// The process's exit code: 0 when the copy was started, 1 otherwise.
int run();

}  // namespace rxl
