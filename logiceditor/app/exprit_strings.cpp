/*
 * Fetches the editor's texts from its string table and cuts or fills them for display.
 */
#include "exprit_strings.h"

#include <vector>

#include "format_checked.h"
#include "resources/plrbase.h"

namespace exprit {

std::string ExpritString(int32_t id) {
  CStrEx text;
  text.QVResGetModuleString(0, "Exprit", id, 0, nullptr);
  return text.text();
}

std::string CommandPrompt(int32_t command) {
  std::string text = ExpritString(command);
  // Without a line feed, find gives npos and the whole text is the prompt.
  return text.substr(0, text.find('\n'));
}

std::string CommandToolTip(int32_t command) {
  std::string text = ExpritString(command);
  size_t feed = text.find('\n');
  return feed == std::string::npos ? std::string() : text.substr(feed + 1);
}

std::string CaretPositionText(int32_t line, int32_t column) {
  std::string format = ExpritString(strings::caret_position);
  std::vector<char> buffer(format.size() + 64);
  int32_t length = format_checked(buffer.data(), buffer.size(), format.c_str(), "dd", line + 1, column + 1);
  return length < 0 ? std::string() : std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace exprit
