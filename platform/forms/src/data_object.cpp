// Data objects, and the table of named formats that every process of the user shares.
#include "forms/data_object.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "com/basic.h"
#include "com/error.h"

namespace forms {
namespace {

constexpr int32_t first_named = 0xC000;
// The range 0xC000 to 0xFFFF leaves room for 16384 names.
constexpr int32_t last_named = 0xFFFF;
constexpr int32_t format_mismatch = 461;
constexpr std::string_view mime_prefix = "application/x-quorvane-";

// The first variable that is set and not empty decides the directory. The fallback carries the
// user id, which keeps the tables of different users apart.
std::string table_path() {
  for (const char *variable : {"QV_RUNTIME_DIR", "XDG_RUNTIME_DIR"}) {
    const char *dir = std::getenv(variable);
    if (dir != nullptr && *dir != '\0') return std::string(dir) + "/quorvane-clipboard-formats";
  }
  return "/tmp/quorvane-clipboard-formats-" + std::to_string(::getuid());
}

// The table file, one name a line, line n holding format 0xC000 + n; locked while it is open.
class FormatTable {
 public:
  // Waits until no other process holds the lock, then reads the whole table into text_. The lock
  // lasts until the destructor closes the descriptor, so a lookup followed by an append on one
  // object cannot interleave with another process doing the same.
  FormatTable() : fd_(::open(table_path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) com::raise(com::err::invalid_call);
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) text_.append(buffer, static_cast<size_t>(got));
  }
  ~FormatTable() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  FormatTable(const FormatTable &) = delete;
  FormatTable &operator=(const FormatTable &) = delete;

  // The last newline is cut off before splitting, so that "A\nB\n" gives two names and no empty
  // third one.
  std::vector<std::string> names() const { return text_.empty() ? std::vector<std::string>{} : com::Split(text_.substr(0, text_.size() - 1), "\n"); }
  // Writes to the file but leaves text_ alone, so names() on this object still gives the list as
  // it was read.
  void append(const std::string &name) {
    std::string line = name + "\n";
    if (::lseek(fd_, 0, SEEK_END) < 0 || ::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      com::raise(com::err::invalid_call);
    }
  }

 private:
  int fd_;
  std::string text_;
};

// Keeps the 16 bits and changes the sign: 0xC000 becomes -16384. Readers of a format go back
// through uint16_t.
int16_t as_format(int32_t number) { return static_cast<int16_t>(static_cast<uint16_t>(number)); }

// Names match without regard to case, and the position in the list gives the number.
std::optional<int16_t> find_named(const std::vector<std::string> &names, const std::string &name) {
  for (size_t index = 0; index < names.size(); ++index) {
    if (com::UCase(names[index]) == com::UCase(name)) return as_format(first_named + static_cast<int32_t>(index));
  }
  return std::nullopt;
}

}  // namespace

int16_t RegisterClipboardFormat(const std::string &name) {
  // A name is one line of the table; one that would break it is refused.
  if (name.empty() || name.find_first_of("\r\n") != std::string::npos) com::raise(com::err::invalid_call);
  FormatTable table;
  std::vector<std::string> names = table.names();
  if (std::optional<int16_t> known = find_named(names, name)) return *known;
  // With 16384 names the next number would be 0x10000, which no longer fits in 16 bits.
  if (first_named + static_cast<int32_t>(names.size()) > last_named) com::raise(com::err::out_of_memory);
  table.append(name);
  // The count taken before the append is the index of the line just written.
  return as_format(first_named + static_cast<int32_t>(names.size()));
}

std::optional<std::string> clipboard_format_name(int16_t format) {
  int32_t number = static_cast<uint16_t>(format);
  if (number < first_named) return std::nullopt;
  // The temporary table is gone at the end of this statement, and the lock with it; the names are
  // a copy.
  std::vector<std::string> names = FormatTable().names();
  size_t index = static_cast<size_t>(number - first_named);
  if (index >= names.size()) return std::nullopt;
  return names[index];
}

std::string mime_type(int16_t format) {
  if (format == cf_text) return "text/plain";
  if (std::optional<std::string> name = clipboard_format_name(format)) return std::string(mime_prefix) + *name;
  // A format without a registered name travels by number, so 8 becomes "format-8" after the
  // prefix.
  return std::string(mime_prefix) + "format-" + std::to_string(static_cast<uint16_t>(format));
}

std::optional<int16_t> format_of_mime_type(const std::string &mime) {
  if (mime == "text/plain") return cf_text;
  if (mime.compare(0, mime_prefix.size(), mime_prefix) != 0) return std::nullopt;
  std::string name = mime.substr(mime_prefix.size());
  if (name.rfind("format-", 0) == 0) {
    int32_t number = 0;
    const char *end = name.data() + name.size();
    // The 7 skips "format-". The number must fill the rest of the text: "format-12" gives 12,
    // while "format-12x" goes on to the name lookup below.
    auto [stop, failure] = std::from_chars(name.data() + 7, end, number);
    // Text travels as text/plain only.
    if (failure == std::errc() && stop == end && number > cf_text && number < first_named) return as_format(number);
  }
  // Only a name that a process of the user registered: another program's drag or clipboard
  // adds nothing to the shared table.
  return find_named(FormatTable().names(), name);
}

// The reference points into data_, so it holds only as long as that entry does.
const std::string &DataObject::GetData(int16_t format) const {
  auto found = data_.find(format);
  if (found == data_.end()) com::raise(format_mismatch);
  return found->second;
}

std::vector<int16_t> DataObject::formats() const {
  std::vector<int16_t> present;
  for (const auto &[format, bytes] : data_) present.push_back(format);
  return present;
}

}  // namespace forms
