// The auto-start and warm-start members: the application that the auto-start service starts,
// the service's restart, and the warm-start flag, all in the machine settings.
#include "CLauncher.h"
#include "DebugTrace.h"
#include "LauncherStrings.h"
#include "NormalizePath.h"
#include "com/basic.h"
#include "kernel/services.h"
#include "settings/settings.h"

namespace launcher {
namespace {

constexpr const char *autostart_service = "Quorvane Autostart Service";
constexpr const char *autostart_settings_key =
    "SYSTEM\\CurrentControlSet\\Services\\Quorvane Autostart Service\\Settings";
constexpr const char *autostart_directory_value = "QvappDir";
constexpr const char *warm_start_key = "Software\\Haldrex\\Quorvane\\QVAutoStart";
constexpr const char *warm_start_value = "WarmStartFlag";
// What a value of the settings may hold, as a buffer of the system would take it.
constexpr size_t value_buffer_size = 260;

// The text value, when it is there and fits its buffer with a terminator.
std::optional<std::string> read_text(const std::string &key_path, const std::string &name) {
  settings::Key key;
  if (settings::open_key(settings::Scope::machine, key_path, key) != settings::Status::ok) return std::nullopt;
  std::optional<settings::Value> value = key.typed_value(name);
  if (!value || value->type != settings::ValueType::string || value->text.size() >= value_buffer_size) {
    return std::nullopt;
  }
  return value->text;
}

// The normal form of a path, or the path itself when it has none.
std::string normal_or_given(const std::string &path) {
  std::string normal;
  NormalizePath(path, normal);
  return normal;
}

// The application directory that the auto-start service starts; nothing when none is set.
std::optional<std::string> ReadAutoStartQvappDir() {
  std::optional<std::string> directory =
      read_text(LauncherString(autostart_settings_key_string), LauncherString(autostart_directory_value_string));
  if (!directory || directory->empty()) return std::nullopt;
  return normal_or_given(*directory);
}

void write_or_fail(const settings::Changes &changes) {
  if (settings::apply(settings::Scope::machine, changes) != settings::Status::ok) throw com::Error(com::E_FAIL);
}

}  // namespace

bool CLauncher::IsQvappAutoStartActive(const std::string &qvapp) {
  std::optional<std::string> directory = ReadAutoStartQvappDir();
  std::string normal;
  return directory && NormalizePath(qvapp, normal) && com::StrComp(*directory, normal, com::Compare::text) == 0;
}

com::HResult CLauncher::SetQvappAutoStartActive(const std::string &qvapp) {
  settings::Changes changes;
  changes.set_value(LauncherString(autostart_settings_key_string), LauncherString(autostart_directory_value_string),
                    qvapp.empty() ? std::string() : normal_or_given(qvapp));
  write_or_fail(changes);
  return com::S_OK;
}

std::string CLauncher::GetAutoStartQvapp() {
  std::optional<std::string> directory = read_text(autostart_settings_key, autostart_directory_value);
  return directory ? normal_or_given(*directory) : std::string();
}

com::HResult CLauncher::ToggleAutoStartSvc() {
  if (kernel::service_verify(autostart_service) == kernel::kServiceOk) {
    DebugTrace("QVUtilityLauncher - Stopping %s...\n", autostart_service);
    if (kernel::service_stop(autostart_service) != kernel::kServiceOk) {
      DebugTrace("QVUtilityLauncher - %s failed to stop.\n", autostart_service);
      return com::S_FALSE;
    }
  }
  if (kernel::service_start(autostart_service) != kernel::kServiceOk) {
    // A service that did not start is a failure the caller must see.
    DebugTrace("QVUtilityLauncher - %s failed to start.\n", autostart_service);
    throw com::Error(com::E_FAIL);
  }
  DebugTrace("QVUtilityLauncher - started %s.\n", autostart_service);
  return com::S_OK;
}

bool CLauncher::IsQvappWarmStartActive(const std::string &) {
  settings::Key key;
  if (settings::open_key(settings::Scope::machine, warm_start_key, key) != settings::Status::ok) return false;
  std::optional<settings::Value> flag = key.typed_value(warm_start_value);
  return flag && flag->type == settings::ValueType::dword && flag->number == 1;
}

com::HResult CLauncher::SetQvappWarmStartActive(const std::string &, int32_t use_warm) {
  settings::Changes changes;
  changes.set_dword(warm_start_key, warm_start_value, use_warm != 0 ? 1 : 0);
  write_or_fail(changes);
  return com::S_OK;
}

}  // namespace launcher
