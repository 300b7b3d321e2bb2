/*
 * Text and file helpers for the settings store. trimmed and section_name return views into the
 * caller's text, which must outlive them.
 */
#include "settings_text.h"

#include <cerrno>
#include <cstdio>

namespace settings {

// Folds A to Z by hand, so the result does not depend on the locale; other bytes must match
// exactly.
bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  const char *white = " \t\r\n";
  size_t first = text.find_first_not_of(white);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(white);
  return text.substr(first, last - first + 1);
}

// Appends to contents, which may hold part of the file after a failure.
ReadResult read_file(const std::string &path, std::string &contents) {
  FILE *file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::missing : ReadResult::failed;
  char chunk[4096];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) contents.append(chunk, got);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? ReadResult::failed : ReadResult::ok;
}

bool section_name(std::string_view line, std::string_view &name) {
  line = trimmed(line);
  // The size check rejects a lone "[" or "]" before the brackets are cut off.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  name = trimmed(line.substr(1, line.size() - 2));
  return true;
}

}  // namespace settings
