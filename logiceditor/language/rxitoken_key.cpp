#include "rxitoken_key.h"

#include <fstream>
#include <iterator>

namespace exprit {
namespace {

// The reader's buffer holds 254 characters and its terminator.
constexpr size_t kLinePiece = 254;

// The next line piece as a text-mode read gives it, CR LF turned into LF.
std::string next_piece(std::string_view text, size_t &at) {
  std::string piece;
  while (at < text.size() && piece.size() < kLinePiece) {
    char c = text[at];
    if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      ++at;
      continue;
    }
    piece += c;
    ++at;
    if (c == '\n') break;
  }
  return piece;
}

// Fields separated by runs of blanks, leading blanks skipped.
std::string next_field(const std::string &line, size_t &at) {
  while (at < line.size() && line[at] == ' ') ++at;
  size_t end = line.find(' ', at);
  if (end == std::string::npos) end = line.size();
  std::string field = line.substr(at, end - at);
  at = end;
  return field;
}

}  // namespace

KeyFileWords ParseKeyFileText(std::string_view text) {
  KeyFileWords words;
  size_t at = 0;
  while (at < text.size()) {
    std::string line = next_piece(text, at);
    size_t field = 0;
    words.keywords.push_back(next_field(line, field));
    words.tokens.push_back(next_field(line, field));
  }
  return words;
}

bool ReadKeyFile(const std::string &native_path, KeyFileWords &words) {
  std::ifstream in(native_path, std::ios::binary);
  if (!in) return false;
  std::string text{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return false;
  if (text.empty()) return true;
  words = ParseKeyFileText(text);
  return true;
}

}  // namespace exprit
