// Field definitions of an open table: the current row's names and values as a field array,
// the descriptions of every field, and the names and letters of types and flags.
#include <cmath>
#include <utility>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

namespace {

// A field position to read, with the counter an error reports for it.
struct FieldPosition {
  // Counted from 0, as CdbNthFld takes it.
  int32_t position;
  // For a whole table this equals position; for a list of numbers it is the place in the list,
  // from 1. With "4,9" a failure on the second item reports 2, although position is 8.
  int32_t counter;
};

}  // namespace

// Looks the columns up anew on each call. numbers is a comma-separated list of field numbers from
// 1, such as FieldNamesToNumbers gives, or missing for all fields.
Variant cQorv6::RetrieveFields(int32_t &table, const Variant &numbers, bool &tag_attributes,
                               com::Ptr<qv::IFields> &fields) {
  return RowOfColumns(FindFieldColumns(table, numbers), tag_attributes, fields);
}

// Meant for reading many rows of one table: the caller keeps columns between calls, and the lookup
// is repeated only when the table handle differs from the one stored there. Only the values are
// then fetched for each row.
Variant cQorv6::RetrieveFields(int32_t &table, bool &tag_attributes, com::Ptr<qv::IFields> &fields,
                               FieldColumns &columns) {
  if (columns.table != table) columns = FindFieldColumns(table, Variant::missing());
  return RowOfColumns(columns, tag_attributes, fields);
}

// Turns field numbers into field handles with their names. The result is assigned by the caller
// only on return, so an error raised here leaves a kept FieldColumns as it was.
cQorv6::FieldColumns cQorv6::FindFieldColumns(int32_t &table, const Variant &numbers) {
  std::vector<FieldPosition> positions;
  if (numbers.is_missing()) {
    // The return value is the count itself here, not a status; zero or less gives no columns.
    const int32_t count = CfgStatus("CdbNumFld", table);
    for (int32_t p = 0; p < count; ++p) positions.push_back({p, p});
  } else {
    const Variant items = Strings->Split(com::CStr(numbers), Variant(","));
    const com::Array &list = items.array();
    for (int32_t j = 1; j <= list.ubound(); ++j) {
      const double number = com::Val(com::CStr(list.get({j})));
      // Field numbers start at 1 and positions at 0, so "3" becomes position 2.
      positions.push_back({com::CLng(Variant(number - 1)), j});
    }
  }
  FieldColumns found;
  for (const FieldPosition &at : positions) {
    int32_t field = 0;
    if (CfgStatus("CdbNthFld", table, at.position, Variant::ref(field)) != 0) {
      RaiseDetail(521, "RetrieveFields", "Nth Field = " + std::to_string(at.counter));
    }
    // A tag-information column repeats an attribute of the tag another column names.
    if (CfgStatus("FldGetFlag", field, Constants.QVCFGFLD_FLAG_TAGINFO) == Constants.QVCFG_E_GOOD) continue;
    // The position is stored because skipped fields make the column number differ from the field
    // number, and RowOfColumns needs the latter to find the description.
    found.columns.push_back({field, at.position, ControlText("FldGetName", field)});
  }
  found.table = table;
  return found;
}

// Each column of the result holds the name in row 1, the value in row 2 and the tag attributes in
// row 3; row 0 and column 0 stay unset. Columns follow the order of the lookup.
Variant cQorv6::RowOfColumns(const FieldColumns &columns, bool &tag_attributes, com::Ptr<qv::IFields> &fields) {
  com::Array result(com::VarType::Variant, {{0, 3}, {0, static_cast<int32_t>(columns.columns.size())}});
  int32_t column = 0;
  for (const FieldColumns::Column &at : columns.columns) {
    ++column;
    const std::string value = CfgValue("FldGetValue", at.field);
    result.set({1, column}, Variant(at.name));
    result.set({2, column}, Variant(value));
    // Without tag attributes row 3 stays unset and fields is not touched, so callers may pass a
    // null pointer.
    if (!tag_attributes) continue;
    std::string attributes;
    if (!com::Trim(value).empty()) {
      // fields is required only once a value that is not blank turns up; a row of blanks passes
      // without it.
      if (!fields) com::raise(com::err::object_not_set);
      // Items count from 1, so position 4 is item 5. This relies on BuildFields adding one entry
      // for each position.
      com::Ptr<qv::IField> description = fields->get_Item(Variant(at.position + 1));
      if (description->ValueKind(Variant::missing(), Variant(value)) == "TAG") {
        bool exists = true;
        attributes = GetTagAttributes(value, exists);
      }
    }
    result.set({3, column}, Variant(attributes));
  }
  return Variant(std::move(result));
}

// Adds to the texts it is given, so both must come in empty. Keys A and B give the tokens "A,B",
// with the labels in the same order, so that the nth label belongs to the nth token.
void cQorv6::ReadKeyList(int32_t keys, std::string &tokens, std::string &labels) {
  const int32_t count = CfgStatus("KeyNum", keys);
  for (int32_t n = 0; n < count; ++n) {
    std::string token, label;
    CfgStatus("KeyNthToken", keys, n, Variant::ref(token));
    CfgStatus("KeyNthLabel", keys, n, Variant::ref(label));
    tokens += token + ",";
    labels += label + ",";
  }
  tokens = Strings->RemoveTrailingDelimiter(tokens, Variant(","));
  labels = Strings->RemoveTrailingDelimiter(labels, Variant(","));
}

