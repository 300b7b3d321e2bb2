/*
 * Looks up a text by its id through a temporary CStrEx, passing this module's own small table
 * along with each request.
 */
#include "LauncherStrings.h"

#include "resources/plrbase.h"

namespace launcher {
namespace {

const plrbase::OwnStrings own_strings{
    {autostart_settings_key_string, "SYSTEM\\CurrentControlSet\\Services\\Quorvane Autostart Service\\Settings"},
    {autostart_directory_value_string, "QvappDir"},
};

}  // namespace

std::string LauncherString(int32_t id) {
  CStrEx text;
  text.QVResGetModuleString(3, "QVUtilityLauncher", id, 0, &own_strings);
  return text.text();
}

}  // namespace launcher
