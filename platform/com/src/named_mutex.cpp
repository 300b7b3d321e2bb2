// Named mutexes over lock files of the run-time directory. Byte 0 is read-locked by every open
// object, byte 1 write-locked by the owner, byte 2 guards the probe of byte 0 together with
// its locking, so that two objects made at once never both find the name unheld. The owner's
// process id at offset 0 (zero when released) tells a new owner that the last one never let go.
#include "com/named_mutex.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "com/error.h"
#include "qvfs/fs.h"

namespace com {
namespace {

constexpr off_t kHolders = 0, kOwner = 1, kGuard = 2;
constexpr const char *kSource = "NamedMutex";

bool one_component(const std::string &name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

struct flock range(short type, off_t start) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = 1;
  return lock;
}

bool lock(int fd, short type, off_t start, bool wait) {
  struct flock l = range(type, start);
  int rc;
  do {
    rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &l);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// Whether an open file description other than fd's holds a lock on the byte.
bool locked_elsewhere(int fd, off_t start) {
  struct flock l = range(F_WRLCK, start);
  return ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

int32_t read_owner(int fd) {
  unsigned char bytes[4] = {};
  if (::pread(fd, bytes, sizeof bytes, 0) != sizeof bytes) return 0;
  return static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

void write_owner(int fd, uint32_t pid) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(pid), static_cast<unsigned char>(pid >> 8),
                                  static_cast<unsigned char>(pid >> 16), static_cast<unsigned char>(pid >> 24)};
  // A mark that cannot be written only costs a later owner the news that this one never released.
  if (::pwrite(fd, bytes, sizeof bytes, 0) != sizeof bytes) return;
}

}  // namespace

NamedMutex::NamedMutex(const std::string &name) {
  if (!one_component(name)) throw Error(err::invalid_call, kSource, "Invalid mutex name");
  std::string dir = qvfs::runtime_subdir("mutex");
  if (dir.empty()) throw Error(err::invalid_call, kSource, "No run-time directory for named mutexes");
  fd_ = ::open((dir + "/" + name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) throw Error(err::invalid_call, kSource, "Cannot open the mutex " + name + ": " + std::strerror(errno));
  bool ok = lock(fd_, F_WRLCK, kGuard, true);
  already_existed_ = ok && locked_elsewhere(fd_, kHolders);
  ok = ok && lock(fd_, F_RDLCK, kHolders, true);
  lock(fd_, F_UNLCK, kGuard, false);
  if (!ok) {
    ::close(fd_);
    throw Error(err::invalid_call, kSource, "Cannot lock the mutex " + name);
  }
}

NamedMutex::~NamedMutex() {
  // Closing drops every lock; the owner mark stays, so the next owner learns it was abandoned.
  ::close(fd_);
}

NamedMutex::Wait NamedMutex::wait(uint32_t ms) {
  if (owned_) return Wait::held;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (!lock(fd_, F_WRLCK, kOwner, false)) {
    if (ms != infinite && Clock::now() >= deadline) return Wait::timeout;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  owned_ = true;
  const bool abandoned = read_owner(fd_) != 0;
  write_owner(fd_, static_cast<uint32_t>(::getpid()));
  return abandoned ? Wait::abandoned : Wait::held;
}

void NamedMutex::release() {
  if (!owned_) return;
  write_owner(fd_, 0);
  lock(fd_, F_UNLCK, kOwner, false);
  owned_ = false;
}

}  // namespace com
