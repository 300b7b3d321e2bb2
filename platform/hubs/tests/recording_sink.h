// A sink of an outgoing interface (the table-change hub's unless given) that keeps every event
// that reaches it, by dispatch id with its arguments, whatever the member, until it forgets
// them; optionally held in its handler (in a loop that serves calls) until released.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "com/apartment.h"
#include "com/array.h"
#include "com/basic.h"
#include "com/late_binding.h"
#include "hubs/delivery.h"
#include "interfaces/event_hub.h"

namespace hubtest {

class RecordingSink final : public com::IDispatch {
 public:
  explicit RecordingSink(const com::Guid &events_iid = qv::IQorvEventServerEvents::iid) : events_iid_(events_iid) {}

  com::IUnknown *QueryInterface(const com::Guid &wanted) override {
    if (wanted != com::IUnknown::iid && wanted != com::IDispatch::iid && wanted != events_iid_) {
      return nullptr;
    }
    AddRef();
    return this;
  }
  uint32_t AddRef() override { return ++count_; }
  uint32_t Release() override {
    uint32_t left = --count_;
    if (left == 0) delete this;
    return left;
  }
  com::DispId GetIDOfName(std::string_view) override { com::raise(com::err::no_member); }
  com::Variant Invoke(com::DispId id, uint16_t, std::span<com::Variant> args) override {
    {
      std::lock_guard lock(mutex_);
      hubs::Event event{id, {}};
      for (const com::Variant &arg : args) event.args.push_back(arg.deref());
      events_.push_back(std::move(event));
    }
    // Only a held sink waits: the loop serves calls until the one that releases it.
    if (held_) com::run_until([&] { return !held_.load(); });
    return com::Variant();
  }

  void hold(bool on) { held_ = on; }
  std::vector<hubs::Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  size_t size() const {
    std::lock_guard lock(mutex_);
    return events_.size();
  }
  // Lets go of the events and of the objects they carry.
  void forget() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

 private:
  com::Guid events_iid_;
  std::atomic<uint32_t> count_{0};
  std::atomic<bool> held_{false};
  mutable std::mutex mutex_;
  std::vector<hubs::Event> events_;
};

// A value as the logs show it: "?" for Missing, "-" for Nothing, a record path as "<its text>",
// an array as "[a|b|...]", anything else as its text.
inline std::string describe(const com::Variant &value) {
  if (value.is_missing()) return "?";
  if (value.is_array()) {
    const com::Array &array = value.array();
    std::string text = "[";
    for (int64_t i = 0; i < array.size(); ++i) text += (i > 0 ? "|" : "") + describe(array.at(i));
    return text + "]";
  }
  if (value.is_object()) {
    if (value.is_nothing()) return "-";
    std::string path;
    com::call(value, "PathText", true, false, int32_t{0}, false, com::Variant::ref(path));
    return "<" + path + ">";
  }
  if (value.is_empty()) return "";
  return com::CStr(value);
}

// An event as "dispid(count):arg,arg,...".
inline std::string describe(const hubs::Event &event) {
  std::string text = std::to_string(event.id) + "(" + std::to_string(event.args.size()) + "):";
  for (size_t i = 0; i < event.args.size(); ++i) text += (i > 0 ? "," : "") + describe(event.args[i]);
  return text;
}

}  // namespace hubtest
