/*
 * Turns the lines of a key file into one comma-separated list, and tests by its characters whether
 * a name may be a key file's name.
 */
#include "sessions/key_list_text.h"

#include <cctype>

namespace cdbserver {
namespace {

std::string_view trim_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string KeyListText(std::istream &text) {
  std::string list, line;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view entry = trim_blanks(line);
    if (entry.empty() || entry.front() == '*') continue;
    // "A1 | First" gives "A1"; without a "|" find returns npos and the whole entry is taken.
    list += trim_blanks(entry.substr(0, entry.find('|')));
    list += ',';
  }
  if (!list.empty() && list.back() == ',') list.pop_back();
  return list;
}

bool IsKeyFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // The cast is needed because isalnum is undefined for negative char values.
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace cdbserver
