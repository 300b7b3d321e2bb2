// The creatable classes of the security administration library and the library's own
// registration step (the AdminApp settings).
#pragma once

#include "com/class_factory.h"
#include "settings/settings.h"

namespace mgmtkit {

// The library's type library, MGMTKITLib.
inline constexpr com::Guid mgmtkit_typelib = com::Guid::of("{1C614DBD-F31C-45FF-A0DF-70DD82D5971C}");

extern const com::ClassInfo admin_data_lib_class;
extern const com::ClassInfo admin_ret_val_class;

inline constexpr const char *admin_ret_val_clsid = "{9AFDD575-E389-11D1-AFAE-00C04FD8E2D5}";
inline constexpr const char *admin_app_key = "SOFTWARE\\HALDREX\\Quorvane\\AdminApp";
inline constexpr const char *verbose_key = "SOFTWARE\\Haldrex\\Quorvane\\QvAdmin\\Verbose";

// Writes the machine key AdminApp (Path "", Verbose "OFF", its old values removed first), or
// with remove removes it.
settings::Status RegisterAdminApp(bool remove);

}  // namespace mgmtkit
