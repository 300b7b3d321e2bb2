// Reads arbitrary bytes as a settings file and writes values into it: reading may refuse the
// file but never crash, and a write that succeeds reads back with its types while the file's
// other keys stay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static TempDir dir;
  setenv("QV_SETTINGS_DIR", dir.path().c_str(), 1);
  dir.write("machine.ini", std::string(reinterpret_cast<const char *>(data), size));

  settings::Key key;
  settings::Status read = settings::open_key(settings::Scope::machine, "Software\\Classes", key);
  for (const char *name : {"@", "a", "CLSID", "x"}) {
    if (key.has_value(name) != key.typed_value(name).has_value()) std::abort();
  }
  std::vector<std::string> names;
  (void)settings::subkeys(settings::Scope::machine, "Software", names);
  (void)settings::subkeys(settings::Scope::machine, "", names);

  settings::Changes changes;
  changes.set_value("Software\\Classes\\Fuzz", "@", "value");
  changes.remove_key("Software\\Classes\\Gone");
  changes.set_dword("Software\\Classes\\Fuzz", "n", 0x1e);
  changes.set_binary("Software\\Classes\\Fuzz", "b", {0x01, 0xff});
  changes.delete_value("Software\\Classes", "x");
  if (settings::apply(settings::Scope::machine, changes) == settings::Status::ok) {
    settings::Key written;
    if (settings::open_key(settings::Scope::machine, "Software\\Classes\\Fuzz", written) != settings::Status::ok ||
        written.value("@") != "value" || written.typed_value("n")->number != 0x1e ||
        written.typed_value("b")->bytes != std::vector<uint8_t>{0x01, 0xff}) {
      std::abort();
    }
    settings::Key again;
    if (read == settings::Status::ok &&
        settings::open_key(settings::Scope::machine, "Software\\Classes", again) != settings::Status::ok) {
      std::abort();
    }
  }
  return 0;
}
