// The key file's reader on any bytes: every line gives a keyword and a token, none longer than
// the reader's line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rxitoken_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  exprit::KeyFileWords words = exprit::ParseKeyFileText(std::string_view(reinterpret_cast<const char *>(data), size));
  if (words.keywords.size() != words.tokens.size()) std::abort();
  for (size_t index = 0; index < words.keywords.size(); ++index) {
    if (words.keywords[index].size() + words.tokens[index].size() > 254) std::abort();
  }
  return 0;
}
