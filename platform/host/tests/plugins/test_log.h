// The call log of the test plug-ins: one line a call, "<plug-in> <call>", appended to the file
// HOSTTEST_LOG names, so that the log outlives the plug-in and reaches the test from any process.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace hosttest {

inline void log_call(const std::string &who, const std::string &call) {
  const char *path = std::getenv("HOSTTEST_LOG");
  if (path == nullptr) return;
  int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::string line = who + " " + call + "\n";
  [[maybe_unused]] ssize_t wrote = ::write(fd, line.data(), line.size());
  ::close(fd);
}

}  // namespace hosttest
