// The makers of typed proxies, added as their interfaces' libraries load.
#include "remote/typed_proxies.h"

#include <map>
#include <mutex>

namespace com::remote {
namespace {

struct Makers {
  std::mutex mutex;
  std::map<Guid, TypedProxyMaker> by_iid;
};

Makers &makers() {
  static Makers instance;
  return instance;
}

}  // namespace

void add_typed_proxy_maker(const Guid &iid, TypedProxyMaker make) {
  std::lock_guard lock(makers().mutex);
  makers().by_iid[iid] = std::move(make);
}

const TypedProxyMaker *typed_proxy_maker(const Guid &iid) {
  std::lock_guard lock(makers().mutex);
  auto found = makers().by_iid.find(iid);
  return found == makers().by_iid.end() ? nullptr : &found->second;
}

}  // namespace com::remote
