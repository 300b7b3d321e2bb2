// The ASAP-mode flag of the machine settings: the value's presence alone sets it.
#include "sessions/asap_mode.h"

#include "settings/settings.h"

namespace cdbserver {

bool ReadASAPMode() {
  settings::Key key;
  return settings::open_key(settings::Scope::machine, asap_mode_key, key) == settings::Status::ok &&
         key.has_value("ASAPMode");
}

}  // namespace cdbserver
