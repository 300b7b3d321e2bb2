#include "page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "com/error.h"
#include "htmlcontrol/page_reader.h"
#include "qvfs/fs.h"

namespace htmlcontrol::detail {
namespace {

class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile &) = delete;
  OpenFile &operator=(const OpenFile &) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void not_found() { throw com::Error(53, "QorvHTMLControl"); }

}  // namespace

std::string read_page_file(const std::string &path) {
  std::string native;
  if (path.empty() || !qvfs::to_native(path, native)) not_found();
  // Opened without waiting, so that a FIFO or device at the path cannot hold the caller.
  OpenFile file(::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) not_found();
  check_page_size(static_cast<size_t>(info.st_size));
  std::string bytes;
  char buffer[65536];
  while (true) {
    ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
    if (got < 0) not_found();
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    check_page_size(bytes.size());  // a file that grew while it was read
  }
  return bytes;
}

}  // namespace htmlcontrol::detail
