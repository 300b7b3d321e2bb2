// Starting a program by its own path, as the run-time task starts the compiled logic.
#pragma once

#include <string>

namespace rxl {

constexpr int kSpawnNoWait = 0x1;
constexpr int kSpawnNewConsole = 0x2;   // no console on this system: no effect
constexpr int kSpawnDetached = 0x4;     // no console on this system: no effect
constexpr int kSpawnInheritFds = 0x10;  // without it, descriptors above 2 are closed

// Starts the program at path (native, not searched for) with the argument vector [path] and
// waits for it unless kSpawnNoWait. 0 when it started, -1 otherwise.
int spawn_program(const std::string& path, int flags);

}  // namespace rxl
