/*
 * Numbers the members of the event hub and of its event interface, and supplies a typed proxy for
 * the hub alone. A C++ call on the proxy goes through the matching override into forward, which is
 * given the interface member as a template argument.
 */
#include "interfaces/ao_event_hub.h"

#include "com/typed_proxy.h"

namespace qv {

// FireEvent takes seven arguments and requires two, so code and object must be given while extra1
// to extra5 may be left out.
QV_COM_TABLE(IAOEventHub,
             QV_COM_METHOD(IAOEventHub, RegisterForEvents, 0x60010000),
             QV_COM_METHOD(IAOEventHub, FireEvent, 0x60010001, com::required(2)))

QV_COM_TABLE(IAOEventServerEvents,
             QV_COM_METHOD(IAOEventServerEvents, AOInstanceUpdated, 1, com::required(0)),
             QV_COM_METHOD(IAOEventServerEvents, AOInstanceCreated, 2, com::required(0)),
             QV_COM_METHOD(IAOEventServerEvents, AOInstanceDeleted, 3, com::required(0)),
             QV_COM_METHOD(IAOEventServerEvents, APPObjectUpdate, 5, com::required(0)),
             QV_COM_METHOD(IAOEventServerEvents, TemplateVarUpdate, 6, com::required(0)),
             QV_COM_METHOD(IAOEventServerEvents, APPObjectDelete, 7, com::required(0)),
             QV_COM_METHOD(IAOEventServerEvents, TemplateVarDelete, 8, com::required(0)))

namespace {

class AOEventHubProxy final : public com::TypedProxy<IAOEventHub> {
 public:
  using TypedProxy::TypedProxy;
  com::Ptr<com::IDispatch> RegisterForEvents() override { return forward<&IAOEventHub::RegisterForEvents>(); }
  // All seven parameters are non-const references, so a caller needs a variable for each one.
  void FireEvent(int32_t &code, com::Variant &object, com::Variant &extra1, com::Variant &extra2,
                 com::Variant &extra3, com::Variant &extra4, com::Variant &extra5) override {
    forward<&IAOEventHub::FireEvent>(code, object, extra1, extra2, extra3, extra4, extra5);
  }
};

}  // namespace

QV_COM_PROXY(IAOEventHub, AOEventHubProxy)

bool detail::ao_event_hub_proxies() { return true; }

}  // namespace qv
