// The current row as the views take it: a row of the row block, a record object, and the
// arrays of a table-data object.
#include "com/array.h"
#include "com/basic.h"
#include "com/create.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

namespace {

// array (0 To n) grown by one element, which gets value.
void append(com::Array &array, const Variant &value) {
  // Callers start with bounds 0 To 0, so the first value makes them 0 To 1 and goes to element 1;
  // element 0 is never filled.
  const int32_t last = array.ubound() + 1;
  array.redim_preserve({{0, last}});
  array.set({last}, value);
}

}  // namespace

// Answers the current row's values in field order from element 1, without their names.
Variant cQorv6::RetrieveFieldValues(int32_t &table) {
  com::Array row(com::VarType::Variant, {{0, 0}});
  std::string previous;
  const int32_t count = CfgStatus("CdbNumFld", table);
  for (int16_t p = 0; p < count; ++p) {
    int32_t field = 0;
    if (CfgStatus("CdbNthFld", table, int32_t{p}, Variant::ref(field)) != 0) {
      RaiseDetail(521, "RetrieveFields", "Nth Field = " + std::to_string(p));
    }
    // Of a run of fields of one name only the first gives a value.
    std::string name = ControlText("FldGetName", field);
    // Only neighbours are compared: fields named A, A, B, A give three values, those of the first,
    // third and fourth.
    if (name == previous) continue;
    previous = std::move(name);
    append(row, Variant(CfgValue("FldGetValue", field)));
  }
  return Variant(std::move(row));
}

// A row number that cannot be read gives "0" here, where BuildRecord gives "-1".
void cQorv6::SetRecordRowNumber(com::Ptr<qv::IRecord> &record, int32_t &table) {
  int32_t number = 0;
  if (CfgStatus("CdbRowno", table, Variant::ref(number)) != 0) number = 0;
  record->put_RowID(std::to_string(number));
}

// Copies the name and value pairs of RetrieveFields, names in row 1 and values in row 2, into a
// new record, starting at column 1.
com::Ptr<qv::IRecord> cQorv6::BuildRecord(int32_t &table) {
  auto record = com::create<qv::IRecord>("QorvCDBObjects.cRecord");
  bool without_tags = false;
  com::Ptr<qv::IFields> no_fields;
  const Variant values = RetrieveFields(table, Variant::missing(), without_tags, no_fields);
  const com::Array &columns = values.array();
  com::Ptr<qv::IRecordFields> items = record->get_Fields();
  for (int32_t i = 1; i <= columns.ubound(2); ++i) {
    items->Add(com::CStr(columns.get({1, i})), com::CStr(columns.get({2, i})), Variant(0), Variant::nothing());
  }
  int32_t number = -1;
  if (CfgStatus("CdbRowno", table, Variant::ref(number)) != 0) number = -1;
  record->put_RowID(std::to_string(number));
  return record;
}

// Column j of values and element j of identifiers belong to the same record, and column 0 holds
// the field names. Three fields and two records give values (0 To 3, 0 To 2) and identifiers (0 To
// 2). Without records column 0 stays empty too, since the names come from the first record.
void cQorv6::TableDataToArrays(com::Ptr<qv::ITableData> &data, com::Ptr<qv::IRecordPath> &path, Variant &values,
                               Variant &identifiers) {
  path = data->get_RecordPath();
  com::Ptr<qv::IFields> fields = data->get_Fields();
  const int32_t field_count = fields ? fields->get_Count() : 0;
  com::Array ids(com::VarType::Variant, {{0, 0}});
  com::Array table(com::VarType::Variant, {{0, field_count}, {0, 0}});
  const int32_t record_count = data->get_Count();
  for (int32_t j = 1; j <= record_count; ++j) {
    com::Ptr<qv::IRecord> record = data->get_Item(Variant(j));
    table.redim_preserve({{0, field_count}, {0, j}});
    append(ids, Variant(record->get_RowID()));
    com::Ptr<qv::IRecordFields> items = record->get_Fields();
    for (int32_t i = 1; i <= items->get_Count(); ++i) {
      com::Ptr<qv::IRecordField> item = items->get_Item(Variant(i));
      // Names are taken once, so later records are expected to hold their fields in the order of
      // the first.
      if (j == 1) table.set({i, 0}, Variant(item->get_Name()));
      table.set({i, j}, Variant(item->get_Value()));
    }
  }
  values = Variant(std::move(table));
  identifiers = Variant(std::move(ids));
}

}  // namespace cdbserver
