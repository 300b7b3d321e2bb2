// Reads arbitrary bytes as a record path text from a client or an event. Nothing may crash; a
// text that reads gives a text that reads again, and from then on the text stays the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "objects/record_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  const std::string text(reinterpret_cast<const char *>(input), size);
  objects::RecordPath path;
  if (!path.set_text(text)) return 0;
  const objects::PathTextOptions copy{};
  for (int32_t kind : {0, 1, 3, 4}) {
    (void)path.text(objects::PathTextOptions{false, true, kind});
    (void)path.level_text(kind);
  }
  objects::RecordPath second;
  if (!second.set_text(path.text(copy))) std::abort();
  const std::string written = second.text(copy);
  objects::RecordPath third;
  if (!third.set_text(written) || third.text(copy) != written) std::abort();
  return 0;
}
