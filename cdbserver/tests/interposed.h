// Stand-ins that a test puts between the server object and the real table-access control or
// the real table-change hub: every call goes on to the real one, unless the test's hook answers
// it first or fails it.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "com/object.h"
#include "com/variant.h"
#include "interfaces/event_hub.h"
#include "sessions/cQorv6.h"

namespace cdbserver::testing {

class InterposedControl final : public com::IDispatch {
 public:
  // Called with the member's name and arguments before the real control; an answer it gives
  // is the call's answer, and the real control is not called.
  using Hook = std::function<std::optional<com::Variant>(const std::string &name, std::span<com::Variant> args)>;

  InterposedControl(com::Variant real, Hook hook) : real_(std::move(real)), hook_(std::move(hook)) {}

  com::IUnknown *QueryInterface(const com::Guid &wanted) override;
  uint32_t AddRef() override { return ++count_; }
  uint32_t Release() override;
  com::DispId GetIDOfName(std::string_view name) override;
  com::Variant Invoke(com::DispId id, uint16_t kind, std::span<com::Variant> args) override;

 private:
  com::Variant real_;
  Hook hook_;
  std::map<com::DispId, std::string> names_;
  std::atomic<uint32_t> count_{0};
};

// A hook under which FldSetValue refuses the text refused, answering -7 as the library does for
// a field whose table has been closed.
InterposedControl::Hook RefusingValue(const std::string &refused);

// An InterposedControl between server and its control while the object lives; the real one
// goes back at the end, so that the object's session and connection close through it.
class ControlInterposition {
 public:
  ControlInterposition(cQorv6 &server, InterposedControl::Hook hook);
  ~ControlInterposition() { server_.CfgControl = real_; }
  ControlInterposition(const ControlInterposition &) = delete;
  ControlInterposition &operator=(const ControlInterposition &) = delete;

  // The real control, for calls that the hook is not to see.
  const com::Variant &real() const { return real_; }

 private:
  cQorv6 &server_;
  com::Variant real_;
};

// The hub's FireEvent calls the hook first, which may throw; the others go straight on.
class ForwardingHub final : public com::Object<ForwardingHub, qv::IQorvEventHub> {
 public:
  ForwardingHub(com::Ptr<qv::IQorvEventHub> real, std::function<void()> before_fire)
      : real_(std::move(real)), before_fire_(std::move(before_fire)) {}

  com::Ptr<qv::IQorvEventServer> RegisterForEvents(int32_t category) override {
    return real_->RegisterForEvents(category);
  }
  void FireEvent(int32_t &code, com::Variant &path, com::Variant &value1, com::Variant &value2, com::Variant &value3,
                 com::Variant &value4, com::Variant &value5) override {
    before_fire_();
    real_->FireEvent(code, path, value1, value2, value3, value4, value5);
  }
  void FireBlockEvent(const com::Variant &block_identifier, int32_t number_of_events, com::Variant &event_types,
                      com::Variant &objects, com::Variant &parameters1, com::Variant &parameters2,
                      com::Variant &parameters3, com::Variant &parameters4, com::Variant &parameters5) override {
    real_->FireBlockEvent(block_identifier, number_of_events, event_types, objects, parameters1, parameters2,
                          parameters3, parameters4, parameters5);
  }

 private:
  com::Ptr<qv::IQorvEventHub> real_;
  std::function<void()> before_fire_;
};

}  // namespace cdbserver::testing
