// The delivery core of the event hubs: each event object that a client registers has a channel,
// a queue of its own from which a thread of its own hands the events to the object's sinks, one
// at a time and in the order they came. A sink that is slow, or waits in a modal loop, so holds up
// only its own channel, and a sender returns as soon as its event is queued. A sink whose process
// is gone (462) is dropped. The registry is the list of a process's channels, which every hub
// object of the process shares.
//
// A hub builds on it this way: its RegisterForEvents opens a channel and adds it to the registry,
// and answers an event object that keeps the channel (its FindConnectionPoint answers
// channel->find_point, its switch is the channel's, its Close and its destructor call
// registry.close); its Fire members turn their arguments into an Event (the sinks' dispatch id
// and arguments) and call registry.broadcast.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "com/events.h"
#include "com/variant.h"

namespace hubs {

// One event as the sinks receive it: the dispatch id of their member and its arguments.
struct Event {
  com::DispId id = 0;
  std::vector<com::Variant> args;
};

// An event whose objects that travel by value (record paths, also inside arrays) are copies of
// their own, so that no sink sees what another sink did to them.
Event copy_of(const Event &event);

class SinkPoint;

class Channel : public std::enable_shared_from_this<Channel> {
 public:
  // A channel whose sinks answer the outgoing interface events_iid; its thread runs until close.
  static std::shared_ptr<Channel> open(const com::Guid &events_iid);
  ~Channel();
  Channel(const Channel &) = delete;
  Channel &operator=(const Channel &) = delete;

  // The connection point of the channel's sinks for iid (an interface identifier in braces);
  // CONNECT_E_NOCONNECTION for another interface.
  com::Ptr<com::IConnectionPoint> find_point(const std::string &iid) const;
  // The delivery switch, on at first: while off the registry queues nothing here.
  bool enabled() const { return enabled_.load(std::memory_order_acquire); }
  void set_enabled(bool on) { enabled_.store(on, std::memory_order_release); }
  bool closed() const;
  // Queues the event for the sinks; nothing once the channel is closed.
  void post(Event event);
  // Drops what waits, disconnects the sinks and lets the thread end (without waiting for it: the
  // caller may be inside one of the channel's own deliveries).
  void close();
  // Events queued and not yet handed to the sinks.
  size_t pending() const;

  // Waits until the delivery threads of the process have ended, at most for limit; answers
  // whether they have.
  static bool wait_for_threads(std::chrono::milliseconds limit);

 private:
  explicit Channel(const com::Guid &events_iid);
  void run();

  com::Ptr<SinkPoint> sinks_;
  std::atomic<bool> enabled_{true};
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Event> queue_;
  size_t taken_ = 0;  // taken off the queue by the thread, not yet handed to the sinks
  bool closed_ = false;
};

// The channels of a process.
class Registry {
 public:
  void add(std::shared_ptr<Channel> channel);
  // Takes the channel off the list and closes it.
  void close(Channel &channel);
  // Queues a copy of the event (copy_of) on every channel whose switch is on.
  void broadcast(const Event &event);
  size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Channel>> channels_;
};

}  // namespace hubs
