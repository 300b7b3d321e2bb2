// Member tables: what an interface offers to late binding, declared once beside the interface.
// Each member has its name, dispatch id, kind (method, property get, let or set; the three kinds
// of one property share name and id), its parameters (type, by reference, optional) and result,
// and a call that converts Variant arguments to the C++ method's parameters and back. The same
// table describes the interface to the code that carries its calls to another process.
//
//   class IHolder : public com::IDispatch {
//    public:
//     QV_COM_INTERFACE("{...}")
//     virtual com::Variant get_Item(const com::Variant &key) = 0;
//     virtual void Add(const std::string &key, const com::Variant &value) = 0;
//   };
//   QV_COM_TABLE(IHolder,
//                QV_COM_GET(IHolder, Item, com::DISPID_VALUE),
//                QV_COM_METHOD(IHolder, Add, 0x60030001, com::required(1)))
//
// A property's C++ methods are get_Name, put_Name (let) and putref_Name (set). A parameter is by
// reference when its C++ type is a non-const reference; the value of a put is its last parameter.
// Parameter types: Variant, std::string, int32_t (Long), int16_t (Integer), uint8_t (Byte), bool
// (Boolean), float, double and Ptr<I> of an interface (Object). Results: those, void, or HResult
// (a success code, which late binding answers as Empty).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "com/basic.h"
#include "com/error.h"
#include "com/hresult.h"
#include "com/variant.h"

namespace com {

struct Param {
  VarType type = VarType::Variant;  // VarType::Object for an interface pointer
  bool by_ref = false;
  bool optional = false;
  const Guid *iid = nullptr;  // the interface of an Object parameter
};

struct Member {
  using Call = Variant (*)(void *self, std::span<Variant> args);

  std::string_view name;
  DispId dispid = DISPID_UNKNOWN;
  InvokeKind kind = invoke_method;
  std::vector<Param> params;
  size_t required = 0;        // parameters that may not be omitted, from the first
  Param result;               // VarType::Empty for none
  bool returns_hresult = false;
  Call call = nullptr;        // self is the interface pointer the table belongs to
};

// The number of leading parameters a member requires; those after it are optional.
struct required {
  explicit constexpr required(size_t leading) : count(leading) {}
  size_t count;
};

class InterfaceTable {
 public:
  InterfaceTable(std::string_view name, const Guid &iid, std::vector<Member> members);

  std::string_view name() const { return name_; }
  const Guid &iid() const { return iid_; }
  // In the order of the interface's C++ methods, as declared.
  const std::vector<Member> &members() const { return members_; }

  // The dispatch id of a name, in any case; 438 from source when the interface has none.
  DispId id_of(std::string_view name, const std::string &source) const;
  // The member with id that answers kind, or nullptr.
  const Member *find(DispId id, uint16_t kind) const;
  // Calls member id as kind on self (the interface pointer), with Basic's errors from source:
  // 438 for no such member or kind, 450 for a wrong number of arguments, 449 for a required
  // argument omitted, 13 for one that does not convert. Omitted optional arguments arrive as
  // Missing. A property get without parameters that is given arguments passes them on to the
  // default member of the value it gets.
  Variant invoke(void *self, DispId id, uint16_t kind, std::span<Variant> args, const std::string &source) const;

