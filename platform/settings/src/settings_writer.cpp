// Writing a scope's settings file: the file is read into its sections, the changes are made on
// them, and the whole text is written to a temporary file that replaces the old one.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "settings/settings.h"
#include "settings_text.h"
#include "settings_values.h"

namespace settings {
namespace {

// In the first section of a document the name is empty and lines[0] is an ordinary comment or
// blank. In a named section lines[0] is the header, which is why the loops over values start at
// index 1.
struct Section {
  std::string name;                // empty for the lines before the first key
  std::vector<std::string> lines;  // the header first, without line ends
};

// Once parse has succeeded, sections[0] is the unnamed section, and the editing functions keep it
// there. They call back() and begin() + 1 on the vector without testing for emptiness, so it must
// not be removed.
struct Document {
  std::vector<Section> sections;
  std::string line_end = "\n";
};

bool is_comment_or_blank(std::string_view line) {
  std::string_view text = trimmed(line);
  return text.empty() || text[0] == '#' || text[0] == ';';
}

// The name of a value line, or an empty view for a line that holds none.
std::string_view value_name(std::string_view line) {
  if (is_comment_or_blank(line)) return {};
  // The first equals sign parts name from value, so "a=b=c" has the name "a".
  size_t equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view{} : trimmed(line.substr(0, equals));
}

// False for a malformed line, which the reader refuses too.
bool parse(std::string_view contents, Document &document) {
  // Pushed even for an empty file, so that lines.back() below has a section to go to and a new
  // file can be built from no contents.
  document.sections.push_back(Section{});
  // A single CRLF anywhere decides for the whole file: one with mixed line ends is written back
  // with CRLF throughout.
  if (contents.find("\r\n") != std::string_view::npos) document.line_end = "\r\n";
  while (!contents.empty()) {
    size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    contents = end == std::string_view::npos ? std::string_view{} : contents.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view name;
    if (section_name(line, name)) {
      document.sections.push_back(Section{std::string(name), {std::string(line)}});
      continue;
    }
    // A line such as "[A" that opens like a header but was not accepted as one is refused here,
    // before an equals sign in it could make it pass for a value.
    if (trimmed(line).substr(0, 1) == "[") return false;
    // With only the unnamed section present no key has begun, so a value there belongs to nothing.
    // An empty name covers both a line without an equals sign and one like "=1".
    if (!is_comment_or_blank(line) && (document.sections.size() == 1 || value_name(line).empty())) return false;
    document.sections.back().lines.emplace_back(line);
  }
  return true;
}

// Untouched lines come back as they were read, comments and blanks included. The last line gains a
// line end if it had none.
std::string text_of(const Document &document) {
  std::string text;
  for (const Section &section : document.sections) {
    for (const std::string &line : section.lines) text += line + document.line_end;
  }
  return text;
}

// A line break inside a key, name or value would turn one entry into two lines at the next read.
bool fits_line(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

// Names go through this check too. Blanks at the ends would be trimmed off when the line is read,
// so the stored name would no longer match, and a leading bracket would make parse refuse the
// line.
bool valid(std::string_view key) {
  return !key.empty() && fits_line(key) && trimmed(key) == key && key.front() != '[';
}

// A name "x=y" with value 1 would read back as "x" with value "y=1", and one starting with # or ;
// would become a comment. valid runs first and refuses an empty name, which makes name[0] usable.
bool valid_name(std::string_view name) {
  return valid(name) && name.find('=') == std::string_view::npos && name[0] != '#' && name[0] != ';';
}

// A string keeps blanks at its ends, quotes that would be taken for the quoting, and a text
// that would read as a typed value, in quotes.
std::string value_line(std::string_view name, std::string_view value, bool typed) {
  // Typed text stays bare, since quotes would turn dword:0000001e into a string. The size test
  // keeps a lone quote character, which is both front and back, from counting as a quoted text.
  bool quote = !typed && !value.empty() &&
               (trimmed(value) != value || (value.size() >= 2 && value.front() == '"' && value.back() == '"') ||
                reads_as_typed(value));
  return std::string(name) + "=" + (quote ? "\"" + std::string(value) + "\"" : std::string(value));
}

// The pointer leads into the sections vector and is good only until a section is added or removed.
Section *find_section(Document &document, std::string_view key) {
  for (size_t i = 1; i < document.sections.size(); ++i) {
    if (same_text(document.sections[i].name, key)) return &document.sections[i];
  }
  return nullptr;
}

// Finds the key or appends it at the end of the file. The reference returned is invalidated by the
// next section added, so it is used at once.
Section &section_for(Document &document, std::string_view key) {
  if (Section *found = find_section(document, key)) return *found;
  Section &last = document.sections.back();
  // Blank lines belong to the section above them, so the separator goes into the last section, and
  // before push_back, which may move the sections and leave last dangling. An empty document gets
  // no leading blank line.
  if (!last.lines.empty() && !trimmed(last.lines.back()).empty()) last.lines.emplace_back();
  document.sections.push_back(Section{std::string(key), {"[" + std::string(key) + "]"}});
  return document.sections.back();
}

void set_value(Document &document, std::string_view key, std::string_view name, std::string_view value,
               bool typed) {
  Section &section = section_for(document, key);
  for (size_t i = 1; i < section.lines.size(); ++i) {
    std::string_view existing = value_name(section.lines[i]);
    // Comments and blanks give an empty name, which cannot match because apply has refused empty
    // names.
    if (same_text(existing, name)) {
      // The name keeps the case it was first written in, as a registry value's does.
      section.lines[i] = value_line(std::string(existing), value, typed);
      return;
    }
  }
  // After the section's last value, before the blank lines that part it from the next key.
  size_t at = section.lines.size();
  while (at > 1 && trimmed(section.lines[at - 1]).empty()) --at;
  // With the lines "[A]", "x=1" and "", at drops from 3 to 2 and the new value lands between "x=1"
  // and the blank.
  section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at), value_line(name, value, typed));
}

// A missing key or name is no error; the document is left as it was.
void delete_value(Document &document, std::string_view key, std::string_view name) {
  Section *section = find_section(document, key);
  if (section == nullptr) return;
  std::erase_if(section->lines, [&](const std::string &line) {
    // The header is told apart by its address, which holds during the erasure because the first
    // element is itself never erased and so never moves.
    return &line != &section->lines.front() && same_text(value_name(line), name);
  });
}

// True for the key itself and what lies below it. For the key S\CLSID\{A}, 11 characters long, the
// name S\CLSID\{A}x has an x at index 11 instead of a backslash and is no subkey.
bool within(std::string_view name, std::string_view key) {
  return same_text(name, key) ||
         (name.size() > key.size() && name[key.size()] == '\\' && same_text(name.substr(0, key.size()), key));
}

void remove_key(Document &document, std::string_view key) {
  std::erase_if(document.sections, [&](const Section &section) {
    // The unnamed section is kept, whatever the key.
    return !section.name.empty() && within(section.name, key);
  });
}

// A key exists as soon as one below it does: [A\B\C] alone makes A\B present.
bool has_key(const Document &document, std::string_view key) {
  return std::any_of(document.sections.begin() + 1, document.sections.end(),
                     [&](const Section &section) { return within(section.name, key); });
}

void move_key(Document &document, std::string_view key, std::string_view new_path) {
  // kept receives the unnamed section at least, so back() below has an element even when every key
  // moves.
  std::vector<Section> kept, moved;
  for (Section &section : document.sections) {
    if (section.name.empty() || !within(section.name, key)) {
      kept.push_back(std::move(section));
      continue;
    }
    // Moving a\b to A\E turns A\B\C into A\E plus "\C", the part after the first 3 characters. The
    // header is rebuilt from the new name.
    section.name = std::string(new_path) + section.name.substr(key.size());
    section.lines.front() = "[" + section.name + "]";
    while (section.lines.size() > 1 && trimmed(section.lines.back()).empty()) section.lines.pop_back();
    moved.push_back(std::move(section));
  }
  document.sections = std::move(kept);
  for (Section &section : moved) {
    Section &last = document.sections.back();
    if (!last.lines.empty() && !trimmed(last.lines.back()).empty()) last.lines.emplace_back();
    document.sections.push_back(std::move(section));
  }
}

// Whether the conditions of changes hold on document.
template <class Change>
bool requirements_hold(const Document &document, const std::vector<Change> &changes) {
  // Conditions are tested on the document as it was read, before any change, so their place in the
  // list does not matter.
  for (const Change &change : changes) {
    if (change.kind == Change::Kind::require_key && !has_key(document, change.key)) return false;
    if (change.kind == Change::Kind::require_no_key && has_key(document, change.key)) return false;
  }
  return true;
}

// write may take only part of the text, so each round goes on from done. A result of zero counts
// as failure, or the loop might never end.
bool write_all(int fd, const std::string &text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Writes text to a temporary file in the directory of path and renames it over path.
Status replace_file(const std::string &path, const std::string &text) {
  // The same directory means the same file system, which rename needs. mkstemp puts the real name
  // into this string, so the later calls use it.
  std::string temporary = path + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Status::failed;
  struct stat old {};
  // mkstemp creates the file for its owner alone; the old permissions are carried over, or 0644
  // set when there was no file.
  mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  // The data is synced before the rename, so that a crash does not leave the settings name on a
  // file whose contents never reached the disk.
  bool written = ::fchmod(fd, mode) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even after a failed write.
  written = ::close(fd) == 0 && written;
  // rename swaps the file in one step: a reader opening path gets the old text or the new one,
  // never a part.
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return Status::failed;
  }
  return Status::ok;
}

// Holds the exclusive lock of a settings file; a lock file beside it, since the file itself is
// replaced by every write.
class FileLock {
 public:
  explicit FileLock(const std::string &path) : fd_(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    // Waits while another holder has the lock. A signal only restarts the wait; another error
    // leaves fd_ at -1, which ends the loop and makes held() false.
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
      }
    }
  }
  ~FileLock() {
    // Closing the descriptor gives up the lock; the lock file itself stays.
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  FileLock(const FileLock &) = delete;
  FileLock &operator=(const FileLock &) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

// The methods of Changes only record copies of their arguments, in order. Nothing is checked or
// written until apply.
void Changes::set_value(std::string_view key_path, std::string_view name, std::string_view value) {
  changes_.push_back(Change{Change::Kind::set_value, std::string(key_path), std::string(name), std::string(value), false});
}

// Marked as typed so that value_line leaves the text unquoted: 30 is stored as dword:0000001e.
void Changes::set_dword(std::string_view key_path, std::string_view name, uint32_t value) {
  changes_.push_back(Change{Change::Kind::set_value, std::string(key_path), std::string(name), dword_text(value), true});
}

void Changes::set_binary(std::string_view key_path, std::string_view name, const std::vector<uint8_t> &value) {
  changes_.push_back(Change{Change::Kind::set_value, std::string(key_path), std::string(name), binary_text(value), true});
}

void Changes::set_raw(std::string_view key_path, std::string_view name, uint32_t registry_type,
                      const std::vector<uint8_t> &value) {
  changes_.push_back(
      Change{Change::Kind::set_value, std::string(key_path), std::string(name), raw_text(registry_type, value), true});
}

void Changes::delete_value(std::string_view key_path, std::string_view name) {
  changes_.push_back(Change{Change::Kind::delete_value, std::string(key_path), std::string(name), {}, false});
}

void Changes::create_key(std::string_view key_path) {
  changes_.push_back(Change{Change::Kind::create_key, std::string(key_path), {}, {}, false});
}

void Changes::remove_key(std::string_view key_path) {
  changes_.push_back(Change{Change::Kind::remove_key, std::string(key_path), {}, {}, false});
}

// The new path travels in the value field, where apply checks it by the rules for keys.
void Changes::move_key(std::string_view key_path, std::string_view new_path) {
  changes_.push_back(Change{Change::Kind::move_key, std::string(key_path), {}, std::string(new_path), false});
}

void Changes::require_key(std::string_view key_path) {
  changes_.push_back(Change{Change::Kind::require_key, std::string(key_path), {}, {}, false});
}

void Changes::require_no_key(std::string_view key_path) {
  changes_.push_back(Change{Change::Kind::require_no_key, std::string(key_path), {}, {}, false});
}

Status apply(Scope scope, const Changes &changes) {
  // The whole list is checked before the disk is touched, so one bad entry stops all the changes.
  for (const Changes::Change &change : changes.changes_) {
    if (!valid(change.key)) return Status::invalid;
    if (change.kind == Changes::Change::Kind::move_key && !valid(change.value)) return Status::invalid;
    bool named = change.kind == Changes::Change::Kind::set_value || change.kind == Changes::Change::Kind::delete_value;
    if (named && (!valid_name(change.name) || !fits_line(change.value))) {
      return Status::invalid;
    }
  }
  std::string path = scope_file(scope);
  if (path.empty()) return Status::missing;
  std::error_code error;
  // The error is not looked at here: without the directory the lock file cannot be opened, and
  // that returns failed.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  // Taken before the read and held until return. If it came later, two programs could start from
  // the same text and the second would drop the first one's changes.
  FileLock lock(path);
  if (!lock.held()) return Status::failed;

  std::string contents;
  // An absent file is not a failure: contents stays empty and the file is created by the write.
  if (read_file(path, contents) == ReadResult::failed) return Status::unreadable;
  Document document;
  if (!parse(contents, document)) return Status::unreadable;
  if (!requirements_hold(document, changes.changes_)) return Status::conflict;
  // Each change works on the result of those before it, so a key removed and then set again ends
  // up with only the new values.
  for (const Changes::Change &change : changes.changes_) {
    switch (change.kind) {
      case Changes::Change::Kind::set_value:
        set_value(document, change.key, change.name, change.value, change.typed);
        break;
      case Changes::Change::Kind::delete_value: delete_value(document, change.key, change.name); break;
      case Changes::Change::Kind::create_key: section_for(document, change.key); break;
      case Changes::Change::Kind::remove_key: remove_key(document, change.key); break;
      case Changes::Change::Kind::move_key: move_key(document, change.key, change.value); break;
      case Changes::Change::Kind::require_key:
      case Changes::Change::Kind::require_no_key: break;
    }
  }
  return replace_file(path, text_of(document));
}

// Lists the direct children of a key in file order, each once and in the spelling first met. A key
// that does not exist gives ok and an empty list.
Status subkeys(Scope scope, std::string_view key_path, std::vector<std::string> &names) {
  names.clear();
  std::string contents;
  if (Status read = read_scope_file(scope, contents); read != Status::ok) return read;
  Document document;
  if (!parse(contents, document)) return Status::unreadable;
  // For the key S the prefix is 2, so S\CLSID\{A} gives "CLSID\{A}" and is then cut to CLSID. An
  // empty key path has prefix 0 and lists the top level.
  size_t prefix = key_path.empty() ? 0 : key_path.size() + 1;
  for (const Section &section : document.sections) {
    std::string_view name = section.name;
    // The length test drops the key itself and the unnamed section.
    if (name.size() <= prefix || (prefix > 0 && !within(name, key_path))) continue;
    std::string_view child = name.substr(prefix);
    child = child.substr(0, child.find('\\'));
    bool seen = false;
    for (const std::string &known : names) seen = seen || same_text(known, child);
    if (!seen && !child.empty()) names.emplace_back(child);
  }
  return Status::ok;
}

}  // namespace settings
