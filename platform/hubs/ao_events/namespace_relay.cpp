/*
 * Passes namespace changes to registered clients, each behind a delivery channel of its own.
 * Registration wraps the client in a sink, connects it to a new channel, gives the client its
 * identifier and only then lists the channel for broadcasts. Firing picks a dispatch id and an
 * argument order by the notification code and broadcasts one event. Removal looks the channel up
 * by identifier and closes it. The relay's mutex guards the identifier counter and the map, and is
 * not held while a client or the registry is called.
 */
#include "namespace_relay.h"

namespace ao_events {
namespace {

// The dispatch ids of the INSEvent calls.
constexpr com::DispId property_changed_id = 5, added_id = 8, deleted_id = 9, renamed_id = 10;

// A client as a sink of its channel. The channel calls its sinks late-bound, and late binding of
// a client reaches its default interface, which need not be INSEvent: this sink takes the call
// on its own INSEvent and makes it on the client's. A failure, the client's process gone
// included, reaches the channel as the client's.
class RelayedClient final : public com::Object<RelayedClient, qv::INSEvent> {
 public:
  explicit RelayedClient(com::Ptr<qv::INSEvent> client) : client_(std::move(client)) {}

  std::string get_ID() override { return client_->get_ID(); }
  void put_ID(const std::string &id) override { client_->put_ID(id); }
  void PropertyChanged(std::string &ads_path, std::string &ads_class, std::string &property_name,
                       std::string &new_value, std::string &old_value) override {
    client_->PropertyChanged(ads_path, ads_class, property_name, new_value, old_value);
  }
  void PropertyAdded(std::string &ads_path, std::string &ads_class, std::string &property_name,
                     std::string &new_value) override {
    client_->PropertyAdded(ads_path, ads_class, property_name, new_value);
  }
  void PropertyDeleted(std::string &ads_path, std::string &ads_class, std::string &property_name) override {
    client_->PropertyDeleted(ads_path, ads_class, property_name);
  }
  void AddedADsNode(std::string &ads_path, std::string &ads_class, std::string &info) override {
    client_->AddedADsNode(ads_path, ads_class, info);
  }
  void DeletedADsNode(std::string &ads_path, std::string &ads_class, std::string &info) override {
    client_->DeletedADsNode(ads_path, ads_class, info);
  }
  void RenamedADsNode(std::string &old_ads_path, std::string &new_ads_name, std::string &ads_class,
                      std::string &info) override {
    client_->RenamedADsNode(old_ads_path, new_ads_name, ads_class, info);
  }

 private:
  com::Ptr<qv::INSEvent> client_;
};

}  // namespace

std::string NamespaceRelay::add(const com::Ptr<qv::INSEvent> &client) {
  std::shared_ptr<hubs::Channel> channel = hubs::Channel::open(qv::INSEvent::iid);
  // The sink is connected before the channel joins the registry, so the client misses no event
  // broadcast from then on. find_point raises an error for an interface other than the one the
  // channel was opened with, hence the same iid in both lines.
  channel->find_point(qv::INSEvent::iid.text())->Advise(com::make<RelayedClient>(client)->dispatch());
  std::string id;
  {
    std::lock_guard lock(mutex_);
    // The first identifier is "1". A number is not given out again after a removal or a failed
    // registration, so an old identifier cannot remove a later client.
    id = std::to_string(++issued_);
  }
  try {
    client->put_ID(id);
  } catch (...) {
    // The delivery thread holds a reference to the channel and ends only on close; merely dropping
    // the pointer would leave it waiting. Neither the map nor the registry knows the channel yet,
    // so nothing else has to be undone.
    channel->close();
    throw;
  }
  {
    std::lock_guard lock(mutex_);
    clients_.emplace(id, channel);
  }
  registry_.add(std::move(channel));
  return id;
}

void NamespaceRelay::fire(int32_t code, const std::string &ads_path, const std::string &ads_class,
                          const std::string &property_name, const std::string &new_value,
                          const std::string &old_value) {
  using com::Variant;
  switch (code) {
    case qv::NS_PROPERTY_CHANGED:
      registry_.broadcast(hubs::Event{property_changed_id, {Variant(ads_path), Variant(ads_class), Variant(property_name),
                                                            Variant(new_value), Variant(old_value)}});
      break;
    case qv::NS_NODE_ADDED:
      registry_.broadcast(hubs::Event{added_id, {Variant(ads_path), Variant(ads_class), Variant(new_value)}});
      break;
    case qv::NS_NODE_DELETED:
      registry_.broadcast(hubs::Event{deleted_id, {Variant(ads_path), Variant(ads_class), Variant(old_value)}});
      break;
    case qv::NS_NODE_RENAMED:
      // The new name comes before the class, as RenamedADsNode takes them, not in the order of
      // this method's parameters.
      registry_.broadcast(hubs::Event{renamed_id, {Variant(ads_path), Variant(new_value), Variant(ads_class),
                                                   Variant(old_value)}});
      break;
    default: break;
  }
}

void NamespaceRelay::remove(const std::string &id) {
  std::shared_ptr<hubs::Channel> channel;
  {
    std::lock_guard lock(mutex_);
    auto found = clients_.find(id);
    if (found == clients_.end()) return;
    // Moving the pointer out keeps the channel alive past the erase, so that it can be closed
    // after the mutex is released.
    channel = std::move(found->second);
    clients_.erase(found);
  }
  registry_.close(*channel);
}

NamespaceRelay &namespace_relay() {
  static NamespaceRelay *instance = new NamespaceRelay;  // channel threads may outlive main
  return *instance;
}

}  // namespace ao_events
