// The channels of a process, and the copies of by-value objects that each of them gets.
#include <algorithm>

#include "com/array.h"
#include "com/by_value.h"
#include "com/create.h"
#include "hubs/delivery.h"

namespace hubs {
namespace {

com::Variant copy_value(const com::Variant &value);

// Makes a new object of the same class and loads the original's saved state into it. If either
// object lacks IMarshalByValue, the value is returned as it is, and the sinks share the object.
com::Variant copy_object(const com::Variant &value) {
  com::Ptr<com::IDispatch> object = value.object();
  com::Ptr<com::IMarshalByValue> original = com::query<com::IMarshalByValue>(object);
  if (!original) return value;
  com::Variant copy = com::CreateObject(original->class_id().text());
  com::Ptr<com::IMarshalByValue> fresh = com::query<com::IMarshalByValue>(copy.object());
  if (!fresh) return value;
  fresh->load_state(original->save_state());
  return copy;
}

com::Variant copy_value(const com::Variant &value) {
  if (value.is_array()) {
    const com::Array &array = value.array();
    if (array.element_type() != com::VarType::Variant && array.element_type() != com::VarType::Object) {
      return value.deref();
    }
    com::Array copy = array;
    // The recursion also reaches objects inside nested arrays.
    for (int64_t i = 0; i < copy.size(); ++i) copy.set_at(i, copy_value(copy.at(i)));
    return com::Variant(std::move(copy));
  }
  if (value.is_object() && !value.is_nothing()) return copy_object(value);
  return value.deref();
}

}  // namespace

Event copy_of(const Event &event) {
  Event copy{event.id, {}};
  copy.args.reserve(event.args.size());
  for (const com::Variant &arg : event.args) copy.args.push_back(copy_value(arg));
  return copy;
}

void Registry::add(std::shared_ptr<Channel> channel) {
  std::lock_guard lock(mutex_);
  channels_.push_back(std::move(channel));
}

void Registry::close(Channel &channel) {
  {
    // Channels are matched by address, and one that is not listed changes nothing. The caller must
    // hold a reference of its own, since the erased pointer could otherwise be the last and the
    // channel is still used below.
    std::lock_guard lock(mutex_);
    std::erase_if(channels_, [&](const std::shared_ptr<Channel> &kept) { return kept.get() == &channel; });
  }
  channel.close();
}

void Registry::broadcast(const Event &event) {
  // Works on a snapshot, so that creating and loading copies happens outside the lock. A channel
  // closed in the meantime may still be in it; its post then discards the event.
  std::vector<std::shared_ptr<Channel>> channels;
  {
    std::lock_guard lock(mutex_);
    channels = channels_;
  }
  for (const std::shared_ptr<Channel> &channel : channels) {
    if (channel->enabled()) channel->post(copy_of(event));
  }
}

size_t Registry::size() const {
  std::lock_guard lock(mutex_);
  return channels_.size();
}

}  // namespace hubs
