#include "sheet/tag_name.h"

namespace tageditor {

TagNameParts ParseTagName(const std::string &text) {
  TagNameParts parts{text, {}};
  for (size_t open = parts.name.find('['); open != std::string::npos; open = parts.name.find('[')) {
    size_t close = parts.name.find(']');
    // A "]" only before the "[" closes nothing either: the text is malformed from the "[" on,
    // and taking the group would never end.
    if (close == std::string::npos || close < open) {
      parts.name.resize(open);
      break;
    }
    parts.subscript += parts.name.substr(open, close - open + 1);
    parts.name.erase(open, close - open + 1);
  }
  return parts;
}

std::string InsertSubscript(const std::string &name, const std::string &subscript) {
  size_t at = name.find('.');
  if (at == std::string::npos) at = name.find(':');
  if (at == std::string::npos) return name + subscript;
  return name.substr(0, at) + subscript + name.substr(at);
}

std::string ZeroSubscript(const std::string &dimensions) {
  if (dimensions.empty()) return {};
  std::string subscript = "[0]";
  for (char c : dimensions) {
    if (c == ',') subscript += "[0]";
  }
  return subscript;
}

}  // namespace tageditor
