// The apartment loop. Everything that can wake it is one descriptor in its epoll set: each
// connection, each listener, an eventfd for posted work and calls from other threads, and a
// timer for waits with a deadline.
#include "remote/apartment_state.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "com/error.h"
#include "remote/connection.h"

namespace com::remote {
namespace {

// Points either at the shared multithreaded apartment or at own_apartment; only the
// single-threaded one is owned by its thread.
thread_local Apartment *this_thread_apartment = nullptr;
thread_local std::unique_ptr<Apartment> own_apartment;

Apartment &multithreaded() {
  static Apartment *instance = new Apartment(ApartmentKind::multi);  // lives as long as its threads
  return *instance;
}

// Registered without EPOLLET, so a descriptor that still has unread input is reported again by the
// next wait. The descriptor number is the event's data, by which serve_events() finds its handler.
void watch(int epoll, int fd) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = fd;
  if (::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) != 0) raise(err::out_of_memory);
}

}  // namespace

Pool::~Pool() {
  {
    // Setting the flag under the lock keeps a thread from testing it, missing the notification and
    // then sleeping for good.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread &thread : threads_) thread.join();
}

void Pool::submit(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  work_.push_back(std::move(work));
  // idle_ also counts threads that were notified but have not woken yet, hence the comparison with
  // the queue's length. With one idle thread and two items queued, 1 < 2 starts another thread, so
  // no item waits behind a running one.
  if (idle_ < work_.size()) {
    threads_.emplace_back([this] { serve(); });
  } else {
    ready_.notify_one();
  }
}

void Pool::serve() {
  Apartment::enter(ApartmentKind::multi);
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    ready_.wait(lock, [&] { return stopping_ || !work_.empty(); });
    --idle_;
    // The wait ends with an empty queue only when the pool is stopping, so work already queued is
    // still run before the thread ends.
    if (work_.empty()) return;
    std::function<void()> work = std::move(work_.front());
    work_.pop_front();
    // Work runs unlocked, so that it can submit more and other threads can take theirs.
    lock.unlock();
    work();
    lock.lock();
  }
}

// A single-threaded apartment belongs to the thread that constructs it, as home_ is taken here.
// The multithreaded one gets a pool and no descriptors.
Apartment::Apartment(ApartmentKind kind) : kind_(kind), home_(std::this_thread::get_id()) {
  if (kind_ == ApartmentKind::multi) {
    pool_ = std::make_unique<Pool>();
    return;
  }
  epoll_ = Fd(::epoll_create1(EPOLL_CLOEXEC));
  event_ = Fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  timer_ = Fd(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK));
  if (!epoll_ || !event_ || !timer_) raise(err::out_of_memory);
  watch(epoll_.get(), event_.get());
  watch(epoll_.get(), timer_.get());
}

Apartment::~Apartment() { close_all(); }

void Apartment::close_all() {
  while (!connections_.empty()) {
    auto first = connections_.begin();
    std::shared_ptr<Connection> connection = first->second;
    // Erased before close(), which calls remove() and may run code that changes the map; starting
    // again from begin() each time keeps no iterator across that call.
    connections_.erase(first);
    connection->close();
  }
}

Apartment &Apartment::current() {
  if (this_thread_apartment == nullptr) enter(ApartmentKind::single);
  return *this_thread_apartment;
}

void Apartment::enter(ApartmentKind kind) {
  if (kind == ApartmentKind::multi) {
    this_thread_apartment = &multithreaded();
    return;
  }
  own_apartment = std::make_unique<Apartment>(kind);
  this_thread_apartment = own_apartment.get();
}

void Apartment::leave() {
  this_thread_apartment = nullptr;
  own_apartment.reset();
}

// Every thread is at home in the multithreaded apartment.
bool Apartment::is_home() const { return !single() || std::this_thread::get_id() == home_; }

void Apartment::add(const std::shared_ptr<Connection> &connection) {
  if (!single()) {
    connection->start_reader();
    return;
  }
  watch(epoll_.get(), connection->fd());
  connections_[connection->fd()] = connection;
}

void Apartment::remove(const Connection *connection) {
  if (!single()) return;
  auto found = connections_.find(connection->fd());
  // Descriptor numbers are reused, so the entry under this number may already belong to a newer
  // connection; comparing the pointers keeps that one in place.
  if (found == connections_.end() || found->second.get() != connection) return;
  ::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, connection->fd(), nullptr);
  // The loop that serves this connection holds it while its handler runs.
  connections_.erase(found);
}

void Apartment::add_listener(int fd, std::function<void()> on_ready) {
  watch(epoll_.get(), fd);
  listeners_[fd] = std::move(on_ready);
}

void Apartment::remove_listener(int fd) {
  ::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, fd, nullptr);
  listeners_.erase(fd);
}

void Apartment::post(std::function<void()> work) {
  if (!single()) {
    pool_->submit(std::move(work));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
  }
  wake();
}

// Unlike posted work, a delivered call also runs in waits nested inside another call. The caller
// of call_at_home() is blocked on it, so leaving it for the outermost loop could stall both
// threads.
void Apartment::deliver(std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    delivered_.push_back(std::move(call));
  }
  wake();
}

void Apartment::wake() {
  if (!single()) return;
  uint64_t one = 1;
  // An eventfd adds up what is written and one read resets it, so several wakes can arrive as one.
  // The loops therefore empty their queues instead of taking one item per wake.
  [[maybe_unused]] ssize_t written = ::write(event_.get(), &one, sizeof(one));
}

