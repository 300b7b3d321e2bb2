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
//
// Values are typed as in the registry: a 32-bit number is written dword:0000001e (eight hex
// digits), bytes hex:01,ff, bytes of any other registry type as .reg files write them,
// hex(4):5c,00,00,00 (the type in hex); any other text, and any text in double quotes, is a
// string.
#pragma once

#include <cstdint>
#include <memory>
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
  conflict,    // a key that the changes require was not there, or one they require absent was;
               // nothing was written
};

// raw: bytes kept with a registry type of their own, whatever their count.
enum class ValueType { string, dword, binary, raw };

struct Value {
  ValueType type = ValueType::string;
  std::string text;            // as the file holds it (without quotes); a string's contents
  uint32_t number = 0;         // of a dword
  std::vector<uint8_t> bytes;  // of a binary or raw value
  uint32_t registry_type = 0;  // of a raw value
};

// The values of one key.
class Key {
 public:
  // The text of the value called name as the file holds it, or nothing.
  std::optional<std::string> value(std::string_view name) const;
  // The value called name with its type, or nothing.
  std::optional<Value> typed_value(std::string_view name) const;
  // Whether the key has a value called name, whatever its type or data.
  bool has_value(std::string_view name) const;
  // The names of its values, in the order of the file.
  std::vector<std::string> names() const;

  // One value as the file holds it.
  struct Stored {
    std::string name, text;
    bool quoted = false;
  };

 private:
  friend Status open_key(Scope scope, std::string_view key_path, Key &key);
  friend class Snapshot;
  const Stored *find(std::string_view name) const;
  std::vector<Stored> values_;
};

// Every key of a scope's file, in the order of the file, each once under the spelling it first
// has there, with the values of all its sections.
class Snapshot {
 public:
  struct Entry {
    std::string path;
    Key key;
  };
  const std::vector<Entry> &keys() const { return keys_; }

  // While the file is read: a new key at the end, and the values of a later section of a key.
  void add(std::string_view key_path, std::vector<Key::Stored> values);
  void append(size_t entry, std::vector<Key::Stored> values);

 private:
  std::vector<Entry> keys_;
};

// The snapshot of a scope's file. Each call answers the same object for as long as the file is
// unchanged (a file changed in the last seconds is read afresh each time), so that a caller may
// keep what it derived from a snapshot while the pointer stays the same.
Status read_snapshot(Scope scope, std::shared_ptr<const Snapshot> &snapshot);

// Changes to the keys of one scope, written together by apply. The value name "@" stands for a
// key's default value.
class Changes {
 public:
  // Sets a string value, creating the key.
  void set_value(std::string_view key_path, std::string_view name, std::string_view value);
  // Sets a 32-bit number or a binary value, creating the key.
  void set_dword(std::string_view key_path, std::string_view name, uint32_t value);
  void set_binary(std::string_view key_path, std::string_view name, const std::vector<uint8_t> &value);
  // Sets bytes of the registry type, creating the key.
  void set_raw(std::string_view key_path, std::string_view name, uint32_t registry_type,
               const std::vector<uint8_t> &value);
  // Removes one value of a key; nothing happens when it is not there.
  void delete_value(std::string_view key_path, std::string_view name);
  // Creates the key (with no values) when it is not there.
  void create_key(std::string_view key_path);
  // Removes the key with all its subkeys.
  void remove_key(std::string_view key_path);
  // Gives the key and its subkeys the path new_path in place of key_path, after every other key
  // of the file, their values in their order; nothing happens when the key is not there.
  void move_key(std::string_view key_path, std::string_view new_path);
  // Conditions of the whole set, checked on the file as the writer reads it under its lock: the
  // key (or a key below it) is there, or neither it nor any key below it is. apply answers
  // conflict, writing nothing, when one does not hold.
  void require_key(std::string_view key_path);
  void require_no_key(std::string_view key_path);

 private:
  friend Status apply(Scope scope, const Changes &changes);
  struct Change {
    enum class Kind { set_value, create_key, remove_key, delete_value, move_key, require_key, require_no_key } kind;
    std::string key, name, value;
    bool typed = false;  // value is a dword or hex text, written as it stands
  };
  std::vector<Change> changes_;
};

// Writes changes into the scope's file, creating the settings directory and the file when they
// are missing. Writers of one file take turns under an exclusive lock of it, and each reads the
// file afresh, so two programs writing at once lose no entry; the new contents go to a temporary
// file beside it that is renamed over it, so a failed write keeps the old file. Keys and lines
// that the changes do not touch stay as they were. unreadable leaves a malformed file alone.
Status apply(Scope scope, const Changes &changes);

// Merges every key and value of a file in the settings syntax (a product's installation data)
// into the scope, each value with its type; the scope's other keys stay. missing when the file
// is not there, unreadable when it cannot be read or a line of it is malformed.
Status import_file(Scope scope, const std::string &path);

// The names of the direct subkeys of key_path (an empty path for the top keys), in the order of
// the file, each once; a key that only deeper keys imply counts too.
Status subkeys(Scope scope, std::string_view key_path, std::vector<std::string> &names);

// The path of the file that holds a scope's settings; empty when neither QV_SETTINGS_DIR nor
// HOME is set.
std::string scope_file(Scope scope);

// Reads the key key_path (e.g. "Control Panel\\International") of a scope into key.
Status open_key(Scope scope, std::string_view key_path, Key &key);

// ---- Per-user settings of programs, by application, section and key ----
// Each application and section is one key of the user scope (user_settings_key).

std::string user_settings_key(std::string_view application, std::string_view section);
// The setting's text, or default_value when it (or the settings file) is missing or unreadable.
std::string get_setting(std::string_view application, std::string_view section, std::string_view key,
                        std::string_view default_value = {});
Status save_setting(std::string_view application, std::string_view section, std::string_view key,
                    std::string_view value);
// Removes one setting, or with an empty key the whole section.
Status delete_setting(std::string_view application, std::string_view section, std::string_view key = {});

}  // namespace settings
