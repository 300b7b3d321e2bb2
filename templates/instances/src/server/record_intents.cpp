// The record intent files of the creating processes: "AOInstances.<unique>.gen" beside the
// instance database, each held under an exclusive lock by the process that made it, so that a
// file whose lock can be taken belongs to a process that is gone.
#include "server/record_intents.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "qvfs/fs.h"

namespace templatelib {
namespace {

constexpr const char *intent_prefix = "AOInstances.";
constexpr const char *intent_suffix = ".gen";

bool write_all(int descriptor, std::string_view text, off_t offset) {
  while (!text.empty()) {
    const ssize_t wrote = ::pwrite(descriptor, text.data(), text.size(), offset);
    if (wrote <= 0) return false;
    text.remove_prefix(static_cast<size_t>(wrote));
    offset += wrote;
  }
  return true;
}

std::string read_all(int descriptor) {
  std::string text;
  char buffer[4096];
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(descriptor, buffer, sizeof buffer, offset);
    if (got <= 0) return text;
    text.append(buffer, static_cast<size_t>(got));
    offset += got;
  }
}

bool is_intent_directory(const std::string &native) { return qvfs::file_info(native).kind == qvfs::Kind::directory; }

}  // namespace

std::shared_ptr<RecordIntentFile> RecordIntentFile::Create(const std::string &directory) {
  // Made under a name the takers pass over and renamed once locked, so that no taker finds the
  // file between its making and its lock.
  std::string made = directory + "/" + intent_prefix + "XXXXXX.tmp";
  const int descriptor = ::mkostemps(made.data(), 4, O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  const std::string path = made.substr(0, made.size() - 4) + intent_suffix;
  if (::flock(descriptor, LOCK_EX) != 0 || ::rename(made.c_str(), path.c_str()) != 0) {
    ::unlink(made.c_str());
    ::close(descriptor);
    return nullptr;
  }
  return std::shared_ptr<RecordIntentFile>(new RecordIntentFile(directory, path, descriptor));
}

RecordIntentFile::~RecordIntentFile() {
  ::unlink(path_.c_str());
  ::close(descriptor_);
}

bool RecordIntentFile::Begin(const RecordIntent &intent) {
  holding_ = true;
  return ::ftruncate(descriptor_, 0) == 0 && write_all(descriptor_, RecordIntentText(intent), 0);
}

bool RecordIntentFile::Written(const std::string &row_id) {
  struct stat info {};
  return ::fstat(descriptor_, &info) == 0 && write_all(descriptor_, RecordIntentRowLine(row_id), info.st_size);
}

void RecordIntentFile::Clear() {
  if (!holding_) return;
  holding_ = false;
  // Left as it is when it cannot be emptied: a later taker finds the record owned.
  [[maybe_unused]] const int emptied = ::ftruncate(descriptor_, 0);
}

void SettleAbandonedRecordIntents(const std::string &directory,
                                  const std::function<bool(const RecordIntent &intent)> &Settle) {
  std::vector<qvfs::DirEntry> entries;
  if (!qvfs::list_directory(directory, std::string(intent_prefix) + "*" + intent_suffix, entries)) return;
  for (const qvfs::DirEntry &entry : entries) {
    if (entry.is_dir) continue;
    const std::string path = directory + "/" + entry.name;
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) continue;
    struct stat info {};
    // A lock refused: its process lives. A file without links: its process removed it while
    // this one waited for the lock.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::fstat(descriptor, &info) == 0 && info.st_nlink > 0) {
      const std::optional<RecordIntent> intent = ParseRecordIntent(read_all(descriptor));
      if (!intent || Settle(*intent)) ::unlink(path.c_str());
    }
    ::close(descriptor);
  }
}

std::string InstanceDatabaseDirectory(const std::string &Qvapp) {
  std::string native;
  if (!qvfs::to_native(Qvapp + "\\APPOBJ", native)) return std::string();
  if (is_intent_directory(native)) return native;
  return qvfs::to_native(Qvapp, native) && is_intent_directory(native) ? native : std::string();
}

}  // namespace templatelib
