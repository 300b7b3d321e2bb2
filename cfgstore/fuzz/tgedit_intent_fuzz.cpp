// Parses an arbitrary text as the record of an interrupted rename: no input may crash the
// parser, and whatever it takes must write back as the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tags/tgedit_intent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TgeditIntent intent;
    if (tgedit_intent_parse(text, intent) && tgedit_intent_text(intent) != text) std::abort();
    return 0;
}