// Describes each field of the table, with the value it has in the current row. Item n of the
// result belongs to position n - 1, which RowOfColumns and FieldNamesToNumbers depend on.
com::Ptr<qv::IFields> cQorv6::BuildFields(int32_t &table) {
  auto fields = com::create<qv::IFields>("QorvCDBObjects.cFields");
  const int32_t count = CfgStatus("CdbNumFld", table);
  for (int32_t p = 0; p < count; ++p) {
    int32_t field = 0;
    if (CfgStatus("CdbNthFld", table, p, Variant::ref(field)) != 0) {
      // Keeps the descriptions' positions equal to the field numbers.
      fields->Add("", "", "", "", "", "", "", "", "", "", "", "", "", "", 0);
      continue;
    }
    const std::string size = std::to_string(CfgStatus("FldGetSize", field));
    const std::string title = ControlText("FldGetTitle", field);

    std::string tag_types, tag_labels, key_values, value_labels, key_file, key_labels;
    int32_t keys = 0;
    if (CfgStatus("FldGetKeyTagtypes", field, Variant::ref(keys)) == 0) {
      ReadKeyList(keys, tag_types, tag_labels);
      key_file = ControlText("KeyGetFilename", keys);
      key_labels = tag_labels;
    }
    // Cleared so that the handle of the tag types is not carried into the second request. If both
    // requests succeed, the file name and labels of the key values replace those of the tag types.
    keys = 0;
    if (CfgStatus("FldGetKeyValues", field, Variant::ref(keys)) == 0) {
      key_file = ControlText("KeyGetFilename", keys);
      ReadKeyList(keys, key_values, value_labels);
      key_labels = value_labels;
    }

    const Variant widths(com::Array::of(com::VarType::Variant, {Variant(size), Variant(com::Len(title)), Variant(20)}));
    // Three times the largest of field size, title length and 20: size 8 and a title of 12
    // characters give 60, the least there can be.
    const int32_t title_width = com::CLng(Variant(Strings->Largest(widths) * 3));

    com::Ptr<qv::IField> description =
        fields->Add(ControlText("FldGetName", field), CfgValue("FldGetValue", field),
                    FieldTypeName(CfgStatus("FldGetType", field)), size, "", key_file,
                    ControlText("FldGetDefaultValue", field), ControlText("FldGetLow", field),
                    ControlText("FldGetHigh", field), FieldFlagLetters(field), key_values, tag_types,
                    ControlText("FldGetDefaultTagtype", field), title, title_width);
    // Add has no parameter for the labels, so they are set on the description it returns.
    description->put_KeyLabels(key_labels);
  }
  return fields;
}

// The codes are fetched from the control at run time, so they cannot be case labels and the table
// is built on each call. An unknown code gives an empty name.
std::string cQorv6::FieldTypeName(int32_t type) {
  const std::pair<int32_t, const char *> names[] = {
      {Constants.QVCFGFLD_TYPE_CHARACTER, "CHARACTER"}, {Constants.QVCFGFLD_TYPE_NUMBER, "NUMBER"},
      {Constants.QVCFGFLD_TYPE_KEY, "KEY"},             {Constants.QVCFGFLD_TYPE_TAG, "TAG"},
      {Constants.QVCFGFLD_TYPE_TAGCHAR, "TAGCHAR"},     {Constants.QVCFGFLD_TYPE_TAGNUM, "TAGNUM"},
      {Constants.QVCFGFLD_TYPE_TAGKEY, "TAGKEY"}};
  for (const auto &[code, name] : names) {
    if (code == type) return name;
  }
  return "";
}

// The letters come in the order of the table below, whatever the field: one with the blank and
// uppercase flags gives "bu".
std::string cQorv6::FieldFlagLetters(int32_t &field) {
  const std::pair<int32_t, char> letters[] = {
      {Constants.QVCFGFLD_FLAG_BLANK, 'b'}, {Constants.QVCFGFLD_FLAG_HEX, 'x'},
      {Constants.QVCFGFLD_FLAG_OCTAL, 'o'}, {Constants.QVCFGFLD_FLAG_RANGE, 'v'},
      {Constants.QVCFGFLD_FLAG_READONLY, 'r'}, {Constants.QVCFGFLD_FLAG_UPPERCASE, 'u'}};
  std::string text;
  for (const auto &[flag, letter] : letters) {
    // Status 0 means that the flag is set.
    if (CfgStatus("FldGetFlag", field, flag) == 0) text += letter;
  }
  return text;
}

// Numbers come in the order of the names: for fields A and B, "B,A" gives "2,1". A name that
// matches no field is dropped, so the result can hold fewer items than the list.
std::string cQorv6::FieldNamesToNumbers(const Variant &names, com::Ptr<qv::IFields> &fields) {
  const Variant items = Strings->Split(com::CStr(names), Variant(","));
  const com::Array &list = items.array();
  const int32_t count = fields->get_Count();
  std::string numbers;
  for (int32_t i = 1; i <= list.ubound(); ++i) {
    const std::string name = com::CStr(list.get({i}));
    for (int32_t n = 1; n <= count; ++n) {
      if (fields->get_Item(Variant(n))->get_Name() == name) {
        numbers += std::to_string(n) + ",";
        // The first field of that name wins, so each listed name adds at most one number.
        break;
      }
    }
  }
  return Strings->RemoveTrailingDelimiter(numbers, Variant(","));
}

}  // namespace cdbserver
