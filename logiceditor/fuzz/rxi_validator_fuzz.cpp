// Validates arbitrary text with the sample keywords: the input's last line, split at commas, is
// the variable list, the rest the source. Every run must answer one entry per source line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "rxi_validator.h"
#include "sample_keywords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t last_line = input.rfind('\n');
  const std::string source = last_line == std::string::npos ? std::string() : input.substr(0, last_line + 1);
  const std::string list = last_line == std::string::npos ? input : input.substr(last_line + 1);
  std::vector<std::string> variables;
  for (size_t start = 0; start <= list.size();) {
    const size_t comma = std::min(list.find(',', start), list.size());
    variables.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  const KeyLists& keys = SampleKeyLists();
  rxi::ValidationResult result;
  if (rxi::ValidateLogicSource(result, source, &variables, &keys.keywords, &keys.tokens, "/fuzz/P.prg") != rxi::S_OK) {
    std::abort();
  }
  size_t lines = 0;
  for (char c : source) lines += c == '\n' ? 1 : 0;
  if (source.empty()) lines = 1;
  if (result.lines.size() != lines) std::abort();
  return 0;
}
