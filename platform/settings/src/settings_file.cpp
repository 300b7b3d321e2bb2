// Reading a scope's settings file.
#include "settings/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "settings_text.h"
#include "settings_values.h"

namespace settings {
namespace {

// Walks the lines of a settings file: section(name) at each section line and value(name, text,
// quoted) at each value line, which belongs to the section before it. False at a malformed
// line.
template <class Section, class Value>
bool walk_lines(std::string_view contents, Section &&section, Value &&value) {
  bool in_section = false;
  while (!contents.empty()) {
    size_t end = contents.find('\n');
    std::string_view line = trimmed(contents.substr(0, end));
    contents = end == std::string_view::npos ? std::string_view{} : contents.substr(end + 1);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return false;
      in_section = true;
      section(trimmed(line.substr(1, line.size() - 2)));
      continue;
    }
    size_t equals = line.find('=');
    if (!in_section || equals == std::string_view::npos || trimmed(line.substr(0, equals)).empty()) return false;
    std::string_view text = trimmed(line.substr(equals + 1));
    bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    if (quoted) text = text.substr(1, text.size() - 2);
    value(trimmed(line.substr(0, equals)), text, quoted);
  }
  return true;
}

std::string folded(std::string_view text) {
  std::string result(text);
  for (char &c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// Every key of a settings file in the order of the file, and each one's place by its path with
// the ASCII letters folded to lower case.
struct ParsedFile {
  bool well_formed = true;
  Snapshot snapshot;
  std::unordered_map<std::string, size_t> index;
};

ParsedFile parse_file(std::string_view contents) {
  ParsedFile parsed;
  std::string current;
  std::vector<Key::Stored> values;
  bool open = false;
  auto close_section = [&] {
    if (!open) return;
    auto [place, added] = parsed.index.emplace(folded(current), parsed.snapshot.keys().size());
    if (added) {
      parsed.snapshot.add(current, std::move(values));
    } else {
      parsed.snapshot.append(place->second, std::move(values));
    }
    values.clear();
  };
  parsed.well_formed = walk_lines(
      contents,
      [&](std::string_view name) {
        close_section();
        current = std::string(name);
        open = true;
      },
      [&](std::string_view name, std::string_view text, bool quoted) {
        values.push_back(Key::Stored{std::string(name), std::string(text), quoted});
      });
  close_section();
  if (!parsed.well_formed) parsed = ParsedFile{false, {}, {}};
  return parsed;
}

// Which file a read saw: writers put a new file in place by renaming it over the old one, so
// another version has another inode, and one changed in place other times.
struct FileVersion {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};

  bool operator==(const FileVersion &other) const {
    return path == other.path && device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

// File times are coarse: a file changed again within one tick keeps its times. Only the parse of
// a file left alone for this long is kept, so that any later change shows in its times.
constexpr time_t settled_seconds = 2;

bool settled(const FileVersion &version) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec - std::max(version.modified.tv_sec, version.changed.tv_sec) >= settled_seconds;
}

// The last parse of each scope's file, with the text it was made from. Class lookups read the
// machine file for every object made; it is parsed again only when it is another file or has
// changed. A file's times alone tell that only once the parse was made from a settled file
// (trusted); until then a read compares the text.
struct ParseCache {
  std::mutex mutex;
  FileVersion versions[2];
  bool trusted[2] = {false, false};
  std::string texts[2];
  std::shared_ptr<const ParsedFile> parsed[2];
};

ParseCache &parse_cache() {
  static ParseCache cache;
  return cache;
}

size_t slot_of(Scope scope) { return scope == Scope::machine ? 0 : 1; }

Status file_version(Scope scope, FileVersion &version) {
  version.path = scope_file(scope);
  if (version.path.empty()) return Status::missing;
  struct stat info {};
  if (::stat(version.path.c_str(), &info) != 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? Status::missing : Status::unreadable;
  }
  version.device = info.st_dev;
  version.inode = info.st_ino;
  version.size = info.st_size;
  version.modified = info.st_mtim;
  version.changed = info.st_ctim;
  return Status::ok;
}

Status find_key(const ParsedFile &parsed, std::string_view key_path, Key &key) {
  if (!parsed.well_formed) return Status::unreadable;
  auto found = parsed.index.find(folded(key_path));
  if (found == parsed.index.end()) return Status::missing;
  key = parsed.snapshot.keys()[found->second].key;
  return Status::ok;
}

// The kept parse of a scope's file when its times show it is still that version of the file.
std::shared_ptr<const ParsedFile> kept_parse(Scope scope, const FileVersion &version) {
  ParseCache &cache = parse_cache();
  const size_t slot = slot_of(scope);
  std::lock_guard lock(cache.mutex);
  return cache.parsed[slot] && cache.trusted[slot] && cache.versions[slot] == version ? cache.parsed[slot] : nullptr;
}

// The parse of contents, read after version was taken (a file replaced meanwhile looks changed
// at the next read): the kept one when it was made from the same text, else a new one, kept.
std::shared_ptr<const ParsedFile> parse_of(Scope scope, FileVersion version, std::string contents) {
  ParseCache &cache = parse_cache();
  const size_t slot = slot_of(scope);
  const bool settled_now = settled(version);
  {
    std::lock_guard lock(cache.mutex);
    if (cache.parsed[slot] && cache.texts[slot] == contents) {
      cache.trusted[slot] = settled_now;
      cache.versions[slot] = std::move(version);
      return cache.parsed[slot];
    }
  }
  auto parsed = std::make_shared<const ParsedFile>(parse_file(contents));
  std::lock_guard lock(cache.mutex);
  cache.versions[slot] = std::move(version);
  cache.trusted[slot] = settled_now;
  cache.texts[slot] = std::move(contents);
  cache.parsed[slot] = parsed;
  return parsed;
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

void Snapshot::add(std::string_view key_path, std::vector<Key::Stored> values) {
  Entry entry{std::string(key_path), Key{}};
  entry.key.values_ = std::move(values);
  keys_.push_back(std::move(entry));
}

void Snapshot::append(size_t entry, std::vector<Key::Stored> values) {
  for (Key::Stored &value : values) keys_[entry].key.values_.push_back(std::move(value));
}

Status open_key(Scope scope, std::string_view key_path, Key &key) {
  key.values_.clear();
  FileVersion version;
  if (Status status = file_version(scope, version); status != Status::ok) return status;
  if (auto kept = kept_parse(scope, version)) return find_key(*kept, key_path, key);
  std::string contents;
  if (Status read = read_scope_file(scope, contents); read != Status::ok) return read;
  return find_key(*parse_of(scope, std::move(version), std::move(contents)), key_path, key);
}

Status read_snapshot(Scope scope, std::shared_ptr<const Snapshot> &snapshot) {
  FileVersion version;
  if (Status status = file_version(scope, version); status != Status::ok) return status;
  std::shared_ptr<const ParsedFile> parsed = kept_parse(scope, version);
  if (!parsed) {
    std::string contents;
    if (Status read = read_scope_file(scope, contents); read != Status::ok) return read;
    parsed = parse_of(scope, std::move(version), std::move(contents));
  }
  if (!parsed->well_formed) return Status::unreadable;
  snapshot = std::shared_ptr<const Snapshot>(parsed, &parsed->snapshot);
  return Status::ok;
}

Status import_file(Scope scope, const std::string &path) {
  std::string contents;
  ReadResult read = read_file(path, contents);
  if (read == ReadResult::missing) return Status::missing;
  if (read == ReadResult::failed) return Status::unreadable;
  Changes changes;
  std::string key;
  const bool well_formed = walk_lines(
      contents,
      [&](std::string_view name) {
        key = name;
        changes.create_key(key);
      },
      [&](std::string_view name, std::string_view text, bool quoted) {
        Value value = decode_value(text, quoted);
        if (value.type == ValueType::dword) {
          changes.set_dword(key, name, value.number);
        } else if (value.type == ValueType::binary) {
          changes.set_binary(key, name, value.bytes);
        } else {
          changes.set_value(key, name, value.text);
        }
      });
  if (!well_formed) return Status::unreadable;
  return apply(scope, changes);
}

}  // namespace settings
