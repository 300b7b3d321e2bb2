// Cross-process tests: each test has its own settings (a copy of the build's registrations) and
// rendezvous directory, which the servers it starts inherit.
#pragma once

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "com/create.h"
#include "com/testing/com_environment.h"
#include "remote_test_interfaces.h"

namespace comtest {

inline constexpr const char *remote_test = "ComTestServer.RemoteTest";
inline constexpr const char *hub_test = "ComTestServer.HubTest";
inline constexpr const char *mta_test = "ComTestServer.MtaTest";

// Sets an environment variable for the scope's life, for the servers the test starts.
class ScopedVariable {
 public:
  ScopedVariable(const char *name, const char *value) : name_(name) { ::setenv(name, value, 1); }
  ~ScopedVariable() { ::unsetenv(name_); }
  ScopedVariable(const ScopedVariable &) = delete;
  ScopedVariable &operator=(const ScopedVariable &) = delete;

 private:
  const char *name_;
};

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
