// Typed proxies: the interfaces that have them, and their calls.
#include "remote/typed_proxies.h"

#include <map>
#include <mutex>

#include "remote/connection.h"
#include "remote/remote_object.h"

namespace com {
namespace remote {
namespace {

struct Interfaces {
  std::mutex mutex;
  std::map<Guid, TypedInterface> by_iid;
};

Interfaces &interfaces() {
  // Built on first use, so a registration made during static initialization finds it ready.
  static Interfaces instance;
  return instance;
}

}  // namespace

// The pointer outlives the lock because map entries stay where they are when others are added, and
// nothing here erases one.
const TypedInterface *typed_interface(const Guid &iid) {
  std::lock_guard lock(interfaces().mutex);
  auto found = interfaces().by_iid.find(iid);
  return found == interfaces().by_iid.end() ? nullptr : &found->second;
}

}  // namespace remote

namespace detail {

void add_typed_proxy(const InterfaceTable &table, MakeTypedProxy make) {
  std::lock_guard lock(remote::interfaces().mutex);
  // A second registration of an IID replaces the first. Only the table's address is kept, so the
  // table must live on.
  remote::interfaces().by_iid[table.iid()] = remote::TypedInterface{&table, make};
}

Variant call_member(IDispatch *remote, const Guid &iid, const Member &member, std::span<Variant> args) {
  remote::RemoteObject *proxy = remote::remote_of(remote);
  // A local object is invoked directly; only the call through the connection carries the IID.
  if (proxy == nullptr) return remote->Invoke(member.dispid, member.kind, args);
  return proxy->connection()->invoke(proxy->id(), member.dispid, member.kind, args, &iid);
}

}  // namespace detail
}  // namespace com
