/*
 * Finds a share's local directory by walking the names under the machine's Shares key; directory
 * is written only when the result is true.
 */
#include "qvfs/shares.h"

#include <strings.h>

#include "settings/settings.h"

namespace qvfs {

bool share_directory(std::string_view name, std::string &directory) {
  settings::Key key;
  if (name.empty() ||
      settings::open_key(settings::Scope::machine, "SYSTEM\\CurrentControlSet\\Services\\LanmanServer\\Shares", key) !=
          settings::Status::ok) {
    return false;
  }
  for (const std::string &share : key.names()) {
    // Sizes are compared first because strncasecmp alone would accept a share that merely begins
    // with name.
    if (share.size() != name.size() || ::strncasecmp(share.data(), name.data(), name.size()) != 0) continue;
    std::optional<std::string> value = key.value(share);
    if (!value || value->empty()) return false;
    directory = *value;
    return true;
  }
  return false;
}

}  // namespace qvfs
