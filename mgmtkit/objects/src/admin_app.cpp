/*
 * Collects the edits of the AdminApp key in one Changes and hands them to a single apply, whose
 * status answers the caller for registering and removing alike.
 */
#include "objects/admin_classes.h"

namespace mgmtkit {

settings::Status RegisterAdminApp(bool remove) {
  settings::Changes changes;
  if (remove) {
    changes.remove_key(admin_app_key);
    return settings::apply(settings::Scope::machine, changes);
  }
  settings::Key old;
  // A key that cannot be opened yields no old names, and registration goes on to write the two
  // values.
  if (settings::open_key(settings::Scope::machine, admin_app_key, old) == settings::Status::ok) {
    for (const std::string &name : old.names()) changes.delete_value(admin_app_key, name);
  }
  changes.set_value(admin_app_key, "Path", "");
  changes.set_value(admin_app_key, "Verbose", "OFF");
  return settings::apply(settings::Scope::machine, changes);
}

}  // namespace mgmtkit
