// A client's argument text is outside input: whatever it holds, its rewrite answers a text, and
// a text without two backslashes in a row comes back unchanged. The program name beside it gets
// the same treatment from the check of what may be started.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ProgramExists.h"
#include "RewriteArguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  std::string rewritten = launcher::RewriteArguments(text);
  if (text.find("\\\\") == std::string::npos && rewritten != text) std::abort();
  if (launcher::is_bare_program_name(text) &&
      (text.find('/') != std::string::npos || text.find('\\') != std::string::npos)) {
    std::abort();
  }
  launcher::ProgramExists("/nonexistent-installation", text);
  return 0;
}
