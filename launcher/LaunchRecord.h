// One launch, from its method call until its program has ended and its event has been fired.
#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "com/object.h"
#include "com/server_hold.h"

namespace launcher {

class CLauncher;

struct LaunchRecord {
  std::string program;            // a bare name under <installation>/Bin
  std::string arguments;          // the argument text, as the event reports it
  std::vector<std::string> argv;  // what follows the program in its argument vector
  uint32_t thread_id = 0;         // the launch thread's id for LaunchProgramEx, else 0
  com::Ptr<CLauncher> owner;
  // Kept once the program's process has been created, or has failed to be.
  std::promise<void> created;
  // Keeps the server alive until the event has been fired.
  com::ServerHold hold;
};

}  // namespace launcher
