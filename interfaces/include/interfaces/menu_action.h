// What menu items and the tree's label edits and keys call on outside objects: an action object
// (IMenuAction) takes named values and runs a command; a status object (INSStatus) takes named
// values and says whether an operation is allowed (1); IBusyStatus says whether an object is
// still working (1). The dispatch ids are the interfaces' slots.
#pragma once

#include <string>

#include "com/member_table.h"

namespace qv {

class IMenuAction : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{14C3C168-E2F1-11D2-8D58-00600833401A}")
  // Forgets the values of an earlier run.
  virtual void ClearProperties() = 0;
  // Runs the command with the values set; a status the object defines.
  virtual int32_t Execute(const std::string &command) = 0;
  virtual com::Variant GetProperty(const std::string &name) = 0;
  // The names of the commands the object runs, an array from element 0.
  virtual com::Variant get_Commands() = 0;
  // The names of the values a command needs, an array from element 0.
  virtual com::Variant RequiredProperties(const std::string &command) = 0;
  // "" when all is well, else a text to show.
  virtual std::string GetLastError() = 0;
  virtual void SetProperty(const std::string &name, const com::Variant &value) = 0;
  virtual int32_t SetObject(const com::Ptr<com::IDispatch> &object) = 0;
};

class INSStatus : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{ECC59D3C-DD05-11D2-8D3E-00600833401A}")
  virtual void ClearProperties() = 0;
  // 1 when the operation is allowed with the values set, else 0.
  virtual int16_t Status() = 0;
  virtual std::string GetLastError() = 0;
  // The names of the values wanted, an array from element 0.
  virtual com::Variant RequiredProperties() = 0;
  virtual void SetProperty(const std::string &name, const com::Variant &value) = 0;
};

class IBusyStatus : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{33B904E0-EFB0-11D3-9166-0050DA2B1839}")
  // 1 while the object is working.
  virtual int32_t BusyState() = 0;
};

namespace detail {
// As ao_event_hub_proxies: keeps the library with the typed proxies linked.
bool menu_action_proxies();
inline const bool menu_action_proxies_loaded = menu_action_proxies();
}  // namespace detail

}  // namespace qv
