// Reads arbitrary bytes as the stored text form of a data source and of a presentation, as they
// arrive from instance databases and imported templates. Nothing may crash; a text that reads
// gives settings whose text form reads back to equal settings and the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "objects/template_settings.h"

namespace {

template <class Settings>
void round_trip(const std::string &text) {
  const auto read = Settings::from_text(text);
  if (!read) return;
  const std::string written = read->text();
  const auto again = Settings::from_text(written);
  if (!again || !(*again == *read) || again->text() != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  const std::string text(reinterpret_cast<const char *>(input), size);
  round_trip<objects::ReplicationSettings>(text);
  round_trip<objects::PresentationSettings>(text);
  round_trip<objects::ReplicationSettings>("DS1;" + text);
  round_trip<objects::PresentationSettings>("PR1;" + text);
  return 0;
}
