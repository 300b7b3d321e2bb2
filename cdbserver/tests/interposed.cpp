/*
 * Names and calls meet through the dispatch id: GetIDOfName files each name under the id the real
 * control gave, and Invoke finds it again so that the hook can judge by name.
 */
#include "interposed.h"

#include "com/basic.h"

namespace cdbserver::testing {

com::IUnknown *InterposedControl::QueryInterface(const com::Guid &wanted) {
  // The real control's other interfaces are not offered, so no caller gets past the hook by asking
  // for one.
  if (wanted != com::IUnknown::iid && wanted != com::IDispatch::iid) return nullptr;
  AddRef();
  return this;
}

uint32_t InterposedControl::Release() {
  // Kept in a local, since count_ is gone once the object deletes itself.
  const uint32_t left = --count_;
  if (left == 0) delete this;
  return left;
}

com::DispId InterposedControl::GetIDOfName(std::string_view name) {
  const com::DispId id = real_.object()->GetIDOfName(name);
  names_[id] = std::string(name);
  return id;
}

com::Variant InterposedControl::Invoke(com::DispId id, uint16_t kind, std::span<com::Variant> args) {
  // An id not looked up through this object first reaches the hook with an empty name.
  if (std::optional<com::Variant> answer = hook_(names_[id], args)) return *answer;
  return real_.object()->Invoke(id, kind, args);
}

InterposedControl::Hook RefusingValue(const std::string &refused) {
  return [refused](const std::string &name, std::span<com::Variant> args) -> std::optional<com::Variant> {
    // The size test comes first, as it guards args[1]; -7 goes back as an ordinary result, not an
    // exception.
    if (name == "FldSetValue" && args.size() == 2 && com::CStr(args[1]) == refused) return com::Variant(int32_t{-7});
    return std::nullopt;
  };
}

ControlInterposition::ControlInterposition(cQorv6 &server, InterposedControl::Hook hook)
    : server_(server), real_(server.CfgControl) {
  // real_ already holds the control replaced here.
  server_.CfgControl = com::Variant(com::Ptr<com::IDispatch>(new InterposedControl(real_, std::move(hook))));
}

}  // namespace cdbserver::testing
