// The floor of a call between two processes: a frame written to a child process over a
// socketpair and a frame of a given size written back, read whole on each side, with nothing
// made of the bytes. The child lives as long as the object.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <vector>

class SocketRoundTrip {
 public:
  SocketRoundTrip();
  ~SocketRoundTrip();
  SocketRoundTrip(const SocketRoundTrip &) = delete;
  SocketRoundTrip &operator=(const SocketRoundTrip &) = delete;

  // Sends a frame of request_bytes and waits for the child's answer of reply_bytes.
  void round_trip(size_t request_bytes, size_t reply_bytes);

 private:
  int fd_ = -1;
  pid_t child_ = -1;
  std::vector<char> buffer_;
};
