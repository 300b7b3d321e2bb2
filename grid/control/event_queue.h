// The hub's events as the grid receives them. The automation layer serves incoming calls while
// the grid waits in one of its own server calls, so an event could reach the grid in the middle
// of a fetch or a block write and change the buffers that call is using. Events that arrive
// while the grid is busy (any Busy is alive) wait and are handled in order once the outermost
// Busy ends; otherwise they are handled at once. The server's progress call-backs do not come
// through here: they are served at once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace qorvgrid {

class EventQueue {
 public:
  // Marks the grid busy for its lifetime: a server call, or an operation that must not be
  // interleaved with the handling of events.
  class Busy {
   public:
    explicit Busy(EventQueue &queue);
    ~Busy();
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

   private:
    EventQueue &queue_;
  };

  // Handles the event now, or once the grid is no longer busy.
  void deliver(std::function<void()> event);
  bool busy() const { return busy_ > 0; }
  size_t waiting() const { return waiting_.size(); }
  // Forgets the events that wait (the grid is going).
  void clear() { waiting_.clear(); }

 private:
  void drain();
  int32_t busy_ = 0;
  bool draining_ = false;
  std::deque<std::function<void()>> waiting_;
};

}  // namespace qorvgrid