 private:
  std::string name_;
  Guid iid_;
  std::vector<Member> members_;
  std::vector<std::pair<DispId, size_t>> by_id_;           // sorted by id
  std::unordered_map<std::string, DispId> by_name_;        // names in lower case
};

namespace detail {

template <class T>
struct ParamType;
template <> struct ParamType<Variant> { static constexpr VarType type = VarType::Variant; };
template <> struct ParamType<std::string> { static constexpr VarType type = VarType::String; };
template <> struct ParamType<int32_t> { static constexpr VarType type = VarType::Long; };
template <> struct ParamType<int16_t> { static constexpr VarType type = VarType::Integer; };
template <> struct ParamType<uint8_t> { static constexpr VarType type = VarType::Byte; };
template <> struct ParamType<bool> { static constexpr VarType type = VarType::Boolean; };
template <> struct ParamType<float> { static constexpr VarType type = VarType::Single; };
template <> struct ParamType<double> { static constexpr VarType type = VarType::Double; };
template <class I> struct ParamType<Ptr<I>> { static constexpr VarType type = VarType::Object; };

template <class T>
Param param_of() {
  using Base = std::remove_cvref_t<T>;
  Param param;
  param.type = ParamType<Base>::type;
  param.by_ref = std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>;
  if constexpr (requires { Base::element_type::iid; }) param.iid = &Base::element_type::iid;
  return param;
}

template <class T>
struct Convert {
  static T from(const Variant &value);
  static Variant to(const T &value) { return Variant(value); }
};
template <> inline Variant Convert<Variant>::from(const Variant &value) { return value.deref(); }
template <> inline std::string Convert<std::string>::from(const Variant &value) { return CStr(value); }
template <> inline int32_t Convert<int32_t>::from(const Variant &value) { return CLng(value); }
template <> inline int16_t Convert<int16_t>::from(const Variant &value) { return CInt(value); }
template <> inline uint8_t Convert<uint8_t>::from(const Variant &value) { return CByte(value); }
template <> inline bool Convert<bool>::from(const Variant &value) { return CBool(value); }
template <> inline float Convert<float>::from(const Variant &value) { return CSng(value); }
template <> inline double Convert<double>::from(const Variant &value) { return CDbl(value); }
template <class I>
struct Convert<Ptr<I>> {
  static Ptr<I> from(const Variant &value) {
    if (!value.is_object()) raise(err::type_mismatch);
    Ptr<IDispatch> object = value.object();
    if (!object) return nullptr;
    Ptr<I> wanted = query<I>(object);
    if (!wanted) raise(err::type_mismatch);
    return wanted;
  }
  static Variant to(const Ptr<I> &value) { return Variant(value); }
};
template <> struct Convert<Ptr<IDispatch>> {
  static Ptr<IDispatch> from(const Variant &value) {
    if (!value.is_object()) raise(err::type_mismatch);
    return value.object();
  }
  static Variant to(const Ptr<IDispatch> &value) { return Variant(value); }
};

// One argument on its way into a C++ parameter of type P; a by-reference parameter's value goes
// back into the argument after the call, through it to the caller's variable when it refers to
// one, so that the next callee of the same argument list sees it too.
template <class P>
class Slot {
  using Base = std::remove_cvref_t<P>;
  static constexpr bool by_ref = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;

 public:
  explicit Slot(Variant &arg) : arg_(arg), value_(arg.is_missing() ? Base{} : Convert<Base>::from(arg)) {}
  P get() { return value_; }
  void finish() {
    if constexpr (by_ref) arg_.assign(Convert<Base>::to(value_));
  }

 private:
  Variant &arg_;
  Base value_;
};

template <class P>
  requires std::is_same_v<std::remove_cvref_t<P>, Variant>
class Slot<P> {
  static constexpr bool by_ref = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;

 public:
  explicit Slot(Variant &arg) : arg_(arg) {
    if constexpr (by_ref) {
      // A Variant variable is handed over itself; a typed one goes through a copy.
      target_ = arg.ref_variable();
      if (target_ == nullptr && arg.is_ref()) copy_ = arg.deref(), target_ = &copy_;
      if (target_ == nullptr) target_ = &arg;
    } else {
      copy_ = arg.deref();
      target_ = &copy_;
    }
  }
  P get() { return *target_; }
  void finish() {
    if constexpr (by_ref) {
      if (target_ == &copy_) arg_.assign(copy_);
    }
  }

 private:
  Variant &arg_;
  Variant copy_;
  Variant *target_ = nullptr;
};

// The success code of the last member of this thread that returned one: late binding answers
// Empty for it, while a typed call across processes carries it back to the caller.
void set_success_code(HResult code);
HResult take_success_code();

template <class R>
Variant result_of(R &&value) {
  if constexpr (std::is_same_v<std::remove_cvref_t<R>, HResult>) {
    set_success_code(value);
    return Variant();
  } else {
    return Convert<std::remove_cvref_t<R>>::to(value);
  }
}

// Via: for a member of a class whose late-bound interface declares no methods (the class's own
// table lists them), the interface through which the table is called; else void.
template <auto F, class Via = void>
struct Thunk;

template <class I, class R, class... P, R (I::*F)(P...), class Via>
struct Thunk<F, Via> {
  using Interface = I;
  static constexpr bool returns_hresult = std::is_same_v<R, HResult>;
  static std::vector<Param> params() { return {param_of<P>()...}; }
  static Param result() {
    if constexpr (std::is_void_v<R> || std::is_same_v<R, HResult>) {
      return Param{VarType::Empty};
    } else {
      return param_of<R>();
    }
  }
  static Variant call(void *self, std::span<Variant> args) {
    return call_with(self_of(self), args, std::index_sequence_for<P...>{});
  }

