// Connection points and firing events to their sinks.
#include "com/events.h"

#include <algorithm>

#include "com/array.h"
#include "com/late_binding.h"
#include "com/typed_proxy.h"

namespace com {

QV_COM_TABLE(IConnectionPoint,
             QV_COM_METHOD(IConnectionPoint, Advise, 1),
             QV_COM_METHOD(IConnectionPoint, Unadvise, 2),
             QV_COM_GET(IConnectionPoint, Sinks, 3))

QV_COM_TABLE(IConnectionPointContainer,
             QV_COM_METHOD(IConnectionPointContainer, FindConnectionPoint, 1))

namespace {

// A client connects its sink to an object of another process through these.
class ConnectionPointProxy final : public TypedProxy<IConnectionPoint> {
 public:
  using TypedProxy::TypedProxy;
  int32_t Advise(Ptr<IDispatch> sink) override { return forward<&IConnectionPoint::Advise>(sink); }
  void Unadvise(int32_t cookie) override { forward<&IConnectionPoint::Unadvise>(cookie); }
  Variant get_Sinks() override { return forward<&IConnectionPoint::get_Sinks>(); }
};

class ConnectionPointContainerProxy final : public TypedProxy<IConnectionPointContainer> {
 public:
  using TypedProxy::TypedProxy;
  Ptr<IConnectionPoint> FindConnectionPoint(const std::string &wanted) override {
    return forward<&IConnectionPointContainer::FindConnectionPoint>(wanted);
  }
};

}  // namespace

QV_COM_PROXY(IConnectionPoint, ConnectionPointProxy)
QV_COM_PROXY(IConnectionPointContainer, ConnectionPointContainerProxy)

int32_t ConnectionPoint::Advise(Ptr<IDispatch> sink) {
  // Refused here because fire calls each stored sink without testing it for null.
  if (!sink) raise(error_number(E_POINTER));
  std::lock_guard lock(mutex_);
  // Number and append happen under one lock, so the list stays in ascending cookie order, which
  // fire depends on. Cookies must also be above 0, where fire starts.
  int32_t cookie = next_cookie_++;
  connections_.emplace_back(cookie, std::move(sink));
  return cookie;
}

void ConnectionPoint::Unadvise(int32_t cookie) {
  Ptr<IDispatch> released;
  {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(connections_.begin(), connections_.end(),
                              [cookie](const auto &connection) { return connection.first == cookie; });
    if (found == connections_.end()) raise(error_number(CONNECT_E_NOCONNECTION));
    // Moved out first, so that erase destroys an empty pointer and releases nothing under the
    // lock.
    released = std::move(found->second);
    connections_.erase(found);
  }
  // The sink goes after the lock, since its release may come back to this point.
}

// Returns a copy that holds its own references, so callers can use the sinks without the lock
// while others connect or disconnect.
std::vector<Ptr<IDispatch>> ConnectionPoint::sinks() const {
  std::lock_guard lock(mutex_);
  std::vector<Ptr<IDispatch>> list;
  for (const auto &connection : connections_) list.push_back(connection.second);
  return list;
}

Variant ConnectionPoint::get_Sinks() {
  std::vector<Ptr<IDispatch>> list = sinks();
  // The upper bound is inclusive: three sinks give 0 to 2, and no sinks give 0 to -1, an empty
  // array.
  Array array(VarType::Object, {Bounds{0, static_cast<int32_t>(list.size()) - 1}});
  for (size_t i = 0; i < list.size(); ++i) array.set_at(static_cast<int64_t>(i), Variant(list[i]));
  return array;
}

// Calls the sinks one at a time without holding the lock, so a sink may connect, disconnect or
// fire again from its handler. With cookies 1, 2 and 3, if sink 1 removes 2, the next one called
// is 3; a sink added meanwhile has a higher cookie and is called too. The result is that of the
// last sink that handled the event.
Variant ConnectionPoint::fire(DispId id, std::span<Variant> args) {
  Variant last;
  int32_t after = 0;
  for (;;) {
    Ptr<IDispatch> sink;
    {
      std::lock_guard lock(mutex_);
      // Cookies only grow, so the next sink is the first with a cookie past the last one called.
      auto next = std::find_if(connections_.begin(), connections_.end(),
                               [after](const auto &connection) { return connection.first > after; });
      if (next == connections_.end()) break;
      after = next->first;
      // This extra reference keeps the sink alive during the call even if it is disconnected
      // meanwhile.
      sink = next->second;
    }
    try {
      last = sink->Invoke(id, invoke_method, args);
    } catch (const Error &error) {
      if (error.number() == err::server_unavailable) {
        // The sink's process is gone: every later event would fail on it too.
        std::lock_guard lock(mutex_);
        // Searched again by cookie, as the list may have changed during the call. The local sink
        // still holds a reference, so erasing does not run its release under the lock.
        std::erase_if(connections_, [after](const auto &connection) { return connection.first == after; });
      }
      // A sink without this member simply ignores the event, and the earlier result stands. Other
      // failures become an error value, and the remaining sinks are still called.
      if (error.number() != err::no_member) last = Variant::error(error.code());
    } catch (const std::exception &) {
      last = Variant::error(E_FAIL);
    }
  }
  return last;
}

ConnectionPoints::ConnectionPoints(std::initializer_list<Guid> events_iids) {
  for (const Guid &iid : events_iids) points_.push_back(make<ConnectionPoint>(iid));
}

// Gives null for an interface this object does not fire; if an IID was listed twice, the first
// point is used.
Ptr<ConnectionPoint> ConnectionPoints::point(const Guid &events_iid) const {
  for (const Ptr<ConnectionPoint> &point : points_) {
    if (point->events_iid() == events_iid) return point;
  }
  return nullptr;
}

Ptr<IConnectionPoint> ConnectionPoints::find(const std::string &iid) const {
  std::optional<Guid> wanted = Guid::parse(iid);
  // Text that is no valid GUID is treated like an unknown interface, so both raise the same error.
  Ptr<ConnectionPoint> found = wanted ? point(*wanted) : nullptr;
  if (!found) raise(error_number(CONNECT_E_NOCONNECTION));
  return found;
}

namespace {

Ptr<IConnectionPoint> point_of(const Variant &source, const Guid &events_iid) {
  // A source that offers no connection points fails with the same error as one that lacks this
  // interface.
  Ptr<IConnectionPointContainer> container = query<IConnectionPointContainer>(object_of(source));
  if (!container) raise(error_number(CONNECT_E_NOCONNECTION));
  return container->FindConnectionPoint(events_iid.text());
}

}  // namespace

// The caller must keep the returned cookie, since unadvise needs it to end the connection.
int32_t advise(const Variant &source, const Guid &events_iid, const Variant &sink) {
  return point_of(source, events_iid)->Advise(object_of(sink));
}

// Looks the point up again, so the interface must be the one given to advise: each point numbers
// its own cookies, and the same number may exist on another.
void unadvise(const Variant &source, const Guid &events_iid, int32_t cookie) {
  point_of(source, events_iid)->Unadvise(cookie);
}

}  // namespace com
