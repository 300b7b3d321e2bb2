// Late-bound calls on objects held in Variants, by member name or dispatch id, as Basic makes
// them: 91 for a call on Nothing, 424 for a value that is no object, and the callee's errors
// unchanged. By-reference arguments are Variant::ref of the caller's variables.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "com/variant.h"

namespace com {

// The object a Variant holds, looked through a reference; 91 for Nothing, 424 for no object.
Ptr<IDispatch> object_of(const Variant &value);

DispId id_of(const Variant &object, std::string_view name);
Variant invoke(const Variant &object, DispId id, uint16_t kind, std::span<Variant> args);
Variant invoke(const Variant &object, std::string_view name, uint16_t kind, std::span<Variant> args);
// object(args...): the default member.
Variant invoke_default(const Variant &object, uint16_t kind, std::span<Variant> args);

// obj.Name(args...), a method or a property get.
template <class Member, class... A>
Variant call(const Variant &object, Member member, A &&...args) {
  std::array<Variant, sizeof...(A)> list{Variant(std::forward<A>(args))...};
  return invoke(object, member, invoke_method | invoke_get, list);
}

// obj(args...): the default member.
template <class... A>
Variant call_default(const Variant &object, A &&...args) {
  std::array<Variant, sizeof...(A)> list{Variant(std::forward<A>(args))...};
  return invoke_default(object, invoke_method | invoke_get, list);
}

// obj.Name(args...) as a property get only.
template <class Member, class... A>
Variant get(const Variant &object, Member member, A &&...args) {
  std::array<Variant, sizeof...(A)> list{Variant(std::forward<A>(args))...};
  return invoke(object, member, invoke_get, list);
}

// obj.Name(args...) = value: the value is the last argument.
template <class Member, class... A>
void let(const Variant &object, Member member, A &&...args_and_value) {
  std::array<Variant, sizeof...(A)> list{Variant(std::forward<A>(args_and_value))...};
  invoke(object, member, invoke_let, list);
}

// Set obj.Name(args...) = object: the object is the last argument.
template <class Member, class... A>
void set(const Variant &object, Member member, A &&...args_and_object) {
  std::array<Variant, sizeof...(A)> list{Variant(std::forward<A>(args_and_object))...};
  invoke(object, member, invoke_set, list);
}

}  // namespace com
