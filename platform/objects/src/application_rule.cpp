#include "application_rule.h"

#include <string>

#include "objects/string_processing.h"
#include "qvfs/fs.h"

namespace objects {
namespace {

// The end of each component in text, which "/" and "\" separate.
std::vector<size_t> component_ends(std::string_view text) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '/' || text[i] == '\\') ends.push_back(i);
  }
  ends.push_back(text.size());
  return ends;
}

bool holds_application_marker(std::string_view directory) {
  std::string native;
  if (directory.empty() || !qvfs::to_native(directory, native)) return false;
  return qvfs::file_info(qvfs::resolve_case(native + "/qvapp.id")).kind == qvfs::Kind::file;
}

bool is_domain(std::string_view component) { return same_text(component, "SHARED") || same_text(component, "USER"); }

PathSplit split_after(std::string_view text, const std::vector<size_t> &ends, size_t components) {
  PathSplit split{text.substr(0, ends[components - 1]), {}};
  for (size_t i = components; i < ends.size(); ++i) split.rest.push_back(text.substr(ends[i - 1] + 1, ends[i] - ends[i - 1] - 1));
  return split;
}

}  // namespace

PathSplit split_path(std::string_view text) {
  std::vector<size_t> ends = component_ends(text);
  for (size_t count = ends.size(); count > 0; --count) {
    if (holds_application_marker(text.substr(0, ends[count - 1]))) return split_after(text, ends, count);
  }
  for (size_t domain = ends.size() - 1; domain >= 2; --domain) {
    size_t start = ends[domain - 1] + 1;
    if (is_domain(text.substr(start, ends[domain] - start))) return split_after(text, ends, domain - 1);
  }
  return PathSplit{text, {}};
}

}  // namespace objects
