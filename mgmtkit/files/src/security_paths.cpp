#include "files/security_files.h"
#include "qvfs/fs.h"

namespace mgmtkit {

bool SecurityFilePath(const std::string &application_dir, std::string_view file_name, std::string &native) {
  std::string path = application_dir;
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  path += "admin\\";
  path += file_name;
  // A path that does not fit is refused, never cut, so that no other file is ever written.
  if (path.size() > path_limit) return false;
  return qvfs::to_native(path, native);
}

}  // namespace mgmtkit
