/*
 * Wraps a connection point and remembers the cookies it issues, so that closing a channel can
 * disconnect the sinks still connected.
 */
#include "sink_point.h"

#include <algorithm>

#include "com/apartment.h"
#include "com/error.h"

namespace hubs {

int32_t SinkPoint::Advise(com::Ptr<com::IDispatch> sink) {
  if (!sink) com::raise(com::error_number(com::E_POINTER));
  int32_t cookie = point_->Advise(com::marshal_to_thread(sink));
  std::lock_guard lock(mutex_);
  cookies_.push_back(cookie);
  return cookie;
}

void SinkPoint::Unadvise(int32_t cookie) {
  point_->Unadvise(cookie);
  std::lock_guard lock(mutex_);
  std::erase(cookies_, cookie);
}

void SinkPoint::disconnect_all() {
  std::vector<int32_t> cookies;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole list under the lock lets the disconnecting run without it, and a second
    // call finds nothing left to do.
    cookies.swap(cookies_);
  }
  for (int32_t cookie : cookies) {
    try {
      point_->Unadvise(cookie);
    } catch (const com::Error &) {
      // Already gone.
    }
  }
}

}  // namespace hubs
