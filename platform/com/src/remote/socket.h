// Unix stream sockets between the processes of one user: connected pairs, listening sockets at a
// path, the peer's credentials, and whole frames in and out.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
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

// A payload received: a view of the bytes it was read into, which it keeps alive, so that a
// frame being served stays whole while the loop reads the next ones.
class Frame {
 public:
  Frame() = default;
  std::string_view bytes() const { return view_; }
  // The payload without its first count bytes (at most all of them).
  Frame after(size_t count) const;

 private:
  friend class FrameBuffer;
  Frame(std::shared_ptr<const std::vector<char>> chunk, std::string_view view)
      : chunk_(std::move(chunk)), view_(view) {}

  std::shared_ptr<const std::vector<char>> chunk_;
  std::string_view view_;
};

// The complete frames in the bytes received so far. Bytes go from the socket straight into the
// buffer and frames are handed out as views of it: a chunk a frame still holds is never written
// again, later bytes go to a new one.
class FrameBuffer {
 public:
  // Reads what the socket has without blocking; false at its end or on an error.
  bool fill(int fd);
  // The next payload, if a whole frame is there; WireError for a length above the limit.
  std::optional<Frame> next();
  bool empty() const { return end_ == start_; }

 private:
  // The length of the frame at start_, once its length has come; WireError above the limit.
  std::optional<uint32_t> next_length() const;
  // Whether no frame handed out holds the chunk any more.
  bool chunk_is_own() const;
  // Room for count more bytes after the ones held, in a chunk no frame shares.
  void make_room(size_t count);

  std::shared_ptr<std::vector<char>> chunk_;
  size_t start_ = 0;  // the first byte not yet handed out
  size_t end_ = 0;    // the end of the bytes received
};

// Writes the bytes whole. When the peer reads slowly, incoming bytes go to pending meanwhile
// (when given), so that two peers writing to each other never both wait. False when the peer is
// gone.
bool write_all(int fd, const std::vector<uint8_t> &bytes, FrameBuffer *pending);

}  // namespace com::remote
