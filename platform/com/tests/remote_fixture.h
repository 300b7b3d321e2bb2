// Cross-process tests: each test has its own settings (a copy of the build's registrations) and
// rendezvous directory, which the servers it starts inherit.
#pragma once

#include <signal.h>

#include <chrono>
#include <thread>

#include "com/create.h"
#include "com/testing/com_environment.h"
#include "remote_test_interfaces.h"

namespace comtest {

inline constexpr const char *remote_test = "ComTestServer.RemoteTest";
inline constexpr const char *hub_test = "ComTestServer.HubTest";

// Whether the process ends within a few seconds.
inline bool ends(pid_t pid) {
  for (int i = 0; i < 500; ++i) {
    if (::kill(pid, 0) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

inline pid_t pid_of(const com::Variant &object) {
  return static_cast<pid_t>(com::CLng(com::call(object, "ProcessId")));
}

}  // namespace comtest
