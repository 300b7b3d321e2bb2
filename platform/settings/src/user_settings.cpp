// Per-user settings of programs by application, section and key, kept in the user scope.
#include "settings/settings.h"

namespace settings {

std::string user_settings_key(std::string_view application, std::string_view section) {
  return "Software\\Program Settings\\" + std::string(application) + "\\" + std::string(section);
}

std::string get_setting(std::string_view application, std::string_view section, std::string_view key,
                        std::string_view default_value) {
  Key found;
  // The default stands in for every failure, an unreadable file as much as an absent key, so
  // callers cannot tell these apart.
  if (open_key(Scope::user, user_settings_key(application, section), found) != Status::ok) {
    return std::string(default_value);
  }
  return found.value(key).value_or(std::string(default_value));
}

Status save_setting(std::string_view application, std::string_view section, std::string_view key,
                    std::string_view value) {
  // A batch of one: each call locks, reads and rewrites the whole file, so many values are better
  // put in one Changes.
  Changes changes;
  changes.set_value(user_settings_key(application, section), key, value);
  return apply(Scope::user, changes);
}

Status delete_setting(std::string_view application, std::string_view section, std::string_view key) {
  Changes changes;
  // An empty key name means the whole section, including sections nested below it. Deleting
  // something absent still returns ok.
  if (key.empty()) {
    changes.remove_key(user_settings_key(application, section));
  } else {
    changes.delete_value(user_settings_key(application, section), key);
  }
  return apply(Scope::user, changes);
}

}  // namespace settings
