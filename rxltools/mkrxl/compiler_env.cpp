/*
 * Finds the compiler directory in the environment or, failing that, in the first install key that
 * opens, and rebuilds PATH from whole entries under a length limit. The result lives in this
 * process's environment, so only programs started afterwards inherit it. Another call appends the
 * directories again.
 */
#include "compiler_env.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "qvfs/fs.h"
#include "settings/settings.h"

namespace mkrxl {
namespace {

// The environment entry "PATH=..." never passes this many characters.
constexpr size_t kPathEntryLimit = 10239;
// The limit itself is too long: 259 characters pass, 260 do not.
constexpr size_t kProductDirLimit = 260;

std::optional<std::string> registered_compiler_dir() {
  static const char* const kKeys[] = {
      "SOFTWARE\\Microsoft\\VisualStudio\\8.0\\Setup\\VC",
      "SOFTWARE\\Microsoft\\VisualStudio\\7.1\\Setup\\VC",
      "SOFTWARE\\Microsoft\\VisualStudio\\7.0\\Setup\\VC",
      "SOFTWARE\\Microsoft\\VisualStudio\\6.0\\Setup\\Microsoft Visual C++",
  };
  for (const char* key_path : kKeys) {
    settings::Key key;
    if (settings::open_key(settings::Scope::machine, key_path, key) != settings::Status::ok) continue;
    std::optional<std::string> dir = key.value("ProductDir");
    // The first key that opens decides; when its directory is missing or too long, the older
    // versions are not tried.
    if (!dir || dir->size() >= kProductDirLimit) return std::nullopt;
    return dir;
  }
  return std::nullopt;
}

std::string native_dir(const std::string& dir) {
  std::string native;
  return qvfs::to_native(dir, native) ? native : dir;
}

}  // namespace

void set_up_compiler_environment() {
  if (std::getenv("QVCOMPILE") == nullptr) {
    // QVCOMPILE keeps the form found in the settings; only the PATH entries use the native form.
    if (std::optional<std::string> dir = registered_compiler_dir()) setenv("QVCOMPILE", dir->c_str(), 1);
  }
  const char* compiler = std::getenv("QVCOMPILE");
  if (compiler == nullptr) return;
  const std::string dir = native_dir(compiler);
  const char* old_path = std::getenv("PATH");
  std::string entries[] = {
      old_path != nullptr && *old_path != '\0' ? std::string(old_path) + ":" : std::string(),
      dir + "/bin:",
      dir + "../Common7/IDE",
  };
  // An entry that does not fit is left out whole: a cut one would name a wrong directory.
  std::string path;
  for (const std::string& entry : entries) {
    // Each entry is tested by itself, so a shorter one can still fit after a longer one was left
    // out.
    if (std::string("PATH=").size() + path.size() + entry.size() <= kPathEntryLimit) path += entry;
  }
  setenv("PATH", path.c_str(), 1);
}

}  // namespace mkrxl
