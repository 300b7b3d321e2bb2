// Apartments: how the threads of a process take part in calls between processes and threads.
//
// A thread of a single-threaded apartment owns the connections it opens and the objects it
// makes; they are called only on that thread. While it waits for a reply it serves every call
// that reaches it meanwhile, on any of its connections and from other threads, nested, so cycles
// of calls through several processes never deadlock. Its loop is one descriptor that a UI event
// loop can watch: when it is readable, dispatch_ready() serves what arrived.
//
// The multithreaded apartment serves incoming calls on a pool of threads, which grows whenever
// all of them are busy, and any of its threads may call out at the same time on one connection.
// A thread that uses the layer without entering an apartment is in a single-threaded one.
#pragma once

#include <functional>

#include "com/dispatch.h"

namespace com {

enum class ApartmentKind { single, multi };

// Enters the calling thread into an apartment for the scope's life; leaving it closes the
// connections the thread opened.
class ApartmentScope {
 public:
  explicit ApartmentScope(ApartmentKind kind = ApartmentKind::single);
  ~ApartmentScope();
  ApartmentScope(const ApartmentScope &) = delete;
  ApartmentScope &operator=(const ApartmentScope &) = delete;
};

// The descriptor of the calling thread's apartment: readable when a call, a reply or posted work
// is waiting.
int apartment_fd();
// Serves what is waiting, without blocking; posted work runs only when no call is under way.
void dispatch_ready();
// Runs work on this thread's apartment from its outermost loop, when no call is under way, after
// the work posted before it (on a pool thread in the multithreaded apartment).
void post(std::function<void()> work);
// Serves the apartment (posted work included) until done() answers true.
void run_until(const std::function<bool()> &done);

// Called whenever the calling thread's apartment waits: with its descriptor and whether the wait
// is inside an outgoing call (false for the idle loop). The hook returns when the descriptor may
// be readable (it may return early). Without a hook, the wait is a plain poll of the descriptor.
using WaitHook = std::function<void(int fd, bool in_call)>;
void set_wait_hook(WaitHook hook);

// A reference to object that another thread may use: its calls run on the thread that made
// this reference, through that thread's loop.
Ptr<IDispatch> marshal_to_thread(const Ptr<IDispatch> &object);

}  // namespace com
