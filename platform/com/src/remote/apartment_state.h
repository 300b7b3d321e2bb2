// The state behind an apartment: for a single-threaded one, the epoll set over its connections,
// listeners, posted work and calls from other threads, and the loop that waits in it; for the
// multithreaded one, the pool that serves incoming calls.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "com/apartment.h"
#include "remote/socket.h"

namespace com::remote {

class Connection;
using Clock = std::chrono::steady_clock;

// Threads that serve work; one more starts whenever all are busy.
class Pool {
 public:
  ~Pool();
  void submit(std::function<void()> work);

 private:
  void serve();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> work_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

class Apartment {
 public:
  explicit Apartment(ApartmentKind kind);
  ~Apartment();
  Apartment(const Apartment &) = delete;
  Apartment &operator=(const Apartment &) = delete;

  // The calling thread's apartment, a single-threaded one entered on first use.
  static Apartment &current();
  static void enter(ApartmentKind kind);
  static void leave();

  ApartmentKind kind() const { return kind_; }
  bool single() const { return kind_ == ApartmentKind::single; }
  // Whether the calling thread may act on this apartment's objects directly.
  bool is_home() const;
  int fd() const { return epoll_.get(); }

  // Single-threaded: connections and listeners the loop serves. Multithreaded: a reader thread
  // per connection.
  void add(const std::shared_ptr<Connection> &connection);
  void remove(const Connection *connection);
  void add_listener(int fd, std::function<void()> on_ready);
  void remove_listener(int fd);

  // Work for the outermost loop.
  void post(std::function<void()> work);
  // A call from another thread, served in any wait.
  void deliver(std::function<void()> call);
  // Makes the loop look again at what it waits for.
  void wake();

  // Serves until done() is true; false when the deadline passed first.
  bool wait_until(const std::function<bool()> &done, bool in_call, std::optional<Clock::time_point> deadline = {});
  void dispatch_ready();
  void set_hook(WaitHook hook) { hook_ = std::move(hook); }
  // Runs work on the pool (multithreaded apartment only).
  void run_on_pool(std::function<void()> work) { pool_->submit(std::move(work)); }

  // Serving an incoming call counts as being inside a call, so posted work waits for it.
  class Busy {
   public:
    explicit Busy(Apartment &apartment) : apartment_(apartment) { ++apartment_.busy_; }
    ~Busy() { --apartment_.busy_; }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

   private:
    Apartment &apartment_;
  };

 private:
  // Serves what the descriptors have ready; whether any was.
  bool serve_events(int timeout_ms);
  void drain_buffered();
  bool take(std::deque<std::function<void()>> &queue, std::function<void()> &work);
  void run_delivered();
  void run_posted();
  // Sets the timer of the epoll set to the deadline, when there is one.
  void arm_timer(std::optional<Clock::time_point> deadline);
  void close_all();

  ApartmentKind kind_;
  std::thread::id home_;
  Fd epoll_;
  Fd event_;
  Fd timer_;
  WaitHook hook_;
  int busy_ = 0;
  std::map<int, std::shared_ptr<Connection>> connections_;
  std::map<int, std::function<void()>> listeners_;
  std::mutex mutex_;  // guards the two queues
  std::deque<std::function<void()>> posted_;
  std::deque<std::function<void()>> delivered_;
  std::unique_ptr<Pool> pool_;
};

// One waiter's result: done on any thread, waited for in the waiter's apartment, which keeps
// serving meanwhile when it is a single-threaded one.
class Completion {
 public:
  Completion();
  void complete();
  bool done() const { return done_.load(std::memory_order_acquire); }
  // False when the deadline passed first.
  bool wait(bool in_call, std::optional<Clock::time_point> deadline = {});

 private:
  std::atomic<bool> done_{false};
  Apartment *home_;
  std::mutex mutex_;
  std::condition_variable cv_;
};

// Runs call on the apartment's own thread and answers its result (or throws its error): directly
// there, through its loop from another thread, the caller's own apartment serving meanwhile.
template <class F>
auto call_at_home(Apartment &home, F &&call) {
  if (home.is_home()) return call();
  using R = decltype(call());
  Completion done;
  std::exception_ptr failure;
  std::optional<R> result;
  home.deliver([&] {
    try {
      result.emplace(call());
    } catch (...) {
      failure = std::current_exception();
    }
    done.complete();
  });
  done.wait(true);
  if (failure) std::rethrow_exception(failure);
  return std::move(*result);
}

}  // namespace com::remote
