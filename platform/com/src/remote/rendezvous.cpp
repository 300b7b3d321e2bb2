// The rendezvous directory and the class lock.
#include "remote/rendezvous.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "qvfs/fs.h"

namespace com::remote {

std::string rendezvous_dir() {
  std::string dir = qvfs::runtime_dir();
  if (dir.empty()) throw StartFailure{};
  return dir;
}

std::string socket_path(const std::string &dir, const Guid &clsid) { return dir + "/" + clsid.text() + ".sock"; }

ClassLock::ClassLock(const std::string &socket_path, bool wait) {
  // Cuts at the last dot, so "/run/a.b/X.sock" gives "/run/a.b/X.lock"; dots in the directory do
  // no harm.
  std::string path = socket_path.substr(0, socket_path.rfind('.')) + ".lock";
  fd_ = Fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd_) throw StartFailure{};
  int rc;
  do {
    // The lock belongs to the open descriptor and goes when fd_ closes it. Without wait, a failed
    // attempt just leaves held_ false.
    rc = ::flock(fd_.get(), LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (rc != 0 && errno == EINTR);
  held_ = rc == 0;
  if (!held_ && wait) throw StartFailure{};
}

}  // namespace com::remote
