/*
 * Converts a record path between its slash-separated text and its parts: application, task,
 * domain, then levels of table, items and filter. parse_level cuts at the raw separators before it
 * unescapes the pieces, and write_level escapes the pieces before it joins them, so a separator
 * inside a value survives the round trip. set_text and set_state fill a separate path and assign
 * it at the end, so a failed read leaves the object unchanged.
 */
#include "objects/record_path.h"

#include "application_rule.h"

namespace objects {
namespace {

// The match is exact. Parsed names fit it because item_name has already put them in the reserved
// spelling.
bool reserved(std::string_view name) { return name == row_item || name == file_item; }

// An item name with the reserved names in their one spelling.
std::string item_name(std::string_view written) {
  std::string name = unescape(written);
  if (same_text(name, row_item)) return std::string(row_item);
  if (same_text(name, file_item)) return std::string(file_item);
  return name;
}

bool parse_level(std::string_view text, PathLevel &level) {
  // The first "@" ends the table and items, so the filter may hold further "@" and "!" as they
  // are: AL_DEF@F < "V!" gives table AL_DEF and filter F < "V!".
  size_t at = text.find('@');
  std::string_view head = text.substr(0, at);
  if (at != std::string_view::npos) level.filter = unescape(text.substr(at + 1));
  size_t bang = head.find('!');
  level.table = unescape(head.substr(0, bang));
  if (level.table.empty()) return false;
  if (bang == std::string_view::npos) return true;
  // Items are split while still escaped: GRP=A%2CB stays one item and its value becomes "A,B". A
  // piece without "=" fails the level.
  for (const std::string &item : split(head.substr(bang + 1), ",")) {
    size_t equals = item.find('=');
    if (equals == std::string::npos) return false;
    level.items.emplace_back(item_name(std::string_view(item).substr(0, equals)),
                             unescape(std::string_view(item).substr(equals + 1)));
  }
  return true;
}

std::string write_level(const PathLevel &level, int32_t kind, bool without_row) {
  std::string text = escape(level.table, path_item_specials);
  if (kind == kind_table_path) return text;
  char separator = '!';
  for (const auto &[name, value] : level.items) {
    // Skipped items leave the separator alone, so "!" still comes before the first item written
    // and "," before later ones.
    if ((without_row && name == row_item) || (kind != kind_file && name == file_item)) continue;
    text += separator;
    text += escape(name, path_item_specials) + "=" + escape(value, path_item_specials);
    separator = ',';
  }
  if (!level.filter.empty()) text += "@" + escape(level.filter, path_filter_specials);
  return text;
}

}  // namespace

std::string PathLevel::item(std::string_view name) const {
  for (const auto &[item_name, value] : items) {
    if (item_name == name) return value;
  }
  return {};
}

// Replaces the first match in place, so the item keeps its position in the written text; a new
// name goes last.
void PathLevel::set_item(std::string_view name, std::string_view value) {
  for (auto &[item_name, item_value] : items) {
    if (item_name == name) {
      item_value = value;
      return;
    }
  }
  items.emplace_back(name, value);
}

std::vector<NameValue> PathLevel::selection() const {
  std::vector<NameValue> chosen;
  for (const NameValue &entry : items) {
    if (!reserved(entry.first)) chosen.push_back(entry);
  }
  return chosen;
}

bool RecordPath::set_text(std::string_view text) {
  if (text.find_first_not_of(" \t") == std::string_view::npos) return false;
  PathSplit split = split_path(text);
  RecordPath parsed;
  parsed.application = std::string(split.application);
  // The first two parts are task and domain, so the level limit applies to what follows them.
  if (split.rest.size() > 2 + max_levels) return false;
  if (!split.rest.empty()) parsed.task = unescape(split.rest[0]);
  if (split.rest.size() > 1) parsed.domain = unescape(split.rest[1]);
  for (size_t i = 2; i < split.rest.size(); ++i) {
    PathLevel level;
    if (!parse_level(split.rest[i], level)) return false;
    parsed.levels.push_back(std::move(level));
  }
  *this = std::move(parsed);
  return true;
}

std::string RecordPath::text(const PathTextOptions &options) const {
  int32_t written_kind = options.kind == kind_own ? kind() : options.kind;
  // A kind other than table path or file is written as a record, which leaves out file items.
  if (written_kind != kind_table_path && written_kind != kind_file) written_kind = kind_record;
  std::vector<std::string> parts{escape(task, path_item_specials), escape(domain, path_item_specials)};
  for (size_t i = 0; i < levels.size(); ++i) {
    parts.push_back(write_level(levels[i], written_kind, options.without_last_row && i + 1 == levels.size()));
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  // Empty parts at the end are gone by now, but those in the middle stay to hold their place: task
  // T, no domain and table X give "T//X".
  std::string body = join(parts, "/");
  // A file path carries its application even when the options do not ask for it.
  if (!options.from_application && written_kind != kind_file) return body;
  return body.empty() ? application : application + "/" + body;
}

std::string RecordPath::level_text(int32_t i) const {
  const PathLevel *found = level(i);
  return found == nullptr ? std::string() : write_level(*found, kind_file, false);
}

// Task and domain go in unescaped, while levels go in as escaped text with row and file items
// included. set_state expects exactly this layout.
std::vector<std::string> RecordPath::state() const {
  std::vector<std::string> texts{application, task, domain};
  for (const PathLevel &entry : levels) texts.push_back(write_level(entry, kind_file, false));
  return texts;
}

bool RecordPath::set_state(const std::vector<std::string> &state) {
  if (state.size() < 3 || state.size() > 3 + max_levels) return false;
  RecordPath copy;
  copy.application = state[0];
  copy.task = state[1];
  copy.domain = state[2];
  for (size_t i = 3; i < state.size(); ++i) {
    PathLevel entry;
    if (!parse_level(state[i], entry)) return false;
    copy.levels.push_back(std::move(entry));
  }
  *this = std::move(copy);
  return true;
}

// Levels count from 1, and 0 means the last one: with three levels, 0 and 3 give the same level.
// The pointer refers into the vector, so changing the list of levels can invalidate it.
const PathLevel *RecordPath::level(int32_t i) const {
  if (levels.empty() || i < 0 || static_cast<size_t>(i) > levels.size()) return nullptr;
  return &levels[i == 0 ? levels.size() - 1 : static_cast<size_t>(i) - 1];
}

PathLevel *RecordPath::level(int32_t i) {
  return const_cast<PathLevel *>(static_cast<const RecordPath *>(this)->level(i));
}

// The presence of a file item in the last level decides, even when its value is empty.
int32_t RecordPath::kind() const {
  if (levels.empty()) return kind_record;
  for (const NameValue &entry : levels.back().items) {
    if (entry.first == file_item) return kind_file;
  }
  return kind_record;
}

std::string RecordPath::file_name() const { return levels.empty() ? std::string() : levels.back().item(file_item); }

}  // namespace objects
