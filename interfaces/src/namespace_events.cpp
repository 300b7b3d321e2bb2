/*
 * Carries namespace change notifications over COM automation, with a table and a proxy for both
 * INSEvent and INSEventHub. A client is passed to the hub's Register, a change is reported through
 * FireEvent as a code with an object and strings, and Unregister takes a string id. INSEvent
 * splits changes into six members, three for properties and three for nodes.
 */
#include "interfaces/namespace_events.h"

#include "com/typed_proxy.h"

namespace qv {

// The ID pair shares 3 and the next entry is 5, so 4 is unused in this table, while INSEventHub
// uses 4 for FireEvent.
QV_COM_TABLE(INSEvent,
             QV_COM_GET(INSEvent, ID, 3),
             QV_COM_LET(INSEvent, ID, 3),
             QV_COM_METHOD(INSEvent, PropertyChanged, 5),
             QV_COM_METHOD(INSEvent, PropertyAdded, 6),
             QV_COM_METHOD(INSEvent, PropertyDeleted, 7),
             QV_COM_METHOD(INSEvent, AddedADsNode, 8),
             QV_COM_METHOD(INSEvent, DeletedADsNode, 9),
             QV_COM_METHOD(INSEvent, RenamedADsNode, 10))

QV_COM_TABLE(INSEventHub,
             QV_COM_METHOD(INSEventHub, Register, 3),
             QV_COM_METHOD(INSEventHub, FireEvent, 4),
             QV_COM_METHOD(INSEventHub, Unregister, 5))

namespace {

class NSEventProxy final : public com::TypedProxy<INSEvent> {
 public:
  using TypedProxy::TypedProxy;
  std::string get_ID() override { return forward<&INSEvent::get_ID>(); }
  void put_ID(const std::string &id) override { forward<&INSEvent::put_ID>(id); }
  // The new value comes before the old one, and all five parameters are strings, so reversing the
  // last two would compile and report the change backwards.
  void PropertyChanged(std::string &ads_path, std::string &ads_class, std::string &property_name,
                       std::string &new_value, std::string &old_value) override {
    forward<&INSEvent::PropertyChanged>(ads_path, ads_class, property_name, new_value, old_value);
  }
  void PropertyAdded(std::string &ads_path, std::string &ads_class, std::string &property_name,
                     std::string &new_value) override {
    forward<&INSEvent::PropertyAdded>(ads_path, ads_class, property_name, new_value);
  }
  void PropertyDeleted(std::string &ads_path, std::string &ads_class, std::string &property_name) override {
    forward<&INSEvent::PropertyDeleted>(ads_path, ads_class, property_name);
  }
  void AddedADsNode(std::string &ads_path, std::string &ads_class, std::string &info) override {
    forward<&INSEvent::AddedADsNode>(ads_path, ads_class, info);
  }
  void DeletedADsNode(std::string &ads_path, std::string &ads_class, std::string &info) override {
    forward<&INSEvent::DeletedADsNode>(ads_path, ads_class, info);
  }
  // Unlike the other notifications, this one has ads_class third, because the old path and the new
  // name come first.
  void RenamedADsNode(std::string &old_ads_path, std::string &new_ads_name, std::string &ads_class,
                      std::string &info) override {
    forward<&INSEvent::RenamedADsNode>(old_ads_path, new_ads_name, ads_class, info);
  }
};

class NSEventHubProxy final : public com::TypedProxy<INSEventHub> {
 public:
  using TypedProxy::TypedProxy;
  // Registration takes the client as a Variant, but Unregister takes a string, so a caller must
  // know the id and cannot simply pass the same object again.
  void Register(com::Variant &client) override { forward<&INSEventHub::Register>(client); }
  void FireEvent(int32_t &code, com::Variant &object, std::string &ads_path, std::string &ads_class,
                 std::string &property_name, std::string &new_value, std::string &old_value) override {
    forward<&INSEventHub::FireEvent>(code, object, ads_path, ads_class, property_name, new_value, old_value);
  }
  void Unregister(std::string &id) override { forward<&INSEventHub::Unregister>(id); }
};

}  // namespace

QV_COM_PROXY(INSEvent, NSEventProxy)
QV_COM_PROXY(INSEventHub, NSEventHubProxy)

bool detail::namespace_event_proxies() { return true; }

}  // namespace qv
