// The paths under which the views show a row: its application, task and domain, then, for a row
// of a related table, the parent rows whose selection holds it, level by level.
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "sessions/cQorv6.h"
#include "sessions/filter_terms.h"

namespace cdbserver {

using com::Variant;

namespace {

// (0 To n), the texts from element 1.
Variant TextList(const std::vector<std::string> &texts) {
  com::Array list(com::VarType::Variant, {{0, static_cast<int32_t>(texts.size())}});
  for (size_t i = 0; i < texts.size(); ++i) list.set({static_cast<int32_t>(i + 1)}, Variant(texts[i]));
  return Variant(std::move(list));
}

// The name-value pairs of first and then of second, (0 To 2, 0 To n).
Variant JoinedPairs(const Variant &first, const Variant &second) {
  com::Array joined(com::VarType::Variant, {{0, 2}, {0, 0}});
  for (const Variant *pairs : {&first, &second}) {
    const com::Array &from = pairs->array();
    for (int32_t k = 1; k <= from.ubound(2); ++k) {
      const int32_t at = joined.ubound(2) + 1;
      joined.redim_preserve({{0, 2}, {0, at}});
      joined.set({1, at}, from.get({1, k}));
      joined.set({2, at}, from.get({2, k}));
    }
  }
  return Variant(std::move(joined));
}

// The last level of path as it names one row: its table and the row, nothing else, so that a
// head reads as the views' own paths of that row.
std::string RowLevelText(com::Ptr<qv::IRecordPath> &path, const std::string &row) {
  std::string table, selection, own_row;
  path->LevelInfo(0, table, selection, own_row);
  auto level = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  level->AddLevel(table);
  level->SetRowID(row, 0, "");
  return level->LevelText(0, Variant(), Variant());
}

struct ParentRow {
  std::string level_text;
  Variant keys, selection_values;
};

}  // namespace

Variant cQorv6::RowPathTexts(com::Ptr<qv::IRecordPath> &path, bool include_table) {
  const std::string level_text = path->LevelText(0, Variant(), Variant());
  // The application stays as the session names it: another case would be another directory to
  // every reader of the path, the views included.
  const std::string application = path->get_Application();
  const std::string head = path->get_Task() + "/" + path->get_Domain();
  const Variant none(com::Array(com::VarType::Variant, {{0, 0}}));

  int32_t table = 0;
  OpenRecordPath(path, table);
  if (table == 0) return none;
  std::string row;
  path->LevelRowID(0, "", row);
  if (SelectRow(table, row) != 0) {
    CfgStatus("CdbSelectEnd", table);
    return none;
  }
  const Variant selection_values = ReturnSelectionValues(table, false, true);
  bool without_tags = false;
  com::Ptr<qv::IFields> no_fields;
  const Variant keys = RetrieveFields(table, Variant::missing(), without_tags, no_fields);
  CfgStatus("CdbSelectEnd", table);

  const Variant parts = ParentLevelPaths(path, keys, selection_values);
  std::vector<std::string> heads;
  for (int32_t i = 1; i <= parts.array().ubound(); ++i) {
    const std::string part = com::CStr(parts.array().get({i}));
    std::string text = head;
    if (!com::Trim(part).empty()) text += "/" + part;
    if (include_table) text += "/" + level_text;
    heads.push_back(application + "/" + com::UCase(text));
  }
  return TextList(heads);
}

Variant cQorv6::ParentLevelPaths(com::Ptr<qv::IRecordPath> &path, const Variant &keys,
                                 const Variant &selection_values) {
  path->RemoveLastLevel();
  int16_t levels = 0;
  path->LevelCount(levels);
  if (levels == 0) return TextList({""});
  const Variant none(com::Array(com::VarType::Variant, {{0, 0}}));
  bool without_tags = false;
  com::Ptr<qv::IFields> no_fields;
  std::vector<std::string> found;
  int32_t parent = 0;

  if (levels == 1) {
    OpenRecordPath(path, parent);
    if (parent == 0) return none;
    const Variant parent_fields = RetrieveFields(parent, Variant::missing(), without_tags, no_fields);
    // Each selection value that the parent row has as a field picks the parent rows holding it
    // exactly. A value no text constant can hold is compared here instead of in the filter.
    std::string filter;
    std::vector<std::pair<std::string, std::string>> compared_here;
    const com::Array &values = selection_values.array();
    for (int32_t k = 1; k <= values.ubound(2); ++k) {
      const std::string name = com::CStr(values.get({1, k}));
      const std::string value = com::CStr(values.get({2, k}));
      if (Strings->FindInRow(parent_fields, 1, name) == 0) continue;
      const std::optional<std::string> term = FieldExactlyTerm(name, value);
      if (!term) {
        compared_here.emplace_back(name, value);
      } else {
        filter += (filter.empty() ? "" : " .AND. ") + *term;
      }
    }
    CfgStatus("CdbSelectEnd", parent);
    path->SetFilter(filter, 0, "");
    for (int32_t status = OpenRecordPath(path, parent); status == 0 && parent != 0;
         status = CfgStatus("CdbSelectNext", parent)) {
      if (!compared_here.empty()) {
        const Variant row = RetrieveFields(parent, Variant::missing(), without_tags, no_fields);
        const Variant absent{std::string(absent_marker)};
        bool holds = true;
        for (const auto &[name, value] : compared_here) holds = holds && Strings->LookupValue(row, name, absent) == value;
        if (!holds) continue;
      }
      found.push_back(RowLevelText(path, CurrentRowID(parent)));
    }
    CfgStatus("CdbSelectEnd", parent);
    return TextList(found);
  }

  // The parent is itself a related table: its rows that hold the row are found with the row's
  // keys and selection values, and each is followed up to its own parents.
  for (const Variant *pairs : {&keys, &selection_values}) {
    const com::Array &items = pairs->array();
    for (int32_t k = 1; k <= items.ubound(2); ++k) {
      path->AddSelection(com::CStr(items.get({1, k})), com::CStr(items.get({2, k})), Variant(), Variant());
    }
  }
  std::vector<ParentRow> parent_rows;
  for (int32_t status = OpenRecordPath(path, parent); status == 0 && parent != 0;
       status = CfgStatus("CdbSelectNext", parent)) {
    const Variant parent_selection = ReturnSelectionValues(parent, false, true);
    const Variant parent_fields = RetrieveFields(parent, Variant::missing(), without_tags, no_fields);
    parent_rows.push_back({RowLevelText(path, CurrentRowID(parent)), JoinedPairs(parent_fields, keys),
                           JoinedPairs(parent_selection, selection_values)});
  }
  if (parent == 0) return none;
  CfgStatus("CdbSelectEnd", parent);
  std::string kept;
  path->PathText(true, false, 0, false, kept);
  for (const ParentRow &row : parent_rows) {
    const Variant above = ParentLevelPaths(path, row.keys, row.selection_values);
    path->SetPathText(kept);
    for (int32_t i = 1; i <= above.array().ubound(); ++i) {
      found.push_back(com::CStr(above.array().get({i})) + "/" + row.level_text);
    }
  }
  return TextList(found);
}

}  // namespace cdbserver
