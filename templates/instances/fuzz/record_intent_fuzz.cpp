// Reads arbitrary bytes as a record intent file that a dead process left beside the instance
// database. Nothing may crash, and whatever is taken writes back as a text that reads as the
// same intent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "server/record_intents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const std::optional<templatelib::RecordIntent> intent = templatelib::ParseRecordIntent(text);
  if (!intent) return 0;
  std::string again = templatelib::RecordIntentText(*intent);
  if (!intent->row_id.empty()) again += templatelib::RecordIntentRowLine(intent->row_id);
  const std::optional<templatelib::RecordIntent> read = templatelib::ParseRecordIntent(again);
  if (!read || templatelib::RecordIntentText(*read) != templatelib::RecordIntentText(*intent) ||
      read->row_id != intent->row_id) {
    std::abort();
  }
  return 0;
}
