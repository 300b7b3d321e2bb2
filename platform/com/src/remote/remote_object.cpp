// Proxies of remote objects.
#include "remote/remote_object.h"

#include "remote/connection.h"
#include "remote/typed_proxies.h"

namespace com::remote {

// Stands in for an object of the peer: names and calls go over the connection under the object's
// id, while references are counted here and the peer hears only of the last one going.
RemoteObject::RemoteObject(std::shared_ptr<Connection> connection, uint64_t id)
    : connection_(std::move(connection)), id_(id) {}

IUnknown *RemoteObject::QueryInterface(const Guid &wanted) {
  if (wanted == IUnknown::iid || wanted == IDispatch::iid) {
    AddRef();
    return this;
  }
  const TypedInterface *typed = typed_interface(wanted);
  // The local lookup comes first, so an interface without a typed proxy costs no round trip.
  if (typed == nullptr || !connection_->query(id_, wanted)) return nullptr;
  return typed->make(Ptr<IDispatch>(this));
}

uint32_t RemoteObject::Release() {
  uint32_t left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) {
    // Only the thread that took the count from 1 to 0 gets here; drop still needs the proxy, so it
    // precedes the delete.
    connection_->drop(this);
    delete this;
  }
  return left;
}

bool RemoteObject::add_ref_if_alive() {
  uint32_t count = count_.load(std::memory_order_relaxed);
  while (count != 0) {
    // A failed exchange reloads count, so a proxy that meanwhile fell to 0 is not revived.
    if (count_.compare_exchange_weak(count, count + 1, std::memory_order_relaxed)) return true;
  }
  return false;
}

DispId RemoteObject::GetIDOfName(std::string_view name) { return connection_->id_of_name(id_, name); }

Variant RemoteObject::Invoke(DispId id, uint16_t kind, std::span<Variant> args) {
  return connection_->invoke(id_, id, kind, args);
}

RemoteObject *remote_of(IUnknown *object) {
  if (object == nullptr) return nullptr;
  // The result carries no reference, since identity gives its own back on return: the caller must
  // keep object alive.
  Ptr<IUnknown> identity = Ptr<IUnknown>::adopt(object->QueryInterface(IUnknown::iid));
  return dynamic_cast<RemoteObject *>(identity.get());
}

}  // namespace com::remote
