// A client's texts are outside input: whatever they hold, the argument rewrite answers a text
// (unchanged when it has no two backslashes in a row), a bare program name holds no separator,
// and texts that pass the batch checks stand in the batch file without adding a line to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BatchFiles.h"
#include "CommandTexts.h"
#include "ProgramExists.h"
#include "RewriteArguments.h"

namespace {

size_t line_count(const std::string &file) {
  size_t lines = 0;
  for (size_t at = 0; (at = file.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  std::string rewritten = launcher::RewriteArguments(text);
  if (text.find("\\\\") == std::string::npos && rewritten != text) std::abort();
  if (launcher::is_bare_program_name(text) &&
      (text.find('/') != std::string::npos || text.find('\\') != std::string::npos)) {
    std::abort();
  }
  launcher::ProgramExists("/nonexistent-installation", text);

  // The first half as the directory and the host, the second as the arguments.
  const std::string directory = text.substr(0, size / 2), arguments = text.substr(size / 2);
  using launcher::TextPlace;
  if (launcher::is_set_line_value(directory) && launcher::is_quoted_directory(directory, TextPlace::batch_file) &&
      launcher::is_argument_text(arguments, TextPlace::batch_file) &&
      (line_count(launcher::ConfigTableBatch(directory, directory, arguments)) != 3 ||
       line_count(launcher::DriverConfigTableBatch(directory, directory, directory, arguments)) != 15)) {
    std::abort();
  }
  return 0;
}
