// The reference counting of the library's private classes, which clients never see: no ProgID,
// no late binding, only their own interface identifier beside IUnknown.
#pragma once

#include <atomic>
#include <cstdint>

#include "com/unknown.h"

namespace templatelib {

template <class Class>
class LibraryObject : public com::IUnknown {
 public:
  IUnknown *QueryInterface(const com::Guid &wanted) override {
    if (wanted != IUnknown::iid && wanted != Class::iid) return nullptr;
    AddRef();
    return this;
  }
  uint32_t AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Release() override {
    uint32_t left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete static_cast<Class *>(this);
    return left;
  }

 protected:
  LibraryObject() = default;
  LibraryObject(const LibraryObject &) = delete;
  LibraryObject &operator=(const LibraryObject &) = delete;

 private:
  std::atomic<uint32_t> count_{0};
};

}  // namespace templatelib
