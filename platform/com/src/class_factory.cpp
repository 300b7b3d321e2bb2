// Class factories and the exports of a library of classes.
#include "com/class_factory.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

#include "com/library.h"

namespace com {

QV_COM_TABLE(IClassFactory, QV_COM_METHOD(IClassFactory, CreateInstance, 1))

namespace {

// Holds only a reference to the ClassInfo, so that info must outlive each factory made from it.
class Factory final : public Object<Factory, IClassFactory> {
 public:
  explicit Factory(const ClassInfo &info) : info_(info) {}
  Ptr<IDispatch> CreateInstance() override { return info_.create(); }

 private:
  const ClassInfo &info_;
};

}  // namespace

Ptr<IClassFactory> factory_of(const ClassInfo &info) { return make<Factory>(info); }

// Gathers the registrations of all classes under one server path, then writes or removes them in a
// single call whose status is the result.
settings::Status register_classes(std::span<const ClassInfo *const> classes, const std::string &server_path,
                                  bool remove) {
  Registration registration(server_path);
  for (const ClassInfo *info : classes) registration.add(info->registration);
  return remove ? registration.remove() : registration.write();
}

std::string program_path() {
  char resolved[PATH_MAX];
  return realpath("/proc/self/exe", resolved) != nullptr ? std::string(resolved) : std::string();
}

namespace detail {

int register_library(std::span<const ClassInfo *const> classes, const std::string &library, RegistrationStep step,
                     bool remove) {
  const auto ok = settings::Status::ok;
  // Removal runs both parts even when the step fails, and returns 0 only if both succeeded.
  // Registering stops at the first failure: the step is not called when the classes could not be
  // written.
  if (remove) {
    bool own_removed = step == nullptr || step(true) == ok;
    return register_classes(classes, library, true) == ok && own_removed ? 0 : 1;
  }
  if (register_classes(classes, library, false) != ok) return 1;
  return step == nullptr || step(false) == ok ? 0 : 1;
}

// detach() hands the reference to the caller, who has to take it over; an unlisted CLSID gives
// null.
IClassFactory *class_object(std::span<const ClassInfo *const> classes, const Guid &clsid) {
  for (const ClassInfo *info : classes) {
    if (info->registration.clsid == clsid) return factory_of(*info).detach();
  }
  return nullptr;
}

std::string library_path(const void *address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  char resolved[PATH_MAX];
  // Resolves links and makes the path absolute, as library_entry in create.cpp accepts only paths
  // that start with '/'.
  return realpath(info.dli_fname, resolved) != nullptr ? std::string(resolved) : std::string(info.dli_fname);
}

}  // namespace detail
}  // namespace com
