// The record path: the address of a configuration table, a row of it, a row of a related table
// under a parent row, or a file of a text-file table, and its one text form.
//
// Text form: the application directory, then "/" and the task, the domain and each level. A
// level is its table name, "!" and its selection items ("name=value" joined by ","), then "@" and
// its filter. "\" reads as "/". The items "$ROW" (the row identifier) and "$FILENAME" (the file
// name, which makes a file path) are read in any case and kept in place among the others, so a
// level reads back as it was written. Task, domain, table names, item names and values are
// escaped over "\/!=@," and a filter over "\/" (see escape in string_processing.h).
//
// The application rule, as a text does not say where the application directory ends:
//   1. the longest leading part that names an existing directory holding qvapp.id (components
//      found without regard to letter case) is the application, kept as written;
//   2. else the domain is the last component SHARED or USER (any case) with at least two
//      before it, the task the one before it and the application everything before that;
//   3. else the whole text is the application; task and domain are empty and there are no
//      levels.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objects/string_processing.h"

namespace objects {

inline constexpr std::string_view row_item = "$ROW";
inline constexpr std::string_view file_item = "$FILENAME";

// The level count travels as a 16-bit number: a path of more levels cannot be held.
inline constexpr size_t max_levels = 32767;

enum PathKind : int32_t { kind_own = 0, kind_record = 1, kind_table_path = 3, kind_file = 4 };

struct PathLevel {
  std::string table;
  std::vector<NameValue> items;  // in the order read or added, $ROW and $FILENAME among them
  std::string filter;

  // The value of item name ($ROW, $FILENAME or a select field), or "".
  std::string item(std::string_view name) const;
  // Replaces the item in place, or adds it last.
  void set_item(std::string_view name, std::string_view value);
  // The items other than $ROW and $FILENAME.
  std::vector<NameValue> selection() const;
};

struct PathTextOptions {
  bool from_application = true;  // else the text starts at the task (a file text never does)
  bool without_last_row = false;  // leaves out the last level's $ROW item
  int32_t kind = kind_own;
};

class RecordPath {
 public:
  std::string application, task, domain;
  std::vector<PathLevel> levels;

  // Replaces the whole content by the parsed text; false (the path unchanged) for a blank
  // text, an empty table name, an item without "=" or more than max_levels levels.
  bool set_text(std::string_view text);
  std::string text(const PathTextOptions &options) const;
  // Level i (from 1; 0 is the last) as text() writes it, or "" for no such level.
  std::string level_text(int32_t i) const;

  // Level i from 1, 0 for the last; nullptr for no such level.
  const PathLevel *level(int32_t i) const;
  PathLevel *level(int32_t i);

  // The whole content as texts, to copy a path whatever its text would read as: application,
  // task and domain, then each level as level_text writes it. set_state refuses (keeping the
  // path) a list of fewer than three texts, a level that does not read or more than max_levels.
  std::vector<std::string> state() const;
  bool set_state(const std::vector<std::string> &state);

  // 4 for a file path (the last level names a file), else 1.
  int32_t kind() const;
  std::string file_name() const;
};

}  // namespace objects
