/*
 * Forks a child that answers frames over a Unix stream socket pair, so that a call costs its
 * transfers and process switches and nothing else. Each round trip sends a header naming both
 * lengths, then blocks until the whole answer is in. Closing the parent's end stops the child's
 * loop, so the destructor closes before it waits.
 */
#include "socket_round_trip.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// A stream may deliver fewer bytes than asked, so reading goes on until count is reached; end of
// file and errors both give false.
bool read_exactly(int fd, char *into, size_t count) {
  while (count > 0) {
    ssize_t got = ::read(fd, into, count);
    if (got <= 0) return false;
    into += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

bool write_exactly(int fd, const char *from, size_t count) {
  while (count > 0) {
    ssize_t sent = ::write(fd, from, count);
    if (sent <= 0) return false;
    from += sent;
    count -= static_cast<size_t>(sent);
  }
  return true;
}

// A frame: its length and the length of the answer it asks for, then filler up to its length.
struct Header {
  uint32_t length;
  uint32_t reply;
};

void serve(int fd) {
  std::vector<char> buffer;
  Header header{};
  while (read_exactly(fd, reinterpret_cast<char *>(&header), sizeof(header))) {
    buffer.resize(std::max<size_t>({header.length, header.reply, sizeof(Header)}));
    if (!read_exactly(fd, buffer.data(), header.length - sizeof(Header))) break;
    Header answer{header.reply, 0};
    std::memcpy(buffer.data(), &answer, sizeof(answer));
    if (!write_exactly(fd, buffer.data(), header.reply)) break;
  }
}

}  // namespace

SocketRoundTrip::SocketRoundTrip() {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) throw std::runtime_error("no socketpair");
  child_ = ::fork();
  if (child_ < 0) throw std::runtime_error("no child process");
  // The child drops its copy of the parent's end; while it held one, its own read would never see
  // end of file.
  if (child_ == 0) {
    ::close(fds[0]);
    serve(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  fd_ = fds[0];
}

SocketRoundTrip::~SocketRoundTrip() {
  ::close(fd_);
  ::waitpid(child_, nullptr, 0);
}

void SocketRoundTrip::round_trip(size_t request_bytes, size_t reply_bytes) {
  // Both lengths are raised to the header's 8 bytes, because the child subtracts that size from
  // the request length and a smaller value would wrap around.
  request_bytes = std::max(request_bytes, sizeof(Header));
  reply_bytes = std::max(reply_bytes, sizeof(Header));
  buffer_.resize(std::max(request_bytes, reply_bytes));
  Header header{static_cast<uint32_t>(request_bytes), static_cast<uint32_t>(reply_bytes)};
  std::memcpy(buffer_.data(), &header, sizeof(header));
  if (!write_exactly(fd_, buffer_.data(), request_bytes) || !read_exactly(fd_, buffer_.data(), reply_bytes)) {
    throw std::runtime_error("the child process is gone");
  }
}
