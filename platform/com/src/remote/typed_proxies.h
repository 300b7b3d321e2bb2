// The interfaces that have typed proxies in this process: their member tables, which also serve
// the calls made through such proxies, and the makers of the proxies.
#pragma once

#include "com/typed_proxy.h"

namespace com::remote {

struct TypedInterface {
  const InterfaceTable *table;
  detail::MakeTypedProxy make;
};

// The interface of iid, or nullptr when it has no typed proxy here.
const TypedInterface *typed_interface(const Guid &iid);

}  // namespace com::remote
