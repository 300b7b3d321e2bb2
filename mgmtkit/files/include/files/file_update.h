// A change of a security file: under the lock of the admin directory, the old file is read, the
// new content goes to a temporary file of a unique name beside it, which is synced and renamed
// over the file. A failure anywhere leaves the old file as it was and removes the temporary
// file; two writers take turns, and a writer that dies leaves neither a half file nor its lock.
#pragma once

#include <string>
#include <string_view>

#include "files/line_file.h"

namespace mgmtkit {

// The file system steps of a change that tests replace.
class UpdateEnv {
 public:
  virtual ~UpdateEnv() = default;
  // Makes the temporary file from a mkstemp pattern (mode 0600); its descriptor, or -1.
  virtual int CreateTemporary(std::string &pattern);
  // Runs once the new content is synced under its temporary name, just before the rename.
  virtual void BeforeRename(const std::string &temporary_path);
};

// The steps every change takes from now on; nullptr brings back the real ones.
void SetUpdateEnv(UpdateEnv *env);

class FileUpdate {
 public:
  explicit FileUpdate(std::string path) : path_(std::move(path)) {}
  ~FileUpdate();
  FileUpdate(const FileUpdate &) = delete;
  FileUpdate &operator=(const FileUpdate &) = delete;

  // Takes the lock, reads the old file and makes the temporary file (with the old file's mode
  // when there is one); false when any of them fails.
  bool Open();
  const LineFile &old_file() const { return old_; }

  // A line of the old file, with its own line end (CRLF when it had none).
  void Copy(const Line &line);
  // A new line, ended with CRLF.
  void Add(std::string_view text);

  // Writes and syncs the new content and renames it over the file; false when a step failed,
  // the old file then as it was.
  bool Commit();

 private:
  std::string path_;
  std::string temporary_;
  std::string content_;
  LineFile old_;
  int lock_fd_ = -1;
  int temporary_fd_ = -1;
  bool committed_ = false;
};

}  // namespace mgmtkit
