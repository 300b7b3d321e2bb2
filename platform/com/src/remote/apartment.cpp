// The apartment calls of the public interface, and references that other threads may use.
#include "com/apartment.h"

#include <thread>
#include <utility>

#include "com/variant.h"
#include "remote/apartment_state.h"

namespace com {
namespace {

using remote::Apartment;

// Calls an object of a single-threaded apartment from any thread: on its own thread directly,
// from another one through its loop, the caller's own apartment serving meanwhile.
class ThreadProxy final : public IDispatch {
 public:
  explicit ThreadProxy(Ptr<IDispatch> object) : object_(std::move(object)), home_(Apartment::current()) {}

  IUnknown *QueryInterface(const Guid &wanted) override {
    if (wanted != IUnknown::iid && wanted != IDispatch::iid) return nullptr;
    AddRef();
    return this;
  }
  uint32_t AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Release() override {
    uint32_t left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }
  DispId GetIDOfName(std::string_view name) override {
    return remote::call_at_home(home_, [&] { return object_->GetIDOfName(name); });
  }
  Variant Invoke(DispId id, uint16_t kind, std::span<Variant> args) override {
    return remote::call_at_home(home_, [&] { return object_->Invoke(id, kind, args); });
  }

 private:
  Ptr<IDispatch> object_;
  Apartment &home_;
  std::atomic<uint32_t> count_{0};
};

}  // namespace

ApartmentScope::ApartmentScope(ApartmentKind kind) { Apartment::enter(kind); }
ApartmentScope::~ApartmentScope() { Apartment::leave(); }

int apartment_fd() { return Apartment::current().fd(); }
void dispatch_ready() { Apartment::current().dispatch_ready(); }
void post(std::function<void()> work) { Apartment::current().post(std::move(work)); }

void run_until(const std::function<bool()> &done) {
  Apartment &apartment = Apartment::current();
  if (apartment.single()) {
    apartment.wait_until(done, false);
    return;
  }
  while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void set_wait_hook(WaitHook hook) { Apartment::current().set_hook(std::move(hook)); }

Ptr<IDispatch> marshal_to_thread(const Ptr<IDispatch> &object) {
  if (!object) return nullptr;
  return Ptr<IDispatch>(new ThreadProxy(object));
}

}  // namespace com
