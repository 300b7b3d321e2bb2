/*
 * Cuts the text in a single pass: kept characters go into one shared string, and finish_line
 * records each line's offset and length within it.
 */
#include "line_reader.h"

#include <new>

namespace rxi {

bool ReadSourceLines(std::string_view source, SourceLines& lines) {
  try {
    lines.characters.clear();
    lines.starts.clear();
    lines.lengths.clear();
    lines.characters.reserve(source.size());
    size_t start = 0;
    uint32_t length = 0;
    auto finish_line = [&] {
      lines.starts.push_back(start);
      lines.lengths.push_back(length);
      start = lines.characters.size();
      length = 0;
    };
    for (size_t i = 0; i < source.size(); ++i) {
      const char c = source[i];
      if (c == '\n') {
        finish_line();
        continue;
      }
      // Characters past the limit are not counted, so length stays at 256 until the next LF.
      if (c == '\r' || length == kMaxLineLength) continue;
      lines.characters.push_back(c == '\t' ? ' ' : c);
      ++length;
    }
    // "a\nb" needs this call for "b".
    if (source.empty() || source.back() != '\n') finish_line();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace rxi
