// The channel of an event object and the thread that delivers its events.
#include <thread>

#include "com/apartment.h"
#include "com/error.h"
#include "hubs/delivery.h"
#include "sink_point.h"

namespace hubs {
namespace {

struct Threads {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
};

Threads &threads() {
  static Threads *instance = new Threads;  // outlives the threads that end during exit
  return *instance;
}

}  // namespace

Channel::Channel(const com::Guid &events_iid) : sinks_(com::make<SinkPoint>(events_iid)) {}

Channel::~Channel() = default;

std::shared_ptr<Channel> Channel::open(const com::Guid &events_iid) {
  std::shared_ptr<Channel> channel(new Channel(events_iid));
  {
    std::lock_guard lock(threads().mutex);
    ++threads().running;
  }
  // The thread keeps the channel until close lets it end.
  std::thread([channel]() mutable {
    channel->run();
    channel.reset();
    std::lock_guard lock(threads().mutex);
    --threads().running;
    threads().ended.notify_all();
  }).detach();
  return channel;
}

com::Ptr<com::IConnectionPoint> Channel::find_point(const std::string &iid) const {
  std::optional<com::Guid> wanted = com::Guid::parse(iid);
  if (!wanted || *wanted != sinks_->events_iid()) com::raise(com::error_number(com::CONNECT_E_NOCONNECTION));
  return sinks_;
}

bool Channel::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

void Channel::post(Event event) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    queue_.push_back(std::move(event));
  }
  ready_.notify_one();
}

void Channel::close() {
  std::deque<Event> dropped;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    dropped.swap(queue_);
    taken_ = 0;
  }
  ready_.notify_one();
  sinks_->disconnect_all();
}

size_t Channel::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + taken_;
}

void Channel::run() {
  com::ApartmentScope apartment(com::ApartmentKind::multi);
  std::deque<Event> taken;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return closed_ || !queue_.empty(); });
      if (closed_) return;
      taken.swap(queue_);
      taken_ = taken.size();
    }
    // Everything queued so far is taken at once and handed over in order; a close meanwhile
    // drops the rest, as it drops what still waits in the queue.
    for (Event &event : taken) {
      {
        std::lock_guard lock(mutex_);
        if (closed_) return;
        --taken_;
      }
      // A sink's failure is its own: the others and the later events go on.
      sinks_->fire(event.id, event.args);
    }
    taken.clear();
  }
}

bool Channel::wait_for_threads(std::chrono::milliseconds limit) {
  std::unique_lock lock(threads().mutex);
  return threads().ended.wait_for(lock, limit, [] { return threads().running == 0; });
}

}  // namespace hubs
