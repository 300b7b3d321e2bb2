// Socket calls: every descriptor is closed on exec, so that programs a process starts inherit
// none of its connections.
#include "remote/socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "remote/wire.h"

namespace com::remote {
namespace {

std::optional<sockaddr_un> address_of(const std::string &path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

}  // namespace

Fd &Fd::operator=(Fd &&other) noexcept {
  if (this != &other) {
    reset();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void Fd::reset() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

std::pair<Fd, Fd> socket_pair() {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return {};
  return {Fd(fds[0]), Fd(fds[1])};
}

Fd listen_at(const std::string &path) {
  auto address = address_of(path);
  if (!address) return Fd();
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd) return Fd();
  if (::bind(fd.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof(*address)) != 0) return Fd();
  if (::listen(fd.get(), 64) != 0) return Fd();
  return fd;
}

Fd connect_to(const std::string &path) {
  auto address = address_of(path);
  if (!address) return Fd();
  Fd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return Fd();
  int rc;
  do {
    rc = ::connect(fd.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof(*address));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return Fd();
  return fd;
}

Fd accept_from(int listener) {
  int fd;
  do {
    fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return Fd(fd);
}

std::optional<pid_t> same_user_peer(int fd) {
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return std::nullopt;
  if (credentials.uid != ::geteuid()) return std::nullopt;
  return credentials.pid;
}

bool FrameBuffer::fill(int fd) {
  if (start_ > 0 && start_ == data_.size()) {
    data_.clear();
    start_ = 0;
  }
  char chunk[65536];
  for (;;) {
    ssize_t got = ::recv(fd, chunk, sizeof(chunk), MSG_DONTWAIT);
    if (got > 0) {
      data_.append(chunk, static_cast<size_t>(got));
      if (static_cast<size_t>(got) < sizeof(chunk)) return true;
      continue;
    }
    if (got == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

std::optional<std::string> FrameBuffer::next() {
  size_t available = data_.size() - start_;
  if (available < 4) return std::nullopt;
  const auto *p = reinterpret_cast<const uint8_t *>(data_.data() + start_);
  uint32_t length = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  if (length > max_frame_bytes) throw WireError("frame length above the limit");
  if (available - 4 < length) return std::nullopt;
  std::string payload = data_.substr(start_ + 4, length);
  start_ += 4 + length;
  if (start_ > (1u << 20) && start_ * 2 > data_.size()) {
    data_.erase(0, start_);
    start_ = 0;
  }
  return payload;
}

bool write_all(int fd, const std::vector<uint8_t> &bytes, FrameBuffer *pending) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) {
      done += static_cast<size_t>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd wait{fd, static_cast<short>(POLLOUT | (pending != nullptr ? POLLIN : 0)), 0};
    if (::poll(&wait, 1, -1) < 0 && errno != EINTR) return false;
    if ((wait.revents & POLLIN) != 0 && !pending->fill(fd)) return false;
    if ((wait.revents & (POLLERR | POLLNVAL)) != 0) return false;
  }
  return true;
}

}  // namespace com::remote
