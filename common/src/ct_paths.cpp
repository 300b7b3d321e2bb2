// Where the .ct routines meet the path layer: full paths, opening streams, the new file of a
// rewrite beside its target, and the opens that take a path record.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ct_state.h"
#include "path.h"
#include "qvfs/fs.h"

bool ct_full_path(const char* directory, const char* name, std::string& full) {
  char out[kCtPathMax];
  if (path_stowmap(out, directory, name) == nullptr) return false;
  full = out;
  return true;
}

FILE* ct_fopen(const std::string& full, const char* mode) {
  PATHREC* rec = path_parse(nullptr, full.c_str());
  if (rec == nullptr) return nullptr;
  FILE* file = path_fopen(rec, mode);
  path_free(rec);
  return file;
}

bool ct_stream_size(CtStream& stream) {
  struct stat info {};
  if (fstat(fileno(stream.file), &info) != 0) return false;
  // A directory opens for reading here, where it would not on the original system: no file.
  if (S_ISDIR(info.st_mode)) return false;
  stream.size = static_cast<uint64_t>(info.st_size);
  return true;
}

FILE* ct_open_beside(const std::string& full, std::string& new_path) {
  std::string native;
  if (!qvfs::to_native(full, native)) return nullptr;
  new_path = native + ".XXXXXX";
  int fd = mkostemp(new_path.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(new_path.c_str());
    return nullptr;
  }
  // mkstemp makes the file private; the table takes the permissions a new file normally gets.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  return file;
}

bool ct_replace(const std::string& new_path, const std::string& full) {
  std::string target;
  return qvfs::to_native(full, target) && rename(new_path.c_str(), target.c_str()) == 0;
}

void ct_remove(const std::string& new_path) { unlink(new_path.c_str()); }

namespace {

// The Windows form of the record with its file name set to "<name>.ct".
bool table_path(PATHREC* path, const char* name, char (&full)[512]) {
  const std::string file = std::string(name) + ".ct";
  return path_set_file(path, file.c_str()) == 0 && path_to_string(path, full, sizeof full) != nullptr;
}

using OpenRoutine = int32_t (*)(CT_FILE*, const char*, const char*);

int32_t open_at(OpenRoutine open, PATHREC* path, CT_FILE* ct, const char* name) {
  if (ct == nullptr || name == nullptr || path == nullptr) return CT_E_NULL;
  char full[512];
  if (!table_path(path, name, full)) return CT_E_OPEN;
  return open(ct, nullptr, full);
}

}  // namespace

extern "C" {

int32_t ct_open_at(PATHREC* path, CT_FILE* ct, const char* name) { return open_at(ct_open, path, ct, name); }

int32_t ct_open_update_at(PATHREC* path, CT_FILE* ct, const char* name) {
  return open_at(ct_open_update, path, ct, name);
}

int32_t ct_create_at(PATHREC* path, CT_FILE* ct, const char* name) { return open_at(ct_create, path, ct, name); }

}  // extern "C"
