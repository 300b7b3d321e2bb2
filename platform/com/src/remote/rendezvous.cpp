// The rendezvous directory and the class lock.
#include "remote/rendezvous.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>


namespace com::remote {
namespace {

std::string chosen_dir() {
  if (const char *dir = std::getenv("QV_RUNTIME_DIR"); dir != nullptr && *dir != '\0') return dir;
  if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    return std::string(runtime) + "/quorvane";
  }
  return "/tmp/quorvane-" + std::to_string(::geteuid());
}

}  // namespace

std::string rendezvous_dir() {
  std::string dir = chosen_dir();
  ::mkdir(dir.c_str(), 0700);
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & 077) != 0) {
    throw StartFailure{};
  }
  return dir;
}

std::string socket_path(const std::string &dir, const Guid &clsid) { return dir + "/" + clsid.text() + ".sock"; }

ClassLock::ClassLock(const std::string &socket_path, bool wait) {
  std::string path = socket_path.substr(0, socket_path.rfind('.')) + ".lock";
  fd_ = Fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd_) throw StartFailure{};
  int rc;
  do {
    rc = ::flock(fd_.get(), LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (rc != 0 && errno == EINTR);
  held_ = rc == 0;
  if (!held_ && wait) throw StartFailure{};
}

}  // namespace com::remote
