// Socket calls: every descriptor is closed on exec, so that programs a process starts inherit
// none of its connections.
#include "remote/socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "remote/wire.h"

namespace com::remote {
namespace {

// The path must leave room for its closing NUL, which the copy includes. A longer path gives
// nothing, since a shortened one would name another socket.
std::optional<sockaddr_un> address_of(const std::string &path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

}  // namespace

Fd &Fd::operator=(Fd &&other) noexcept {
  // Moving onto itself must change nothing: reset() would close the very descriptor about to be
  // taken.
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

// bind() makes the socket file and fails if the path exists. The listener does not block, so
// accept_from() comes back invalid when no connection waits.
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
    // On Linux the new socket does not inherit the listener's non-blocking mode, so fill() and
    // write_all() ask for MSG_DONTWAIT at each call.
    fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return Fd(fd);
}

// The kernel supplies these credentials, not the peer's messages. The user id is compared with
// this process's effective one.
std::optional<pid_t> same_user_peer(int fd) {
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return std::nullopt;
  if (credentials.uid != ::geteuid()) return std::nullopt;
  return credentials.pid;
}

Frame Frame::after(size_t count) const {
  // The copy shares the chunk, so the shortened view keeps its bytes alive even after the first
  // frame is gone.
  Frame rest = *this;
  rest.view_.remove_prefix(std::min(count, view_.size()));
  return rest;
}

std::optional<uint32_t> FrameBuffer::next_length() const {
  if (end_ - start_ < 4) return std::nullopt;
  uint32_t length;
  // Copied out because start_ can fall on any byte, aligned or not. The limit is checked before
  // the payload arrives, so fill() never makes room for a larger one.
  std::memcpy(&length, chunk_->data() + start_, sizeof(length));
  if (length > max_frame_bytes) throw WireError("frame length above the limit");
  return length;
}

bool FrameBuffer::chunk_is_own() const {
  // At a count of 1 the buffer is the sole owner. Frames are copied only from frames, so from
  // there only next() can raise the count again.
  if (!chunk_ || chunk_.use_count() != 1) return false;
  // A frame let go of on another thread read the chunk before it did so.
  std::atomic_thread_fence(std::memory_order_acquire);
  return true;
}

// Tries the cheapest way first: the free tail, then sliding the held bytes to the front, then a
// new chunk of at least 64 KiB. Frames keep the old chunk alive.
void FrameBuffer::make_room(size_t count) {
  size_t held = end_ - start_;
  if (chunk_is_own()) {
    if (chunk_->size() - end_ >= count) return;
    // memcpy needs separate ranges: 50 bytes held at offset 100 can move to 0, but at offset 20
    // they would overlap their target, so a new chunk is made.
    if (chunk_->size() - held >= count && held <= start_) {
      std::memcpy(chunk_->data(), chunk_->data() + start_, held);
      start_ = 0;
      end_ = held;
      return;
    }
  }
  auto fresh = std::make_shared<std::vector<char>>();
  fresh->resize(std::max(held + count, size_t{1} << 16));
  if (held > 0) std::memcpy(fresh->data(), chunk_->data() + start_, held);
  chunk_ = std::move(fresh);
  start_ = 0;
  end_ = held;
}

bool FrameBuffer::fill(int fd) {
  // With nothing held and no frame sharing the chunk, its whole length can be used again without a
  // copy.
  if (start_ == end_ && chunk_is_own()) start_ = end_ = 0;
  for (;;) {
    // A frame whose length has come is read into room for all of it at once.
    size_t want = size_t{1} << 16;
    std::optional<uint32_t> length;
    try {
      length = next_length();
    } catch (const WireError &) {
      return true;  // next() refuses it
    }
    // With a length of 200000 and 1004 bytes held, prefix included, 199000 are still to come,
    // which exceeds the usual 65536.
    if (length && end_ - start_ < 4 + size_t{*length}) want = std::max(want, 4 + size_t{*length} - (end_ - start_));
    make_room(want);
    size_t room = chunk_->size() - end_;
    ssize_t got = ::recv(fd, chunk_->data() + end_, room, MSG_DONTWAIT);
    if (got > 0) {
      end_ += static_cast<size_t>(got);
      // A short read means the socket had no more for now; a full one may have left bytes behind,
      // so the loop reads again.
      if (static_cast<size_t>(got) < room) return true;
      continue;
    }
    if (got == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

std::optional<Frame> FrameBuffer::next() {
  std::optional<uint32_t> length = next_length();
  // A length is there only when at least four bytes are held, so the subtraction cannot wrap. A
  // length of zero yields an empty frame.
  if (!length || end_ - start_ - 4 < *length) return std::nullopt;
  Frame frame(chunk_, std::string_view(chunk_->data() + start_ + 4, *length));
  start_ += 4 + size_t{*length};
  return frame;
}

bool write_all(int fd, const std::vector<uint8_t> &bytes, FrameBuffer *pending) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a vanished peer into an error return; otherwise SIGPIPE could end the
    // process.
    ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) {
      done += static_cast<size_t>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    // Reading while waiting lets a peer that is itself stuck in a write go on and then read ours.
    // Without pending, POLLIN is not asked for, so the null pointer is not used below. After an
    // interrupted poll, revents is still 0 and the send is tried again.
    pollfd wait{fd, static_cast<short>(POLLOUT | (pending != nullptr ? POLLIN : 0)), 0};
    if (::poll(&wait, 1, -1) < 0 && errno != EINTR) return false;
    if ((wait.revents & POLLIN) != 0 && !pending->fill(fd)) return false;
    if ((wait.revents & (POLLERR | POLLNVAL)) != 0) return false;
  }
  return true;
}

}  // namespace com::remote
