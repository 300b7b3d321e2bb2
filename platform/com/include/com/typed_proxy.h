// Typed proxies: a remote object seen through one of its C++ interfaces. A proxy class derives
// from TypedProxy<I> and implements each method by forwarding it, which calls the member that
// the interface's member table lists for it, with the interface's own dispatch ids:
//
//   class HolderProxy final : public com::TypedProxy<IHolder> {
//    public:
//     using TypedProxy::TypedProxy;
//     int32_t Sum(int32_t a, int32_t b, int32_t c) override { return forward<&IHolder::Sum>(a, b, c); }
//     ...
//   };
//   QV_COM_PROXY(IHolder, HolderProxy)
//
// QueryInterface of a remote object for I then answers such a proxy when the object carries I.
// Its identity (IUnknown) and late binding stay the remote object's.
#pragma once

#include <array>
#include <atomic>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

#include "com/member_table.h"

namespace com {
namespace detail {

using MakeTypedProxy = IUnknown *(*)(Ptr<IDispatch> remote);
// Lets remote objects answer QueryInterface for the table's interface with proxies that make
// makes, and lets this process serve calls made through such proxies.
void add_typed_proxy(const InterfaceTable &table, MakeTypedProxy make);
// Calls member of interface iid on remote.
Variant call_member(IDispatch *remote, const Guid &iid, const Member &member, std::span<Variant> args);

template <auto F>
struct Signature;
template <class C, class R, class... P, R (C::*F)(P...)>
struct Signature<F> {
  using Result = R;
  using Params = std::tuple<P...>;
};

template <class P>
inline constexpr bool by_reference = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;

// Whether a by-reference parameter of type P travels through a Variant cell of its own, because
// no Variant refers to a variable of its type (Booleans, interface pointers).
template <class T>
concept referable = requires(T &arg) { Variant::ref(arg); };
template <class P>
inline constexpr bool through_cell = by_reference<P> && !referable<std::remove_cvref_t<P>>;

// The cell of such a parameter, holding the caller's value; Empty for any other.
template <class P, class A>
Variant cell_of(A &arg) {
  if constexpr (through_cell<P>) {
    return Variant(arg);
  } else {
    return Variant();
  }
}

// The argument of a parameter of type P: a reference to the caller's variable (or to its cell)
// when P is one.
template <class P, class A>
Variant pass(A &arg, Variant &cell) {
  if constexpr (through_cell<P>) {
    return Variant::ref(cell);
  } else if constexpr (by_reference<P>) {
    return Variant::ref(arg);
  } else {
    return Variant(arg);
  }
}

// What the callee left in a cell goes back to the caller's variable.
template <class P, class A>
void write_back(A &arg, const Variant &cell) {
  if constexpr (through_cell<P>) arg = Convert<std::remove_cvref_t<P>>::from(cell);
}

template <auto F>
const Member &member_of(const InterfaceTable &table) {
  for (const Member &member : table.members()) {
    if (member.call == &Thunk<F>::call) return member;
  }
  raise(err::no_member);
}

}  // namespace detail

template <class I>
class TypedProxy : public I {
 public:
  explicit TypedProxy(Ptr<IDispatch> remote) : remote_(std::move(remote)) {}

  IUnknown *QueryInterface(const Guid &wanted) override {
    if (wanted == I::iid) {
      AddRef();
      return this;
    }
    return remote_->QueryInterface(wanted);
  }
  uint32_t AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Release() override {
    uint32_t left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }
  DispId GetIDOfName(std::string_view name) override { return remote_->GetIDOfName(name); }
  Variant Invoke(DispId id, uint16_t kind, std::span<Variant> args) override { return remote_->Invoke(id, kind, args); }

 protected:
  IDispatch *remote() const { return remote_.get(); }

  // Calls the remote member that method F of I stands for, with the method's own arguments.
  template <auto F, class... A>
  typename detail::Signature<F>::Result forward(A &...args) {
    return forward_with<F>(std::index_sequence_for<A...>{}, args...);
  }

 private:
  template <auto F, size_t... N, class... A>
  typename detail::Signature<F>::Result forward_with(std::index_sequence<N...>, A &...args) {
    using Params = typename detail::Signature<F>::Params;
    using R = typename detail::Signature<F>::Result;
    static const Member &member = detail::member_of<F>(I::table());
    [[maybe_unused]] std::array<Variant, sizeof...(A)> cells{detail::cell_of<std::tuple_element_t<N, Params>>(args)...};
    std::array<Variant, sizeof...(A)> list{detail::pass<std::tuple_element_t<N, Params>>(args, cells[N])...};
    Variant result;
    // The callee's values reach the caller's variables also when the call fails.
    try {
      result = detail::call_member(remote_.get(), I::iid, member, list);
    } catch (const Error &) {
      (detail::write_back<std::tuple_element_t<N, Params>>(args, cells[N]), ...);
      throw;
    }
    (detail::write_back<std::tuple_element_t<N, Params>>(args, cells[N]), ...);
    if constexpr (std::is_void_v<R>) {
      return;
    } else if constexpr (std::is_same_v<R, HResult>) {
      return result.type() == VarType::Long ? static_cast<HResult>(CLng(result)) : S_OK;
    } else {
      return detail::Convert<R>::from(result);
    }
  }

  Ptr<IDispatch> remote_;
  std::atomic<uint32_t> count_{0};
};

// The typed proxy of an interface that a part of the remote object carries (com::Facet): calls
// by name or dispatch id on the proxy go to that interface's own members, which the remote
// object's late binding does not answer.
template <class I>
class InterfaceBoundProxy : public TypedProxy<I> {
 public:
  using TypedProxy<I>::TypedProxy;
  DispId GetIDOfName(std::string_view name) override { return I::table().id_of(name, std::string(I::table().name())); }
  Variant Invoke(DispId id, uint16_t kind, std::span<Variant> args) override {
    const Member *member = I::table().find(id, kind);
    if (member == nullptr) raise(err::no_member);
    return detail::call_member(this->remote(), I::iid, *member, args);
  }
};

}  // namespace com

// Beside the proxy class: makes it the typed proxy of interface I.
#define QV_COM_PROXY(I, Proxy)                                                                       \
  namespace {                                                                                        \
  [[maybe_unused]] const bool qv_com_proxy_of_##Proxy = (::com::detail::add_typed_proxy(             \
                                                             I::table(),                             \
                                                             [](::com::Ptr<::com::IDispatch> remote) \
                                                                 -> ::com::IUnknown * {             \
                                                               I *proxy = new Proxy(std::move(remote)); \
                                                               proxy->AddRef();                      \
                                                               return proxy;                         \
                                                             }),                                     \
                                                         true);                                      \
  }
