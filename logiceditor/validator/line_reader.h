// The source cut into lines as the validator scans them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rxi {

// A line's characters are kept for at most this many; the rest of the line is skipped.
constexpr size_t kMaxLineLength = 256;

struct SourceLines {
  std::string characters;            // every line's kept characters, one after the other
  std::vector<size_t> starts;        // offset of each line in characters; one entry per line
  std::vector<uint32_t> lengths;

  size_t count() const { return starts.size(); }
  std::string_view line(size_t index) const { return {characters.data() + starts[index], lengths[index]}; }
};

// Splits the source at LF, dropping CR, turning each tab into one blank (so an error's column is
// the character's index in the line) and skipping what lies past a line's 256th character. A line
// end at the very end adds no empty line; an empty text is one empty line. False when the lines
// cannot be allocated.
bool ReadSourceLines(std::string_view source, SourceLines& lines);

// Where a character was read: its line and its index in the line (the line's length for its end).
struct ReadPosition {
  size_t line = 0;
  size_t column = 0;
};

}  // namespace rxi
