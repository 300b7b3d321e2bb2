// A library of in-process classes exports three functions, which QV_COM_LIBRARY defines from the
// classes it lists:
//   qvcom_get_class_object(clsid)  the class factory of a class, with one reference, or nullptr;
//   qvcom_register_server()        writes the classes' entries with the library's own path;
//   qvcom_unregister_server()      removes them; both answer 0, or 1 when the settings failed.
//
//   const com::ClassInfo holder_class{{...registration...}, &com::create_object<Holder>};
//   QV_COM_LIBRARY(&holder_class, &notifier_class)
//
// A library whose installation keeps settings of its own beside its classes names a step that
// writes them (remove false, after the classes) and removes them (remove true, before them):
//
//   settings::Status write_own_settings(bool remove);
//   QV_COM_LIBRARY_WITH_STEP(&write_own_settings, &holder_class)
#pragma once

#include <span>
#include <string>

#include "com/class_factory.h"

namespace com {

// Writes (or, with remove, removes) the entries of classes served by server_path.
settings::Status register_classes(std::span<const ClassInfo *const> classes, const std::string &server_path,
                                  bool remove);

// The absolute path of the running program, which a local server registers.
std::string program_path();

// The library's own step of its registration and unregistration.
using RegistrationStep = settings::Status (*)(bool remove);

namespace detail {
// Writes the classes' entries and then runs the library's own step (null for none); removes in
// the opposite order. 0, or 1 when the settings failed.
int register_library(std::span<const ClassInfo *const> classes, const std::string &library, RegistrationStep step,
                     bool remove);
IClassFactory *class_object(std::span<const ClassInfo *const> classes, const Guid &clsid);
// The absolute path of the library that holds address.
std::string library_path(const void *address);
}  // namespace detail

}  // namespace com

#define QV_COM_LIBRARY(...) QV_COM_LIBRARY_WITH_STEP(nullptr, __VA_ARGS__)

#define QV_COM_LIBRARY_WITH_STEP(step, ...)                                                                 \
  namespace {                                                                                               \
  const ::com::ClassInfo *const qvcom_library_classes[] = {__VA_ARGS__};                                    \
  }                                                                                                         \
  extern "C" [[gnu::visibility("default")]] ::com::IClassFactory *qvcom_get_class_object(const ::com::Guid *clsid) { \
    return ::com::detail::class_object(qvcom_library_classes, *clsid);                                      \
  }                                                                                                         \
  extern "C" [[gnu::visibility("default")]] int qvcom_register_server() {                                   \
    return ::com::detail::register_library(qvcom_library_classes,                                           \
                                           ::com::detail::library_path(qvcom_library_classes), step, false); \
  }                                                                                                         \
  extern "C" [[gnu::visibility("default")]] int qvcom_unregister_server() {                                 \
    return ::com::detail::register_library(qvcom_library_classes,                                           \
                                           ::com::detail::library_path(qvcom_library_classes), step, true);  \
  }
