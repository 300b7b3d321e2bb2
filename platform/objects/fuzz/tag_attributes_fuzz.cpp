// Reads arbitrary bytes as an attribute text from a client or a template. Nothing may crash; the
// attributes read give a text that reads back to the same attributes, and they differ from
// themselves in nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "objects/tag_attributes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  const std::string text(reinterpret_cast<const char *>(input), size);
  const objects::TagAttributes read = objects::TagAttributes::from_text(text);
  const std::string written = read.text();
  if (objects::TagAttributes::from_text(written).text() != written) std::abort();
  if (!read.difference(read).empty()) std::abort();
  (void)objects::TagAttributes{}.difference(read);
  return 0;
}
