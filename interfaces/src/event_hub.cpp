/*
 * Connects the event interfaces to COM automation, with dispatch-id tables for four of them and
 * proxies for three. RegisterForEvents, on the hub or the sender, returns an IQorvEventServer
 * pointer, and through that a subscriber switches events on or off and closes. Events go in
 * through FireEvent or, on the hub, also as a group through FireBlockEvent. IQorvEventServerEvents
 * lists the matching notifications and has a table only.
 */
#include "interfaces/event_hub.h"

#include "com/typed_proxy.h"

namespace qv {

// Ids need to be unique only within one interface, so the hub and sender tables below can both use
// 0x60010000 and 0x60010001. In those tables, a required count of 2 on FireEvent covers code and
// path and leaves value1 to value5.
QV_COM_TABLE(IQorvEventServer,
             QV_COM_GET(IQorvEventServer, EventsEnabled, 0x68030000),
             QV_COM_LET(IQorvEventServer, EventsEnabled, 0x68030000),
             QV_COM_METHOD(IQorvEventServer, Close, 0x60030001))

QV_COM_TABLE(IQorvEventHub,
             QV_COM_METHOD(IQorvEventHub, RegisterForEvents, 0x60010000),
             QV_COM_METHOD(IQorvEventHub, FireEvent, 0x60010001, com::required(2)),
             QV_COM_METHOD(IQorvEventHub, FireBlockEvent, 0x60010002, com::required(2)))

QV_COM_TABLE(IQorvEventSender,
             QV_COM_METHOD(IQorvEventSender, RegisterForEvents, 0x60010000),
             QV_COM_METHOD(IQorvEventSender, FireEvent, 0x60010001, com::required(2)))

QV_COM_TABLE(IQorvEventServerEvents,
             QV_COM_METHOD(IQorvEventServerEvents, AddedRecord, 1, com::required(0)),
             QV_COM_METHOD(IQorvEventServerEvents, UpdatedRecord, 2, com::required(0)),
             QV_COM_METHOD(IQorvEventServerEvents, DeletedRecord, 3, com::required(0)),
             QV_COM_METHOD(IQorvEventServerEvents, MovedRecord, 4, com::required(0)),
             QV_COM_METHOD(IQorvEventServerEvents, AddedTag, 5, com::required(0)),
             QV_COM_METHOD(IQorvEventServerEvents, UpdatedTag, 6, com::required(0)),
             QV_COM_METHOD(IQorvEventServerEvents, DeletedTag, 7, com::required(0)),
             QV_COM_METHOD(IQorvEventServerEvents, UpdatedFile, 8, com::required(0)),
             QV_COM_METHOD(IQorvEventServerEvents, DeletedFile, 9, com::required(0)),
             QV_COM_METHOD(IQorvEventServerEvents, BlockEvent, 10, com::required(0)))

namespace {

class EventServerProxy final : public com::TypedProxy<IQorvEventServer> {
 public:
  using TypedProxy::TypedProxy;
  bool get_EventsEnabled() override { return forward<&IQorvEventServer::get_EventsEnabled>(); }
  void put_EventsEnabled(bool enabled) override { forward<&IQorvEventServer::put_EventsEnabled>(enabled); }
  void Close() override { forward<&IQorvEventServer::Close>(); }
};

class EventHubProxy final : public com::TypedProxy<IQorvEventHub> {
 public:
  using TypedProxy::TypedProxy;
  com::Ptr<IQorvEventServer> RegisterForEvents(int32_t category) override {
    return forward<&IQorvEventHub::RegisterForEvents>(category);
  }
  // All seven parameters are non-const references, so callers need real variables, not literals.
  // The sender's FireEvent takes code by value and const Variants instead, so the two overrides
  // are not interchangeable.
  void FireEvent(int32_t &code, com::Variant &path, com::Variant &value1, com::Variant &value2,
                 com::Variant &value3, com::Variant &value4, com::Variant &value5) override {
    forward<&IQorvEventHub::FireEvent>(code, path, value1, value2, value3, value4, value5);
  }
  // The required count of 2 covers block_identifier and number_of_events, leaving seven Variants.
  // Nothing here compares number_of_events with what those Variants contain.
  void FireBlockEvent(const com::Variant &block_identifier, int32_t number_of_events, com::Variant &event_types,
                      com::Variant &objects, com::Variant &parameters1, com::Variant &parameters2,
                      com::Variant &parameters3, com::Variant &parameters4, com::Variant &parameters5) override {
    forward<&IQorvEventHub::FireBlockEvent>(block_identifier, number_of_events, event_types, objects, parameters1,
                                            parameters2, parameters3, parameters4, parameters5);
  }
};

class EventSenderProxy final : public com::TypedProxy<IQorvEventSender> {
 public:
  using TypedProxy::TypedProxy;
  com::Ptr<IQorvEventServer> RegisterForEvents(int32_t category) override {
    return forward<&IQorvEventSender::RegisterForEvents>(category);
  }
  void FireEvent(int32_t code, const com::Variant &path, const com::Variant &value1, const com::Variant &value2,
                 const com::Variant &value3, const com::Variant &value4, const com::Variant &value5) override {
    forward<&IQorvEventSender::FireEvent>(code, path, value1, value2, value3, value4, value5);
  }
};

}  // namespace

// A further interface needs three matching edits to get a proxy: a table, a proxy class overriding
// its members, and a line here.
QV_COM_PROXY(IQorvEventServer, EventServerProxy)
QV_COM_PROXY(IQorvEventHub, EventHubProxy)
QV_COM_PROXY(IQorvEventSender, EventSenderProxy)

bool detail::event_hub_proxies() { return true; }

}  // namespace qv
