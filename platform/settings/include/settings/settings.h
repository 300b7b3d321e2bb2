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
  ok,          // the key was found, or the changes were written
  missing,     // no settings directory, no file for the scope, or no such key in it
  unreadable,  // the file exists but cannot be read, or a line of it is malformed
  failed,      // the new file could not be written; the old one is kept
  invalid,     // a key path, value name or value that the file cannot hold (a line end, blanks
               // around a key or name, "=" in a name)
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

// Changes to the keys of one scope, written together by apply. The value name "@" stands for a
// key's default value.
class Changes {
 public:
  // Sets a string value, creating the key.
  void set_value(std::string_view key_path, std::string_view name, std::string_view value);
  // Creates the key (with no values) when it is not there.
  void create_key(std::string_view key_path);
  // Removes the key with all its subkeys.
  void remove_key(std::string_view key_path);

 private:
  friend Status apply(Scope scope, const Changes &changes);
  struct Change {
    enum class Kind { set_value, create_key, remove_key } kind;
    std::string key, name, value;
  };
  std::vector<Change> changes_;
};

// Writes changes into the scope's file, creating the settings directory and the file when they
// are missing. Writers of one file take turns under an exclusive lock of it, and each reads the
// file afresh, so two programs writing at once lose no entry; the new contents go to a temporary
// file beside it that is renamed over it, so a failed write keeps the old file. Keys and lines
// that the changes do not touch stay as they were. unreadable leaves a malformed file alone.
Status apply(Scope scope, const Changes &changes);

// The names of the direct subkeys of key_path (an empty path for the top keys), in the order of
// the file, each once; a key that only deeper keys imply counts too.
Status subkeys(Scope scope, std::string_view key_path, std::vector<std::string> &names);

// The path of the file that holds a scope's settings; empty when neither QV_SETTINGS_DIR nor
// HOME is set.
std::string scope_file(Scope scope);

// Reads the key key_path (e.g. "Control Panel\\International") of a scope into key.
Status open_key(Scope scope, std::string_view key_path, Key &key);

}  // namespace settings
