// Selection values of a row and its parent row, and small record-path helpers.
#include "com/array.h"
#include "com/by_value.h"
#include "com/basic.h"
#include "com/create.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

using com::Variant;

namespace {

// A path's state names no application, task, domain or level.
bool EmptyPathState(const Variant &state) {
  const com::Array &texts = state.array();
  for (int64_t i = 0; i < texts.size(); ++i) {
    if (!com::CStr(texts.at(i)).empty()) return false;
  }
  return true;
}

Variant empty_pairs() { return Variant(com::Array(com::VarType::Variant, {{0, 2}, {0, 0}})); }

void append_pair(Variant &pairs, const std::string &name, const std::string &value) {
  com::Array &array = pairs.array();
  const int32_t column = array.ubound(2) + 1;
  array.redim_preserve({{0, 2}, {0, column}});
  array.set({1, column}, Variant(name));
  array.set({2, column}, Variant(value));
}

}  // namespace

Variant cQorv6::ReturnSelectionValues(int32_t &table, bool related_tables, bool own_fields) {
  Variant result = empty_pairs();
  auto add = [&](const std::string &name, const std::string &value) {
    if (Strings->FindInRow(result, 1, name) == 0) append_pair(result, name, value);
  };
  // A select field gives its value under its own name and under the parent field it relates to.
  auto take = [&](int32_t of) {
    ForEachSelectField(of, [&](int32_t select_field) {
      const std::string value = CfgValue("SelGetValue", select_field);
      add(ControlText("SelGetName", select_field), value);
      add(ControlText("SelGetRelFldname", select_field), value);
    });
  };
  if (own_fields) take(table);
  if (related_tables) {
    const int32_t count = CfgStatus("CdbNumRelatecdb", table);
    for (int32_t r = 0; r < count; ++r) {
      int32_t related = 0;
      CfgStatus("CdbNthRelatecdb", table, r, Variant::ref(related));
      take(related);
    }
  }
  return result;
}

bool cQorv6::ReturnParentKeyValues(com::Ptr<qv::IRecordPath> &path, const std::string &row, Variant &key_values) {
  com::Ptr<qv::IRecordPath> parent_path = CloneRecordPath(path);
  parent_path->RemoveLastLevel();
  int16_t levels = 0;
  parent_path->LevelCount(levels);
  if (levels <= 0) return false;

  int32_t table = 0;
  auto ended = [&] {
    CfgStatus("CdbSelectEnd", table);
    return false;
  };
  if (OpenRecordPath(parent_path, table) != 0) return ended();
  bool without_tags = false;
  com::Ptr<qv::IFields> no_fields;
  const Variant parent_row = RetrieveFields(table, Variant::missing(), without_tags, no_fields);
  CfgStatus("CdbSelectEnd", table);

  // The row is looked for by its identifier, wherever it is: under the parent the path names the
  // selection may hold no row at all, which is no reason to take the row for one that follows it.
  OpenRecordPath(path, table);
  if (table == 0 || SelectRow(table, row) != 0) return ended();
  key_values = empty_pairs();
  bool differs = false;
  ForEachSelectField(table, [&](int32_t select_field) {
    const std::string parent_field = ControlText("SelGetRelFldname", select_field);
    const std::string value = Strings->LookupValue(parent_row, parent_field, Variant(std::string()));
    if (value.empty()) return;
    append_pair(key_values, parent_field, value);
    if (CfgValue("SelGetValue", select_field) != value) differs = true;
  });
  CfgStatus("CdbSelectEnd", table);
  return differs;
}

void cQorv6::AppendTableToPath(com::Ptr<qv::IRecordPath> &path, int32_t &table) {
  path->AddLevel(ControlText("CdbGetName", table));
}

// Parsing the text again probes the file system for the end of the application directory, once
// per copy, which a write of many rows pays per row. A path of the copy's own class hands its
// state over instead: the same application, task, domain, levels, rows, selections and filters
// that its text names. An empty path still goes through its text, whose parse refuses it.
com::Ptr<qv::IRecordPath> cQorv6::CloneRecordPath(com::Ptr<qv::IRecordPath> &path) {
  auto copy = com::create<qv::IRecordPath>("QorvCDBObjects.cRecordPath");
  const com::Ptr<com::IMarshalByValue> source = com::query<com::IMarshalByValue>(path);
  const com::Ptr<com::IMarshalByValue> target = com::query<com::IMarshalByValue>(copy);
  if (source && target && source->class_id() == target->class_id()) {
    const Variant state = source->save_state();
    if (!EmptyPathState(state)) {
      target->load_state(state);
      return copy;
    }
  }
  std::string text;
  path->PathText(true, false, 0, false, text);
  copy->SetPathText(text);
  return copy;
}

}  // namespace cdbserver
