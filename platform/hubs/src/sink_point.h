// The connection point of a channel: the sinks of one event object. A sink of this process is
// reached through its own thread, since the channel's thread delivers.
#pragma once

#include <mutex>
#include <span>
#include <vector>

#include "com/events.h"

namespace hubs {

class SinkPoint final : public com::Object<SinkPoint, com::IConnectionPoint> {
 public:
  explicit SinkPoint(const com::Guid &events_iid) : point_(com::make<com::ConnectionPoint>(events_iid)) {}

  const com::Guid &events_iid() const { return point_->events_iid(); }
  int32_t Advise(com::Ptr<com::IDispatch> sink) override;
  void Unadvise(int32_t cookie) override;
  com::Variant get_Sinks() override { return point_->get_Sinks(); }

  // Calls member id of every sink in connection order; a sink whose process is gone is dropped.
  void fire(com::DispId id, std::span<com::Variant> args) { point_->fire(id, args); }
  void disconnect_all();

 private:
  com::Ptr<com::ConnectionPoint> point_;
  std::mutex mutex_;
  std::vector<int32_t> cookies_;
};

}  // namespace hubs
