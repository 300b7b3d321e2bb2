// The context-menu control of the configuration tree (QorvContextMenus.QorvMenuControl): where
// the node classes and the context menus are kept in the machine settings, and whether menus
// once built are kept for the next request. It asks its container for the values of menu
// properties (GetPropertyValues) and reports the item the user chose (ItemClick).
#pragma once

#include <string>

#include "com/member_table.h"

namespace qv {

inline constexpr const char *menu_control_progid = "QorvContextMenus.QorvMenuControl";

class IQorvMenuControl : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{6B0E2D53-91C4-4A7F-8E35-2C9D7A1B4F60}")
  // The key of the node classes below the root.
  virtual std::string get_NodeClassKey() = 0;
  virtual void put_NodeClassKey(const std::string &key) = 0;
  // The root of both keys: only the machine's (2); another value is refused with 5.
  virtual int32_t get_RootSelector() = 0;
  virtual void put_RootSelector(int32_t root) = 0;
  // The key of the context menus below the root.
  virtual std::string get_ContextMenuKey() = 0;
  virtual void put_ContextMenuKey(const std::string &key) = 0;
  // Whether menus built once are kept; True when the control is made.
  virtual bool get_MenuCache() = 0;
  virtual void put_MenuCache(bool cache) = 0;
};

class IQorvMenuControlEvents : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{6B0E2D54-91C4-4A7F-8E35-2C9D7A1B4F60}")
  virtual void ItemClick(com::Ptr<com::IDispatch> &item) = 0;
  // The container fills each property of the collection with its value.
  virtual void GetPropertyValues(com::Ptr<com::IDispatch> &properties) = 0;
};

}  // namespace qv
