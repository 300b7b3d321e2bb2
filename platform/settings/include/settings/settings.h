// Settings store: the registry keys and per-user settings of the system, kept as one text file
// per scope in the settings directory ($QV_SETTINGS_DIR, else ~/.config/quorvane):
// machine.ini and user.ini. A file holds keys as sections and their values as name=value lines:
//
//   # comment
//   [Control Panel\International]
//   sDate=/
//   sTime=":"
//
// Key paths and value names compare without regard to letter case, as in the registry; a value
// may be put in double quotes to keep white space at its ends. Lines end in LF or CRLF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace settings {

enum class Scope { machine, user };

enum class Status {
  ok,          // the key was found
  missing,     // no settings directory, no file for the scope, or no such key in it
  unreadable,  // the file exists but cannot be read, or a line of it is malformed
};

// The values of one key.
class Key {
 public:
  // The value called name, or nothing.
  std::optional<std::string> value(std::string_view name) const;

 private:
  friend Status open_key(Scope scope, std::string_view key_path, Key &key);
  std::vector<std::pair<std::string, std::string>> values_;
};

// The path of the file that holds a scope's settings; empty when neither QV_SETTINGS_DIR nor
// HOME is set.
std::string scope_file(Scope scope);

// Reads the key key_path (e.g. "Control Panel\\International") of a scope into key.
Status open_key(Scope scope, std::string_view key_path, Key &key);

}  // namespace settings
