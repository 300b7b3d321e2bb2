// QorvContextMenus.QorvMenuControl: the context-menu control of the tree, as far as the tree
// sets it up: the keys of its node classes and menus, their root and the menu cache.
#include "com/events.h"
#include "context_menus_classes.h"
#include "interfaces/menu_control.h"

namespace objects {
namespace {

// Holds settings and an event connection point, and does no menu work itself. The two keys start
// empty and are stored as given, without being looked up in the settings.
class QorvMenuControl final
    : public com::Object<QorvMenuControl, qv::IQorvMenuControl, com::IConnectionPointContainer> {
 public:
  std::string get_NodeClassKey() override { return node_class_key_; }
  void put_NodeClassKey(const std::string &key) override { node_class_key_ = key; }
  int32_t get_RootSelector() override { return qv::machine_hive; }
  // The root is not stored: the getter answers machine_hive whatever happens here. Any other value
  // therefore raises an error, since accepting it would let a caller believe the root had moved.
  void put_RootSelector(int32_t root) override {
    if (root != qv::machine_hive) {
      throw com::Error(com::err::invalid_call, "QorvMenuControl:RootSelector",
                       "Only the machine's hive (2) holds menus");
    }
  }
  std::string get_ContextMenuKey() override { return context_menu_key_; }
  void put_ContextMenuKey(const std::string &key) override { context_menu_key_ = key; }
  bool get_MenuCache() override { return menu_cache_; }
  void put_MenuCache(bool cache) override { menu_cache_ = cache; }

  // The lookup is left to events_, which is built with one interface id, that of
  // IQorvMenuControlEvents.
  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &iid) override { return events_.find(iid); }

 private:
  std::string node_class_key_, context_menu_key_;
  // The cache flag reads as on until a caller turns it off.
  bool menu_cache_ = true;
  com::ConnectionPoints events_{qv::IQorvMenuControlEvents::iid};
};

}  // namespace

const com::ClassInfo menu_control_class{{.clsid = com::Guid::of("{2F6A1C83-5D47-4B9E-A0C2-7E13D94B8A56}"),
                                         .description = "QorvMenuControl Class",
                                         .progid = qv::menu_control_progid,
                                         .typelib = context_menus_typelib},
                                        &com::create_object<QorvMenuControl>};

}  // namespace objects
