// Unix stream sockets between the processes of one user: connected pairs, listening sockets at a
// path, the peer's credentials, and whole frames in and out.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace com::remote {

// Owns one descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd &operator=(Fd &&other) noexcept;
  Fd(const Fd &) = delete;
  Fd &operator=(const Fd &) = delete;
  ~Fd() { reset(); }

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset();
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// A connected pair, both ends closed on exec.
std::pair<Fd, Fd> socket_pair();
// A socket listening at path (which must not exist); invalid when it cannot be made.
Fd listen_at(const std::string &path);
// A connection to the socket at path; invalid when nothing listens there.
Fd connect_to(const std::string &path);
// A connection waiting on a listener, or invalid when none is.
Fd accept_from(int listener);

// The process at the other end, when it runs as this process's user; nothing otherwise.
std::optional<pid_t> same_user_peer(int fd);

// The complete frames in the bytes received so far.
class FrameBuffer {
 public:
  // Reads what the socket has without blocking; false at its end or on an error.
  bool fill(int fd);
  // The next payload, if a whole frame is there; WireError for a length above the limit.
  std::optional<std::string> next();
  bool empty() const { return data_.size() == start_; }

 private:
  std::string data_;
  size_t start_ = 0;
};

// Writes the bytes whole. When the peer reads slowly, incoming bytes go to pending meanwhile
// (when given), so that two peers writing to each other never both wait. False when the peer is
// gone.
bool write_all(int fd, const std::vector<uint8_t> &bytes, FrameBuffer *pending);

}  // namespace com::remote
