// An interface that a part of an object carries for it, when the interface's members clash in
// C++ with those of the object's other interfaces (the same name and arguments, another result,
// as two collections' Item members do). The part counts its references on the object and asks
// the object for other interfaces; the object's public find_interface answers the part.
//
//   class Variables final : public com::Object<Variables, IVariablesDefault> {
//    public:
//     com::IUnknown *find_interface(const com::Guid &wanted) { return wanted == IVariables::iid ? &shared_ : nullptr; }
//    private:
//     struct Shared final : com::Facet<IVariables> { using Facet::Facet; ... } shared_{*unknown()};
//   };
#pragma once

#include <span>
#include <string_view>
#include <type_traits>

#include "com/dispatch.h"
#include "com/member_table.h"
#include "com/module.h"

namespace com {

template <class I>
class Facet : public I {
 public:
  explicit Facet(IUnknown &owner) : owner_(owner) {}
  IUnknown *QueryInterface(const Guid &wanted) override { return owner_.QueryInterface(wanted); }
  uint32_t AddRef() override { return owner_.AddRef(); }
  uint32_t Release() override { return owner_.Release(); }
  // Hidden, as module_name() is: a program that instantiates the same class must not lend its copy,
  // and with it its own name, to the library the class belongs to.
  [[gnu::visibility("hidden")]] DispId GetIDOfName(std::string_view name) override {
    return I::table().id_of(name, module_name());
  }
  [[gnu::visibility("hidden")]] Variant Invoke(DispId id, uint16_t kind, std::span<Variant> args) override {
    return I::table().invoke(static_cast<I *>(this), id, kind, args, module_name());
  }

  Facet(const Facet &) = delete;
  Facet &operator=(const Facet &) = delete;

 private:
  IUnknown &owner_;
};

}  // namespace com
