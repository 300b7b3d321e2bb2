// The relay of the host's namespace notifications between tree controls: each control registers
// its INSEvent with INSEventHub (an object made from Sablecast.AOEventServer), gets its
// identifier through the ID let, and hears every change that the host's namespace or any
// registered control fires, its own included. The dispatch ids are the interfaces' slots.
#pragma once

#include <string>

#include "com/member_table.h"

namespace qv {

// The codes the relay passes on; any other reaches nobody.
inline constexpr int32_t NS_PROPERTY_CHANGED = 1;  // PropertyChanged(path, class, property, new, old)
inline constexpr int32_t NS_NODE_ADDED = 2;        // AddedADsNode(path, class, new value: the name)
inline constexpr int32_t NS_NODE_DELETED = 3;      // DeletedADsNode(path, class, old value: the name)
inline constexpr int32_t NS_NODE_RENAMED = 4;      // RenamedADsNode(path, new value, class, old value)

// What a registered client offers the relay and the host.
class INSEvent : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{03A6CDB2-9616-11D3-9151-0050DA2B1839}")
  virtual std::string get_ID() = 0;
  virtual void put_ID(const std::string &id) = 0;
  virtual void PropertyChanged(std::string &ads_path, std::string &ads_class, std::string &property_name,
                               std::string &new_value, std::string &old_value) = 0;
  virtual void PropertyAdded(std::string &ads_path, std::string &ads_class, std::string &property_name,
                             std::string &new_value) = 0;
  virtual void PropertyDeleted(std::string &ads_path, std::string &ads_class, std::string &property_name) = 0;
  virtual void AddedADsNode(std::string &ads_path, std::string &ads_class, std::string &info) = 0;
  virtual void DeletedADsNode(std::string &ads_path, std::string &ads_class, std::string &info) = 0;
  virtual void RenamedADsNode(std::string &old_ads_path, std::string &new_ads_name, std::string &ads_class,
                              std::string &info) = 0;
};

class INSEventHub : public com::IDispatch {
 public:
  QV_COM_INTERFACE("{854415C1-9B70-11D3-9152-0050DA2B1839}")
  // Keeps client (an object offering INSEvent) and gives it a new identifier through its ID let
  // before it returns; 13 for a value that offers no INSEvent.
  virtual void Register(com::Variant &client) = 0;
  // A code above reaches every registered client, the sender included, as the call it names;
  // the call returns once it is queued. Any other code reaches nobody.
  virtual void FireEvent(int32_t &code, com::Variant &object, std::string &ads_path, std::string &ads_class,
                         std::string &property_name, std::string &new_value, std::string &old_value) = 0;
  // Drops the client of that identifier; an unknown one changes nothing.
  virtual void Unregister(std::string &id) = 0;
};

namespace detail {
// As ao_event_hub_proxies: keeps the library with the typed proxies linked.
bool namespace_event_proxies();
inline const bool namespace_event_proxies_loaded = namespace_event_proxies();
}  // namespace detail

}  // namespace qv
