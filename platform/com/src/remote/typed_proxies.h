// The makers of typed proxies, one per interface, each wrapping a late-bound proxy.
#pragma once

#include <functional>

#include "com/dispatch.h"

namespace com::remote {

// Answers the typed proxy's pointer for the interface, with one reference.
using TypedProxyMaker = std::function<IUnknown *(Ptr<IDispatch> remote)>;

void add_typed_proxy_maker(const Guid &iid, TypedProxyMaker make);
// The maker for an interface, or nullptr when none was added.
const TypedProxyMaker *typed_proxy_maker(const Guid &iid);

}  // namespace com::remote
