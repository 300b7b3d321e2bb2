#include "interposed.h"

namespace cdbserver::testing {

com::IUnknown *InterposedControl::QueryInterface(const com::Guid &wanted) {
  if (wanted != com::IUnknown::iid && wanted != com::IDispatch::iid) return nullptr;
  AddRef();
  return this;
}

uint32_t InterposedControl::Release() {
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
  if (std::optional<com::Variant> answer = hook_(names_[id], args)) return *answer;
  return real_.object()->Invoke(id, kind, args);
}

}  // namespace cdbserver::testing
