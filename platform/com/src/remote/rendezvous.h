// Where the multi-use servers of one user meet their clients: <dir>/<CLSID>.sock, guarded by
// <dir>/<CLSID>.lock, in a directory of the user's own (mode 0700, no symbolic link).
#pragma once

#include <string>

#include "com/guid.h"
#include "remote/socket.h"
#include "remote/start_failure.h"

namespace com::remote {

// The user's run-time directory (qvfs::runtime_dir); StartFailure when it is refused.
std::string rendezvous_dir();
std::string socket_path(const std::string &dir, const Guid &clsid);

// Holds the class's lock file while it lives.
class ClassLock {
 public:
  // The lock beside a class's socket path; waits for it, or only tries it when wait is false
  // (held() tells).
  ClassLock(const std::string &socket_path, bool wait);
  bool held() const { return held_; }

 private:
  Fd fd_;
  bool held_ = false;
};

}  // namespace com::remote
