// Parses arbitrary text as a tag reference, a subscript list and a dimension list, and computes
// element offsets and addresses from halves of it: nothing may crash or overflow.
#include <cstdint>
#include <string>

#include "tag_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string first = text.substr(0, size / 2);
  const std::string second = text.substr(size / 2);
  TAGREF ref;
  tagref_clear(&ref);
  tagref_parse(&ref, text.c_str());
  char buffer[80];
  tagref_format(&ref, 0xF, buffer, sizeof buffer - 1);
  uint16_t values[4];
  tagref_parse_subscripts(text.c_str(), values, 4);
  dims_parse(text.c_str(), values, 4);
  dims_text_element_count(text.c_str());
  uint16_t offset = 0;
  tagref_element_offset(first.c_str(), second.c_str(), &offset);
  TAG_ADDRESS out{};
  tagref_set_subscripts(&ref, first.c_str());
  tagref_element_address(&ref, {1, 2}, second.c_str(), &out);
  tagref_array_address(&ref, {1, 60000}, second.c_str(), &out);
  value_kind(text.c_str());
  return 0;
}
