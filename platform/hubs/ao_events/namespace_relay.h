// The relay of namespace notifications: the registered clients, each with its identifier and a
// channel of the delivery core, so that a client hears the changes in the order they were fired
// and a slow one holds up nobody else.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "hubs/delivery.h"
#include "interfaces/namespace_events.h"

namespace ao_events {

class NamespaceRelay {
 public:
  // Keeps the client and answers its new identifier, which the client has been given through its
  // ID let when this returns.
  std::string add(const com::Ptr<qv::INSEvent> &client);
  // Queues for every client the INSEvent call that a FireEvent code stands for, with the texts
  // it takes; another code reaches nobody.
  void fire(int32_t code, const std::string &ads_path, const std::string &ads_class, const std::string &property_name,
            const std::string &new_value, const std::string &old_value);
  void remove(const std::string &id);

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<hubs::Channel>> clients_;
  int64_t issued_ = 0;
  hubs::Registry registry_;
};

// The relay of this process.
NamespaceRelay &namespace_relay();

}  // namespace ao_events
