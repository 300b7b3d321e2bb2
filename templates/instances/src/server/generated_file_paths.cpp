// The generated-file check: a generated file stays inside the application directory (a system
// file may also lie in the installation directory), however its path was made.
#include "server/generated_file_paths.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "com/basic.h"
#include "qvfs/fs.h"
#include "templatelib/ao_constants.h"

namespace templatelib {
namespace {

constexpr const char *system_file_task = "AO_SYSTEM_FILE_TASK";

bool HasParentComponent(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

bool IsDirectory(const std::string &native) {
  struct stat st;
  return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> RealPath(const std::string &native) {
  char resolved[PATH_MAX];
  if (::realpath(native.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

// The canonical form of an absolute native path without "..": its deepest existing directory
// resolved through symbolic links, followed by the components below it as they stand.
std::optional<std::string> Canonical(const std::string &native) {
  size_t split = native.rfind('/');
  while (split != 0 && !IsDirectory(native.substr(0, split))) split = native.rfind('/', split - 1);
  std::optional<std::string> resolved = RealPath(split == 0 ? std::string("/") : native.substr(0, split));
  if (!resolved) return std::nullopt;
  if (*resolved == "/") resolved->clear();
  return *resolved + native.substr(split);
}

// The canonical directory a root text names; nothing for an empty text or a missing directory.
std::optional<std::string> CanonicalRoot(const std::string &root) {
  std::string native;
  if (com::Trim(root).empty() || !qvfs::to_native(root, native) || !IsDirectory(native)) return std::nullopt;
  return RealPath(native);
}

// Whether path lies strictly below root, names compared without regard to case.
bool IsBelow(std::string_view path, std::string_view root) {
  if (root == "/") root = "";
  if (path.size() <= root.size() + 1 || path[root.size()] != '/') return false;
  for (size_t i = 0; i < root.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(path[i])) != std::tolower(static_cast<unsigned char>(root[i])))
      return false;
  }
  return true;
}

bool IsBelowRoot(const std::string &path, const std::string &root) {
  const std::optional<std::string> canonical_root = CanonicalRoot(root);
  return canonical_root && IsBelow(path, *canonical_root);
}

}  // namespace

std::string GeneratedFileNativePath(const std::string &Path, const std::string &Qvapp, const std::string &OtherRoot) {
  std::string native;
  if (com::Trim(Path).empty() || !qvfs::to_native(Path, native)) return std::string();
  if (native.empty() || native.front() != '/' || native.back() == '/' || HasParentComponent(native))
    return std::string();
  const std::optional<std::string> canonical = Canonical(native);
  if (!canonical) return std::string();
  if (IsBelowRoot(*canonical, Qvapp) || (!OtherRoot.empty() && IsBelowRoot(*canonical, OtherRoot)))
    return *canonical;
  return std::string();
}

std::string SystemFileRoot(const com::Ptr<qv::IRecordPath> &Path) {
  if (!Path || com::UCase(Path->get_Task()) != system_file_task) return std::string();
  return GetInstallDir();
}

}  // namespace templatelib
