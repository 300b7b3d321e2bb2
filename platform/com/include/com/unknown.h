// Reference-counted objects: the base interface every object answers, and the smart pointer that
// holds one reference.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "com/error.h"
#include "com/guid.h"

namespace com {

// The base of every interface. An object answers QueryInterface for each interface it carries;
// the IUnknown it answers is always the same pointer, which gives the object's identity.
class IUnknown {
 public:
  static constexpr Guid iid = Guid::of("{00000000-0000-0000-C000-000000000046}");

  virtual ~IUnknown() = default;
  // The object's IUnknown sub-object for the interface iid, with a reference added, or nullptr.
  virtual IUnknown *QueryInterface(const Guid &iid) = 0;
  // The new count; an object is deleted when Release brings it to 0.
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
};

// Holds one reference to an interface (or a class) I; null stands for Nothing.
template <class I>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  // Adds a reference to p.
  explicit Ptr(I *p) : p_(p) {
    if (p_ != nullptr) p_->AddRef();
  }
  Ptr(const Ptr &other) : Ptr(other.p_) {}
  Ptr(Ptr &&other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class J>
    requires std::is_convertible_v<J *, I *>
  Ptr(const Ptr<J> &other) : Ptr(static_cast<I *>(other.get())) {}
  template <class J>
    requires std::is_convertible_v<J *, I *>
  Ptr(Ptr<J> &&other) noexcept : p_(static_cast<I *>(other.detach())) {}
  ~Ptr() { reset(); }

  Ptr &operator=(Ptr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  // Takes over a reference the caller already holds.
  static Ptr adopt(I *p) {
    Ptr ptr;
    ptr.p_ = p;
    return ptr;
  }
  // Gives up the reference without releasing it.
  I *detach() { return std::exchange(p_, nullptr); }
  void reset() {
    if (I *p = std::exchange(p_, nullptr)) p->Release();
  }

  I *get() const { return p_; }
  // A call through Nothing is Basic's error 91, which the caller handles as any other error,
  // instead of ending the process (a client that passes Nothing would otherwise end a server).
  I *operator->() const { return checked(); }
  I &operator*() const { return *checked(); }
  explicit operator bool() const { return p_ != nullptr; }
  friend bool operator==(const Ptr &a, const Ptr &b) { return a.p_ == b.p_; }
  friend bool operator==(const Ptr &a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  I *checked() const {
    if (p_ == nullptr) raise(err::object_not_set);
    return p_;
  }

  I *p_ = nullptr;
};

// The interface I of an object, or null when the object is null or does not carry I.
template <class I, class J>
Ptr<I> query(const Ptr<J> &object) {
  if (!object) return nullptr;
  return Ptr<I>::adopt(static_cast<I *>(object->QueryInterface(I::iid)));
}

// Whether two pointers reach the same object.
template <class I, class J>
bool same_object(const Ptr<I> &a, const Ptr<J> &b) {
  return query<IUnknown>(a).get() == query<IUnknown>(b).get();
}

}  // namespace com
