// The proxy of an object in another process: late-bound calls go to the peer; identity is the
// proxy itself, one per remote object and connection; QueryInterface for another interface asks
// the peer and answers a typed proxy, or nothing when there is none.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "com/dispatch.h"
#include "com/variant.h"

namespace com::remote {

class Connection;

class RemoteObject final : public IDispatch {
 public:
  RemoteObject(std::shared_ptr<Connection> connection, uint64_t id);

  IUnknown *QueryInterface(const Guid &wanted) override;
  uint32_t AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Release() override;
  DispId GetIDOfName(std::string_view name) override;
  Variant Invoke(DispId id, uint16_t kind, std::span<Variant> args) override;

  // Adds a reference unless the last one is already gone (the proxy is then on its way out).
  bool add_ref_if_alive();
  const std::shared_ptr<Connection> &connection() const { return connection_; }
  uint64_t id() const { return id_; }
  // References of the peer this proxy stands for; guarded by its connection.
  uint32_t remote_refs = 1;

 private:
  std::shared_ptr<Connection> connection_;
  uint64_t id_;
  std::atomic<uint32_t> count_{0};
};

// The proxy behind an object pointer, or nullptr for a local object.
RemoteObject *remote_of(IUnknown *object);

}  // namespace com::remote
