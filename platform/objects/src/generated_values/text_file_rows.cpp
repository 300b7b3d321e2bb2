// A text file data source: instance n is line BeginLine + n - 1 (CR LF or LF ends a line),
// whole or split into fields at the delimiter.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "data_rows.h"

namespace objects {
namespace {

std::string read_file(const std::string &path) {
  if (const auto native = existing_file(path)) {
    std::ifstream in(*native, std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.bad()) return contents;
  }
  data_file_not_found(path);
}

std::vector<std::string_view> lines_of(std::string_view contents) {
  std::vector<std::string_view> lines;
  while (!contents.empty()) {
    const size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    contents.remove_prefix(end + 1);
  }
  return lines;
}

// Field number (from 1) of a line, "" when the line has fewer. A field that begins with a double
// quote runs to the closing quote, delimiters included, with "" standing for a quote.
std::string field_of(std::string_view line, std::string_view delimiter, int32_t number) {
  size_t pos = 0;
  for (int32_t field = 1;; ++field) {
    std::string text;
    if (pos < line.size() && line[pos] == '"') {
      ++pos;
      while (pos < line.size()) {
        if (line[pos] != '"') {
          text += line[pos++];
        } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
          text += '"';
          pos += 2;
        } else {
          ++pos;
          break;
        }
      }
    }
    const size_t end = std::min(line.find(delimiter, pos), line.size());
    text += line.substr(pos, end - pos);
    if (field == number) return text;
    if (end == line.size()) return {};
    pos = end + delimiter.size();
  }
}

}  // namespace

DataRows text_file_rows(const ReplicationSettings &settings) {
  const std::string contents = read_file(settings.file_name);
  const std::vector<std::string_view> lines = lines_of(contents);
  const std::string delimiter = settings.delimiter.empty() ? std::string(",") : settings.delimiter;
  const size_t first = settings.begin_line > 1 ? static_cast<size_t>(settings.begin_line) - 1 : 0;
  DataRows rows;
  for (size_t i = first; i < lines.size(); ++i) {
    rows.push_back(settings.field_number == 0 ? std::string(lines[i])
                                              : field_of(lines[i], delimiter, settings.field_number));
  }
  return rows;
}

}  // namespace objects
