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

// The native form of an existing directory that text names, or "".
std::string existing_directory(std::string_view text) {
  std::string native;
  if (text.empty() || !qvfs::to_native(text, native)) return {};
  return qvfs::file_info(native).kind == qvfs::Kind::directory ? native : std::string();
}

// The marker in its written case is one probe; another case needs the directory's listing.
bool holds_application_marker(const std::string &native_directory) {
  if (qvfs::file_info(native_directory + "/qvapp.id").kind == qvfs::Kind::file) return true;
  std::vector<qvfs::DirEntry> entries;
  if (!qvfs::list_directory(native_directory, "qvapp.id", entries)) return false;
  for (const qvfs::DirEntry &entry : entries) {
    if (!entry.is_dir) return true;
  }
  return false;
}

// How many leading components name an existing directory. A part that does not exist has no
// existing parts after it, so a binary search finds the deepest one in a few probes.
size_t existing_components(std::string_view text, const std::vector<size_t> &ends) {
  size_t low = 0, high = ends.size();
  while (low < high) {
    size_t middle = (low + high + 1) / 2;
    if (existing_directory(text.substr(0, ends[middle - 1])).empty()) {
      high = middle - 1;
    } else {
      low = middle;
    }
  }
  return low;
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
  for (size_t count = existing_components(text, ends); count > 0; --count) {
    std::string directory = existing_directory(text.substr(0, ends[count - 1]));
    if (!directory.empty() && holds_application_marker(directory)) return split_after(text, ends, count);
  }
  for (size_t domain = ends.size() - 1; domain >= 2; --domain) {
    size_t start = ends[domain - 1] + 1;
    if (is_domain(text.substr(start, ends[domain] - start))) return split_after(text, ends, domain - 1);
  }
  return PathSplit{text, {}};
}

}  // namespace objects
