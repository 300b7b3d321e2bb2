#include "event_queue.h"

#include <utility>

namespace qorvgrid {

EventQueue::Busy::Busy(EventQueue &queue) : queue_(queue) { ++queue_.busy_; }

EventQueue::Busy::~Busy() {
  if (--queue_.busy_ == 0) queue_.drain();
}

void EventQueue::deliver(std::function<void()> event) {
  // An event that arrives while earlier ones are handled waits behind them, keeping the order.
  waiting_.push_back(std::move(event));
  if (busy_ == 0) drain();
}

void EventQueue::drain() {
  if (draining_) return;
  draining_ = true;
  while (busy_ == 0 && !waiting_.empty()) {
    std::function<void()> next = std::move(waiting_.front());
    waiting_.pop_front();
    try {
      next();
    } catch (...) {
      // A handler's failure must not stop the events behind it; handlers report their own.
    }
  }
  draining_ = false;
}

}  // namespace qorvgrid
