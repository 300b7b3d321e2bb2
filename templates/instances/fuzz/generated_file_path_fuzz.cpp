// Reads arbitrary bytes as the path of a generated file, as template texts and variable values
// make it, alone and below the application directory. Nothing may crash, and a path that is
// allowed lies below the canonical application directory, which holds a link leading out.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/generated_file_paths.h"
#include "temp_dir.h"

namespace {

struct Application {
  Application() {
    dir.mkdir("app/SHARED/gen");
    dir.mkdir("outside");
    if (::symlink((dir / "outside").c_str(), (dir / "app/SHARED/out").c_str()) != 0) std::abort();
    char resolved[PATH_MAX];
    if (::realpath((dir / "app").c_str(), resolved) == nullptr) std::abort();
    canonical = resolved;
  }
  TempDir dir;
  std::string canonical;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  static const Application application;
  const std::string text(reinterpret_cast<const char *>(input), size);
  for (const std::string &path : {text, application.dir / "app/" + text}) {
    const std::string allowed = templatelib::GeneratedFileNativePath(path, application.dir / "app");
    if (!allowed.empty() && allowed.rfind(application.canonical + "/", 0) != 0) std::abort();
  }
  return 0;
}
