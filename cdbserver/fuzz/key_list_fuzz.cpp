// Reads arbitrary bytes as a key file, as RetrieveKeys reads one, and as a key file's name.
// Nothing may crash; the list holds no line end, and a name taken as bare holds no separator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "sessions/key_list_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  std::istringstream text(std::string(reinterpret_cast<const char *>(input), size));
  const std::string list = cdbserver::KeyListText(text);
  if (list.find('\n') != std::string::npos) std::abort();
  const std::string name(reinterpret_cast<const char *>(input), size);
  if (cdbserver::IsKeyFileName(name) && name.find_first_of("/\\") != std::string::npos) std::abort();
  return 0;
}
