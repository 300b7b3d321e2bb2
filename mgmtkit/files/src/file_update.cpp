/*
 * Replaces a file in one step while holding a lock on its directory. Open must come first: it
 * takes the lock, reads the old lines and creates the temporary file. Copy and Add then only
 * gather bytes in memory, and Commit writes, syncs and renames them. The destructor ends every
 * path, so a caller gives up a change simply by returning without Commit.
 */
#include "files/file_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace mgmtkit {
namespace {

UpdateEnv real_env;
// One pointer for the whole process, not owned: a replacement has to outlive the changes that use
// it.
UpdateEnv *current_env = &real_env;

std::string directory_of(const std::string &path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the name.
std::string name_of(const std::string &path) { return path.substr(path.find_last_of('/') + 1); }

// An open-file-description lock: it belongs to this open of the lock file and goes with it, or
// with the process, so a writer that dies never leaves the directory locked.
int take_lock(const std::string &lock_path) {
  // The lock sits on a file of its own because the rename puts a new file in the place of the old
  // one, and a lock on that would stay with the replaced file.
  int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (::fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as a failure, or the loop might never end.
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Syncing the directory makes the rename itself last through a crash. Errors are not reported, as
// the new file is already in place.
void sync_directory(const std::string &directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int UpdateEnv::CreateTemporary(std::string &pattern) { return ::mkostemp(pattern.data(), O_CLOEXEC); }

void UpdateEnv::BeforeRename(const std::string &) {}

void SetUpdateEnv(UpdateEnv *env) { current_env = env != nullptr ? env : &real_env; }

FileUpdate::~FileUpdate() {
  if (temporary_fd_ >= 0) ::close(temporary_fd_);
  if (!temporary_.empty() && !committed_) ::unlink(temporary_.c_str());
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

bool FileUpdate::Open() {
  const std::string directory = directory_of(path_);
  // The lock precedes the read; otherwise two writers could start from the same old lines and the
  // later rename would lose the earlier change.
  lock_fd_ = take_lock(directory + "/.lock");
  if (lock_fd_ < 0) return false;
  // A missing file is fine, but a failed read stops here, so that an unreadable file is not
  // replaced as if it were empty.
  if (ReadLineFile(path_, old_) == ReadStatus::failed) return false;
  // The same directory keeps both names on one file system, which rename needs: admin/admin.dat
  // gives admin/.admin.dat.XXXXXX.
  std::string pattern = directory + "/." + name_of(path_) + ".XXXXXX";
  int fd = current_env->CreateTemporary(pattern);
  if (fd < 0) return false;
  temporary_fd_ = fd;
  temporary_ = pattern;
  struct stat old_info {};
  if (old_.exists && ::stat(path_.c_str(), &old_info) == 0) ::fchmod(fd, old_info.st_mode & 07777);
  return true;
}

void FileUpdate::Copy(const Line &line) {
  content_ += line.text;
  // An unended last line would otherwise run into the line added after it.
  content_ += line.end.empty() ? "\r\n" : line.end;
}

void FileUpdate::Add(std::string_view text) {
  content_ += text;
  content_ += "\r\n";
}

bool FileUpdate::Commit() {
  if (temporary_fd_ < 0) return false;
  // The sync comes before the rename, so that a crash cannot leave the file's name on content that
  // never reached the disk.
  bool written = write_all(temporary_fd_, content_) && ::fsync(temporary_fd_) == 0;
  // close stands first in the condition so that it runs even after a failed write.
  written = ::close(temporary_fd_) == 0 && written;
  temporary_fd_ = -1;
  if (!written) return false;
  current_env->BeforeRename(temporary_);
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) return false;
  committed_ = true;
  sync_directory(directory_of(path_));
  return true;
}

}  // namespace mgmtkit
