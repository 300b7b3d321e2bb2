// Reading a scope's settings file.
#include "settings/settings.h"

#include <cstdlib>

#include "settings_text.h"
#include "settings_values.h"

namespace settings {
namespace {

// Collects the values of key_path from the file's lines; false for a malformed line.
bool parse_key(std::string_view contents, std::string_view key_path, bool &found,
               std::vector<Key::Stored> &values) {
  bool in_section = false;
  bool in_key = false;
  while (!contents.empty()) {
    size_t end = contents.find('\n');
    std::string_view line = trimmed(contents.substr(0, end));
    contents = end == std::string_view::npos ? std::string_view{} : contents.substr(end + 1);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return false;
      in_section = true;
      in_key = same_text(trimmed(line.substr(1, line.size() - 2)), key_path);
      found = found || in_key;
      continue;
    }
    size_t equals = line.find('=');
    if (!in_section || equals == std::string_view::npos || trimmed(line.substr(0, equals)).empty()) return false;
    if (!in_key) continue;
    std::string_view value = trimmed(line.substr(equals + 1));
    bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (quoted) value = value.substr(1, value.size() - 2);
    values.push_back(Key::Stored{std::string(trimmed(line.substr(0, equals))), std::string(value), quoted});
  }
  return true;
}

}  // namespace

const Key::Stored *Key::find(std::string_view name) const {
  for (const Stored &stored : values_) {
    if (same_text(stored.name, name)) return &stored;
  }
  return nullptr;
}

std::optional<std::string> Key::value(std::string_view name) const {
  const Stored *stored = find(name);
  return stored != nullptr ? std::optional<std::string>(stored->text) : std::nullopt;
}

std::optional<Value> Key::typed_value(std::string_view name) const {
  const Stored *stored = find(name);
  return stored != nullptr ? std::optional<Value>(decode_value(stored->text, stored->quoted)) : std::nullopt;
}

bool Key::has_value(std::string_view name) const { return find(name) != nullptr; }

std::vector<std::string> Key::names() const {
  std::vector<std::string> names;
  for (const Stored &stored : values_) names.push_back(stored.name);
  return names;
}

std::string scope_file(Scope scope) {
  std::string directory;
  const char *configured = std::getenv("QV_SETTINGS_DIR");
  const char *home = std::getenv("HOME");
  if (configured != nullptr && *configured != '\0') {
    directory = configured;
  } else if (home != nullptr && *home != '\0') {
    directory = std::string(home) + "/.config/quorvane";
  } else {
    return {};
  }
  return directory + (scope == Scope::machine ? "/machine.ini" : "/user.ini");
}

Status read_scope_file(Scope scope, std::string &contents) {
  std::string path = scope_file(scope);
  if (path.empty()) return Status::missing;
  ReadResult read = read_file(path, contents);
  if (read == ReadResult::missing) return Status::missing;
  return read == ReadResult::failed ? Status::unreadable : Status::ok;
}

Status open_key(Scope scope, std::string_view key_path, Key &key) {
  key.values_.clear();
  std::string contents;
  if (Status read = read_scope_file(scope, contents); read != Status::ok) return read;
  bool found = false;
  std::vector<Key::Stored> values;
  if (!parse_key(contents, key_path, found, values)) return Status::unreadable;
  if (!found) return Status::missing;
  key.values_ = std::move(values);
  return Status::ok;
}

}  // namespace settings