// Holds the lock just for the removal; the work runs after it, and may post or deliver again.
bool Apartment::take(std::deque<std::function<void()>> &queue, std::function<void()> &work) {
  std::lock_guard lock(mutex_);
  if (queue.empty()) return false;
  work = std::move(queue.front());
  queue.pop_front();
  return true;
}

void Apartment::run_delivered() {
  std::function<void()> call;
  while (take(delivered_, call)) {
    Busy busy(*this);
    call();
  }
}

void Apartment::run_posted() {
  std::function<void()> work;
  // busy_ is tested before each item. It is 0 in the outermost loop and 1 while an item runs, so a
  // wait nested in that item finds 1 and leaves the remaining posted work alone.
  while (busy_ == 0 && take(posted_, work)) {
    Busy busy(*this);
    work();
  }
}

// Input already read into a connection's buffer no longer makes its descriptor ready, so epoll
// would sleep on it. The connections are collected first because serving one can add or remove
// entries of the map.
void Apartment::drain_buffered() {
  std::vector<std::shared_ptr<Connection>> buffered;
  for (auto &[fd, connection] : connections_) {
    if (connection->has_buffered()) buffered.push_back(connection);
  }
  for (auto &connection : buffered) connection->serve_buffered();
}

bool Apartment::serve_events(int timeout_ms) {
  epoll_event events[32];
  // At most 32 events are taken; others stay ready for the next pass. An interrupted wait gives
  // -1, which skips the loop and counts as nothing served.
  int count = ::epoll_wait(epoll_.get(), events, 32, timeout_ms);
  for (int i = 0; i < count; ++i) {
    int fd = events[i].data.fd;
    if (fd == event_.get()) {
      uint64_t value;
      [[maybe_unused]] ssize_t got = ::read(event_.get(), &value, sizeof(value));
    } else if (fd == timer_.get()) {
      uint64_t value;
      [[maybe_unused]] ssize_t got = ::read(timer_.get(), &value, sizeof(value));
    } else if (auto listener = listeners_.find(fd); listener != listeners_.end()) {
      // The copy keeps the function alive if it removes its own listener. The maps are searched
      // anew for each event, since an earlier handler may have removed a later one.
      std::function<void()> on_ready = listener->second;
      on_ready();
    } else if (auto connection = connections_.find(fd); connection != connections_.end()) {
      std::shared_ptr<Connection> keep = connection->second;
      keep->on_readable();
    }
  }
  return count > 0;
}

void Apartment::arm_timer(std::optional<Clock::time_point> deadline) {
  if (deadline) {
    auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - Clock::now());
    itimerspec when{};
    when.it_value.tv_sec = left.count() > 0 ? left.count() / 1000000000 : 0;
    // With 1.5 seconds left this sets 1 second and 500000000 nanoseconds. A deadline already past
    // is set to 1 nanosecond, because a time of zero would disarm the timer.
    when.it_value.tv_nsec = left.count() > 0 ? left.count() % 1000000000 : 1;
    ::timerfd_settime(timer_.get(), 0, &when, nullptr);
  }
}

// Each round serves buffered input and both queues before it tests done(), and done() before the
// deadline, so a result that is there wins over an expired deadline. With in_call set, busy_ stays
// above 0 and posted work waits.
bool Apartment::wait_until(const std::function<bool()> &done, bool in_call, std::optional<Clock::time_point> deadline) {
  if (!single()) raise(err::invalid_call);
  std::optional<Busy> busy;
  if (in_call) busy.emplace(*this);
  for (;;) {
    drain_buffered();
    run_delivered();
    run_posted();
    if (done()) return true;
    if (deadline && Clock::now() >= *deadline) return false;
    arm_timer(deadline);
    if (!hook_) {
      // Sleeps in the epoll set itself and serves what woke it; the queues are looked at again
      // before the next sleep.
      serve_events(-1);
      continue;
    }
    // A wake-up read here may announce work queued since the queues were looked at: look again
    // before handing the sleep to the hook, or it would sleep on work it already took the
    // signal of.
    if (serve_events(0)) continue;
    // The hook is given the epoll descriptor to sleep on; whatever it woke for is then served
    // without blocking.
    hook_(epoll_.get(), in_call);
    serve_events(0);
  }
}

void Apartment::dispatch_ready() {
  if (!single()) return;
  // The wake signal is consumed before the queues are looked at, so work queued after that look
  // leaves a new signal behind.
  serve_events(0);
  drain_buffered();
  run_delivered();
  run_posted();
}

Completion::Completion() {
  Apartment &apartment = Apartment::current();
  // A null home_ selects the condition variable, as the multithreaded apartment has no loop to
  // wait in.
  home_ = apartment.single() ? &apartment : nullptr;
}

void Completion::complete() {
  if (home_ != nullptr) {
    Apartment *home = home_;
    // On the home thread itself the wait looks at done before it sleeps again.
    bool at_home = home->is_home();
    // From this store on the waiter may return and destroy this Completion, so no member is
    // touched afterwards; home and at_home were taken before it.
    done_.store(true, std::memory_order_release);
    if (!at_home) home->wake();
    return;
  }
  // Storing and notifying under the lock keeps the waiter from missing the signal, and from
  // returning and destroying cv_ before notify_all() is finished.
  std::lock_guard lock(mutex_);
  done_.store(true, std::memory_order_release);
  cv_.notify_all();
}

bool Completion::wait(bool in_call, std::optional<Clock::time_point> deadline) {
  if (home_ != nullptr) return home_->wait_until([this] { return done(); }, in_call, deadline);
  std::unique_lock lock(mutex_);
  if (!deadline) {
    cv_.wait(lock, [this] { return done(); });
    return true;
  }
  return cv_.wait_until(lock, *deadline, [this] { return done(); });
}

}  // namespace com::remote
