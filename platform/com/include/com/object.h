// Objects: a class derives from Object<Class, Default, Others...>, which counts its references,
// answers QueryInterface for each of its interfaces and serves late binding from the table of
// its default interface (the first). An interface whose members clash in C++ with the default
// one's (same name and arguments, another result) is carried by a part of the object (com::Facet),
// which the class's public find_interface(iid) answers; late binding only sees the default one.
//
//   class Holder final : public com::Object<Holder, IHolder, IConnectionPointContainer> { ... };
//   com::Ptr<Holder> holder = com::make<Holder>();
#pragma once

#include <atomic>
#include <span>
#include <string_view>
#include <utility>

#include "com/dispatch.h"
#include "com/member_table.h"
#include "com/module.h"
#include "com/unknown.h"
#include "com/variant.h"

namespace com {

template <class Class, class Default, class... Others>
class Object : public Default, public Others... {
  static_assert(std::is_base_of_v<IDispatch, Default>, "the default interface answers late binding");

 public:
  IUnknown *QueryInterface(const Guid &wanted) override {
    IUnknown *found = find(wanted);
    if (found != nullptr) found->AddRef();
    return found;
  }
  uint32_t AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Release() override {
    uint32_t left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete static_cast<Class *>(this);
    return left;
  }
  // Hidden, as module_name() is: a program that instantiates the same class must not lend its copy,
  // and with it its own name, to the library the class belongs to.
  [[gnu::visibility("hidden")]] DispId GetIDOfName(std::string_view name) override {
    return Default::table().id_of(name, module_name());
  }
  [[gnu::visibility("hidden")]] Variant Invoke(DispId id, uint16_t kind, std::span<Variant> args) override {
    return Default::table().invoke(static_cast<Default *>(this), id, kind, args, module_name());
  }

  // The object's identity and late-bound interface.
  IUnknown *unknown() { return static_cast<Default *>(this); }
  Ptr<IDispatch> dispatch() { return Ptr<IDispatch>(static_cast<Default *>(this)); }

 protected:
  Object() = default;
  Object(const Object &) = delete;
  Object &operator=(const Object &) = delete;

 private:
  IUnknown *find(const Guid &wanted) {
    if (wanted == IUnknown::iid || wanted == IDispatch::iid || wanted == Default::iid) return unknown();
    IUnknown *found = nullptr;
    ((found == nullptr && wanted == Others::iid ? (found = static_cast<Others *>(this)) : nullptr), ...);
    if constexpr (requires(Class &self) { self.find_interface(wanted); }) {
      if (found == nullptr) found = static_cast<Class *>(this)->find_interface(wanted);
    }
    return found;
  }

  std::atomic<uint32_t> count_{0};
};

// A new object of Class, held once.
template <class Class, class... A>
Ptr<Class> make(A &&...args) {
  return Ptr<Class>(new Class(std::forward<A>(args)...));
}

}  // namespace com
