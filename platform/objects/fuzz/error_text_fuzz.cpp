// Reads arbitrary bytes as a structured error text, as the views read the source of an error a
// server raised. Nothing may crash; every value escaped into an item reads back as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "objects/string_processing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *input, size_t size) {
  const std::string text(reinterpret_cast<const char *>(input), size);
  for (const objects::NameValue &item : objects::parse_error_text(text)) {
    // A value without blanks at its ends, written as an item, is read back unchanged.
    const std::string &value = item.second;
    if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) continue;
    std::string written = "lead||Return Value = 0,V=" + objects::escape(value, objects::item_specials);
    auto again = objects::parse_error_text(written);
    if (again.size() != 2 || again[1].second != value) std::abort();
  }
  return 0;
}
