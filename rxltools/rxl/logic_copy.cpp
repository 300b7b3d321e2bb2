/*
 * Writes a complete copy of a file beside its destination and then renames it into place, with
 * small helpers that own descriptors, move the bytes and find the directory.
 */
#include "logic_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace rxl {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Hands over the descriptor, so that the destructor does not close it a second time.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool copy_contents(int from, int to) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    // A write may take only a part: if 40000 of 65536 bytes went, the next starts at 40000 with
    // 25536 left.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return false;
      done += put;
    }
  }
}

std::string directory_of(const std::string& path) {
  // c/x gives c, /x gives / and a bare x gives the working directory.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

bool replace_with_copy(const std::string& source, const std::string& destination) {
  Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat from{};
  if (in.get() < 0 || ::fstat(in.get(), &from) != 0 || !S_ISREG(from.st_mode)) return false;
  // lstat does not follow links, so a symbolic link as destination is refused; a missing
  // destination passes.
  struct stat to{};
  if (::lstat(destination.c_str(), &to) == 0 && !S_ISREG(to.st_mode)) return false;

  std::string temporary = directory_of(destination) + "/.rxlcopy.XXXXXX";
  Fd out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (out.get() < 0) return false;
  const timespec times[2] = {from.st_atim, from.st_mtim};
  // The times are set after the bytes, because writing would move the last-write time again.
  const bool written = copy_contents(in.get(), out.get()) && ::fchmod(out.get(), from.st_mode & 07777) == 0 &&
                       ::futimens(out.get(), times) == 0 && ::fsync(out.get()) == 0;
  const bool closed = ::close(out.release()) == 0;
  if (written && closed && ::rename(temporary.c_str(), destination.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace rxl
