// Events: an object with events carries one connection point per outgoing interface, found by
// that interface's identifier. A client connects a sink (any object that answers late binding)
// and gets a cookie (1, 2, ...); a firing calls the sinks' member of a dispatch id in the order
// they connected, all with the same argument list, so a by-reference value that one sink writes
// is what the next one and the source see.
#pragma once

#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "com/member_table.h"
#include "com/object.h"

namespace com {

class IConnectionPoint : public IDispatch {
 public:
  QV_COM_INTERFACE("{B196B286-BAB4-101A-B69C-00AA00341D07}")
  // Connects sink; answers its cookie.
  virtual int32_t Advise(Ptr<IDispatch> sink) = 0;
  // Disconnects the sink of cookie; CONNECT_E_NOCONNECTION for a cookie not connected.
  virtual void Unadvise(int32_t cookie) = 0;
  // The connected sinks, in connection order, as a Variant array of objects.
  virtual Variant get_Sinks() = 0;
};

class IConnectionPointContainer : public IDispatch {
 public:
  QV_COM_INTERFACE("{B196B284-BAB4-101A-B69C-00AA00341D07}")
  // The connection point of the outgoing interface whose identifier the text gives;
  // CONNECT_E_NOCONNECTION when the object has none.
  virtual Ptr<IConnectionPoint> FindConnectionPoint(const std::string &iid) = 0;
};

class ConnectionPoint final : public Object<ConnectionPoint, IConnectionPoint> {
 public:
  explicit ConnectionPoint(const Guid &events_iid) : events_iid_(events_iid) {}

  const Guid &events_iid() const { return events_iid_; }
  int32_t Advise(Ptr<IDispatch> sink) override;
  void Unadvise(int32_t cookie) override;
  Variant get_Sinks() override;
  std::vector<Ptr<IDispatch>> sinks() const;

  // Calls member id of every sink with args. Each sink is held while it is called outside the
  // lock, so sinks may connect and disconnect meanwhile (a disconnected one is not called); a
  // sink without the member is passed over; a failing one stops nothing. Answers the result of
  // the last sink called (the Error value of its code when it failed), Empty with no sink.
  Variant fire(DispId id, std::span<Variant> args);

 private:
  Guid events_iid_;
  mutable std::mutex mutex_;
  std::vector<std::pair<int32_t, Ptr<IDispatch>>> connections_;
  int32_t next_cookie_ = 1;
};

// The connection points of an object, one per outgoing interface, for its FindConnectionPoint.
class ConnectionPoints {
 public:
  explicit ConnectionPoints(std::initializer_list<Guid> events_iids);
  // The point of an outgoing interface, or null.
  Ptr<ConnectionPoint> point(const Guid &events_iid) const;
  Ptr<IConnectionPoint> find(const std::string &iid) const;

 private:
  std::vector<Ptr<ConnectionPoint>> points_;
};

// Connects sink to the events events_iid of source; answers the cookie.
int32_t advise(const Variant &source, const Guid &events_iid, const Variant &sink);
void unadvise(const Variant &source, const Guid &events_iid, int32_t cookie);

}  // namespace com
