// Announcing a committed change of the namespace to every tree, through the relay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host::ns {

struct Announcement {
  int32_t code;
  std::string path, class_name, property, new_value, old_value;
};

// Nothing when the relay took it, else why it could not.
std::optional<std::string> announce(Announcement announcement);

}  // namespace host::ns
