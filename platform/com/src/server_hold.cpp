/*
 * Counts the live holds in the process and calls a registered function each time one ends.
 */
#include "com/server_hold.h"

#include <atomic>
#include <mutex>

namespace com {
namespace {

std::atomic<int> holds{0};
std::mutex wake_mutex;
std::function<void()> &wake_function() {
  static std::function<void()> wake;
  return wake;
}

}  // namespace

ServerHold::ServerHold() { holds.fetch_add(1, std::memory_order_acq_rel); }

ServerHold::~ServerHold() {
  holds.fetch_sub(1, std::memory_order_acq_rel);
  // The count has already fallen when wake runs. The mutex stays locked meanwhile, so wake must
  // neither end a hold nor call on_release().
  std::lock_guard lock(wake_mutex);
  if (wake_function()) wake_function()();
}

int ServerHold::count() { return holds.load(std::memory_order_acquire); }

void ServerHold::on_release(std::function<void()> wake) {
  std::lock_guard lock(wake_mutex);
  wake_function() = std::move(wake);
}

}  // namespace com