 private:
  static I *self_of(void *self) {
    if constexpr (std::is_void_v<Via>) {
      return static_cast<I *>(self);
    } else {
      return static_cast<I *>(static_cast<Via *>(self));
    }
  }
  template <size_t... N>
  static Variant call_with(I *self, [[maybe_unused]] std::span<Variant> args, std::index_sequence<N...>) {
    std::tuple<Slot<P>...> slots{args[N]...};
    // What the method wrote to a by-reference parameter reaches the caller even when it raises,
    // as a write through the caller's variable would.
    try {
      if constexpr (std::is_void_v<R>) {
        (self->*F)(std::get<N>(slots).get()...);
        (std::get<N>(slots).finish(), ...);
        return Variant();
      } else {
        Variant result = result_of((self->*F)(std::get<N>(slots).get()...));
        (std::get<N>(slots).finish(), ...);
        return result;
      }
    } catch (const Error &) {
      // The method's own error is the one to pass on, not one of writing a value back.
      [[maybe_unused]] auto finish_quietly = [](auto &slot) {
        try {
          slot.finish();
        } catch (const Error &) {
        }
      };
      (finish_quietly(std::get<N>(slots)), ...);
      throw;
    }
  }
};

}  // namespace detail

template <auto F, class Via = void>
Member member(std::string_view name, DispId dispid, InvokeKind kind) {
  using Thunk = detail::Thunk<F, Via>;
  Member entry;
  entry.name = name;
  entry.dispid = dispid;
  entry.kind = kind;
  entry.params = Thunk::params();
  entry.required = entry.params.size();
  entry.result = Thunk::result();
  entry.returns_hresult = Thunk::returns_hresult;
  entry.call = &Thunk::call;
  return entry;
}

template <auto F, class Via = void>
Member member(std::string_view name, DispId dispid, InvokeKind kind, required count) {
  Member entry = member<F, Via>(name, dispid, kind);
  entry.required = count.count;
  for (size_t i = count.count; i < entry.params.size(); ++i) entry.params[i].optional = true;
  return entry;
}

}  // namespace com

// Inside an interface's class body: its identifier and its table.
#define QV_COM_INTERFACE(iid_text)                                  \
  static constexpr ::com::Guid iid = ::com::Guid::of(iid_text);     \
  static const ::com::InterfaceTable &table();

// The table of interface I, its members in the order of its C++ methods.
#define QV_COM_TABLE(I, ...)                                                         \
  const ::com::InterfaceTable &I::table() {                                          \
    static const ::com::InterfaceTable instance(#I, I::iid, {__VA_ARGS__});          \
    return instance;                                                                 \
  }

#define QV_COM_METHOD(I, Name, dispid, ...) \
  ::com::member<&I::Name>(#Name, dispid, ::com::invoke_method __VA_OPT__(, ) __VA_ARGS__)
#define QV_COM_GET(I, Name, dispid, ...) \
  ::com::member<&I::get_##Name>(#Name, dispid, ::com::invoke_get __VA_OPT__(, ) __VA_ARGS__)
#define QV_COM_LET(I, Name, dispid, ...) \
  ::com::member<&I::put_##Name>(#Name, dispid, ::com::invoke_let __VA_OPT__(, ) __VA_ARGS__)
#define QV_COM_SET(I, Name, dispid, ...) \
  ::com::member<&I::putref_##Name>(#Name, dispid, ::com::invoke_set __VA_OPT__(, ) __VA_ARGS__)

// The same for the table of a late-bound interface Via whose members class C declares: an
// object whose default interface Via is, with its members kept beside the class.
#define QV_COM_CLASS_METHOD(Via, C, Name, dispid, ...) \
  ::com::member<&C::Name, Via>(#Name, dispid, ::com::invoke_method __VA_OPT__(, ) __VA_ARGS__)
#define QV_COM_CLASS_GET(Via, C, Name, dispid, ...) \
  ::com::member<&C::get_##Name, Via>(#Name, dispid, ::com::invoke_get __VA_OPT__(, ) __VA_ARGS__)
#define QV_COM_CLASS_LET(Via, C, Name, dispid, ...) \
  ::com::member<&C::put_##Name, Via>(#Name, dispid, ::com::invoke_let __VA_OPT__(, ) __VA_ARGS__)
