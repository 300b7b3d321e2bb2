// The launcher's own string table, read through the base string library as its texts are.
#pragma once

#include <cstdint>
#include <string>

namespace launcher {

inline constexpr int32_t autostart_settings_key_string = 102;
inline constexpr int32_t autostart_directory_value_string = 103;

// The text of the string id of module "QVUtilityLauncher"; empty when it has none.
std::string LauncherString(int32_t id);

}  // namespace launcher
