// Reads arbitrary bytes as the tag text a client hands the editor, and as a tag's dimensions.
// Nothing may crash or hang; the name keeps no complete bracketed group, and putting the
// subscript back gives a text as long as the name and subscript together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sheet/tag_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  const std::string text(reinterpret_cast<const char *>(input), size);
  tageditor::TagNameParts parts = tageditor::ParseTagName(text);
  size_t open = parts.name.find('[');
  if (open != std::string::npos && parts.name.find(']', open) != std::string::npos) std::abort();
  if (parts.name.size() + parts.subscript.size() > text.size()) std::abort();
  std::string rebuilt = tageditor::InsertSubscript(parts.name, parts.subscript);
  if (rebuilt.size() != parts.name.size() + parts.subscript.size()) std::abort();
  std::string zeros = tageditor::ZeroSubscript(text);
  if (zeros.size() % 3 != 0) std::abort();
  return 0;
}
