// How one method of the control calls one library function: each argument has a descriptor that
// turns the caller's Variant into the function's parameter and, for an out-parameter, writes
// the value back into the caller's variable. A handle that the map does not give for its kind
// stops the call before the library sees anything, and the method answers -2, "" or False.
//
//   method<&qvCfgSess_nth_ac, Handle<Kind::session>, Long, NewHandle<Kind::ac>>("SessNthAc")
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "com/basic.h"
#include "com/member_table.h"
#include "handle_map.h"

namespace tablecontrol {

// A handle of kind K, given to the library as its pointer.
template <Kind K>
struct Handle {
  template <class C>
  class Slot {
   public:
    explicit Slot(com::Variant &arg) : pointer_(HandleMap::instance().pointer_of(com::CLng(arg), K)) {}
    bool valid() const { return pointer_.has_value(); }
    C get() { return static_cast<C>(*pointer_); }
    void finish() {}

   private:
    std::optional<void *> pointer_;
  };
};

// A handle of kind K that the library makes (an out-address, null first); its value is written back.
template <Kind K>
struct NewHandle {
  template <class C>
  class Slot {
    using Pointer = std::remove_pointer_t<C>;

   public:
    explicit Slot(com::Variant &arg) : arg_(arg) {}
    bool valid() const { return true; }
    C get() { return &pointer_; }
    void finish() { arg_.assign(com::Variant(HandleMap::instance().value_of(pointer_, K))); }

   private:
    com::Variant &arg_;
    Pointer pointer_ = nullptr;
  };
};

// A handle of kind K whose record the library frees (it nulls the address): the value goes
// stale and 0 is written back.
template <Kind K>
struct FreedHandle {
  template <class C>
  class Slot {
    using Pointer = std::remove_pointer_t<C>;

   public:
    explicit Slot(com::Variant &arg) : arg_(arg), value_(com::CLng(arg)) {
      std::optional<void *> found = HandleMap::instance().pointer_of(value_, K);
      valid_ = found.has_value();
      if (valid_) pointer_ = static_cast<Pointer>(*found);
    }
    bool valid() const { return valid_; }
    C get() { return &pointer_; }
    void finish() {
      if (pointer_ != nullptr) return;
      HandleMap::instance().forget(value_);
      arg_.assign(com::Variant(int32_t{0}));
    }

   private:
    com::Variant &arg_;
    int32_t value_;
    bool valid_ = false;
    Pointer pointer_ = nullptr;
  };
};

// A text the library reads (const char *), or one it may change in its own copy (char *).
struct Text {
  template <class C>
  class Slot {
   public:
    explicit Slot(com::Variant &arg) : text_(com::CStr(arg)) {}
    bool valid() const { return true; }
    C get() {
      if constexpr (std::is_same_v<C, char *>) {
        return text_.data();
      } else {
        return text_.c_str();
      }
    }
    void finish() {}

   private:
    std::string text_;
  };
};

struct Long {
  template <class C>
  class Slot {
   public:
    explicit Slot(com::Variant &arg) : value_(com::CLng(arg)) {}
    bool valid() const { return true; }
    C get() { return value_; }
    void finish() {}

   private:
    int32_t value_;
  };
};

// A number, a library text (const char **) or a text of the control's (std::string *) that
// the function fills; written back into the caller's variable.
struct Out {
  template <class C>
  class Slot {
    using Value = std::remove_pointer_t<C>;

   public:
    explicit Slot(com::Variant &arg) : arg_(arg) {}
    bool valid() const { return true; }
    C get() { return &value_; }
    void finish() {
      if constexpr (std::is_same_v<Value, const char *>) {
        arg_.assign(com::Variant(std::string(value_ != nullptr ? value_ : "")));
      } else {
        arg_.assign(com::Variant(value_));
      }
    }

   private:
    com::Variant &arg_;
    Value value_{};
  };
};

template <class R>
com::Variant answer_of(R result) {
  if constexpr (std::is_same_v<R, const char *>) {
    return com::Variant(std::string(result != nullptr ? result : ""));
  } else {
    return com::Variant(result);
  }
}

// What a method answers when a handle stops it: -2 (QVCFG_E_INVARG) for a status or a number,
// "" for a text, False for a Boolean.
template <class R>
com::Variant refused() {
  if constexpr (std::is_same_v<R, bool>) {
    return com::Variant(false);
  } else if constexpr (std::is_same_v<R, int32_t>) {
    return com::Variant(int32_t{-2});
  } else {
    return com::Variant(std::string());
  }
}

template <auto F, class... D>
struct Call;

template <class R, class... P, R (*F)(P...), class... D>
struct Call<F, D...> {
  static_assert(sizeof...(P) == sizeof...(D), "one descriptor per parameter");

  static com::Variant run(void *, std::span<com::Variant> args) {
    return run_with(args, std::index_sequence_for<D...>{});
  }

 private:
  template <size_t... N>
  static com::Variant run_with(std::span<com::Variant> args, std::index_sequence<N...>) {
    std::tuple<typename D::template Slot<P>...> slots{args[N]...};
    if (!(std::get<N>(slots).valid() && ...)) return refused<R>();
    com::Variant result = answer_of<R>(F(std::get<N>(slots).get()...));
    (std::get<N>(slots).finish(), ...);
    return result;
  }
};

// The member of the control that calls F; every argument by reference and required.
template <auto F, class... D>
com::Member method(std::string_view name) {
  com::Member member;
  member.name = name;
  member.kind = com::invoke_method;
  member.params.assign(sizeof...(D), com::Param{com::VarType::Variant, true, false, nullptr});
  member.required = sizeof...(D);
  member.result = com::Param{com::VarType::Variant};
  member.call = &Call<F, D...>::run;
  return member;
}

}  // namespace tablecontrol
