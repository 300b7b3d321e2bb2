// The selection fields of a table: the values of named fields, the names its related tables
// select by, and the row identifier of an insert.
#include "com/array.h"
#include "com/basic.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

// Reads a text that the library method writes into value. The status is dropped unless the caller
// passes a pointer for it, so otherwise a failure that writes nothing looks like an empty value.
std::string cQorv6::CfgValue(const char *method, int32_t handle, int32_t *status) {
  std::string value;
  int32_t answer = CfgStatus(method, handle, Variant::ref(value));
  if (status != nullptr) *status = answer;
  return value;
}

// Answers name and value pairs, names in row 1 and values in row 2, in the order of the list
// given. A name the table lacks gets no column, so column 2 need not belong to the second name.
// Names match in any letter case and are returned as the table spells them.
Variant cQorv6::RetrieveSelectionFields(const Variant &table, const std::string &fields) {
  com::Array result(com::VarType::Variant, {{0, 2}, {0, 0}});
  const Variant names = Strings->Split(fields, Variant(","));
  const com::Array &list = names.array();
  const int32_t count = CfgStatus("CdbNumFld", table);
  for (int32_t n = 1; n <= list.ubound(); ++n) {
    const std::string wanted = com::UCase(com::CStr(list.get({n})));
    for (int32_t j = 0; j < count; ++j) {
      int32_t field = 0;
      if (CfgStatus("CdbNthFld", table, j, Variant::ref(field)) != 0) {
        RaiseDetail(521, "RetrieveSelectionFields", "Nth Select Field = " + std::to_string(j));
      }
      const std::string name = ControlText("FldGetName", field);
      if (com::UCase(name) != wanted) continue;
      const int32_t column = result.ubound(2) + 1;
      result.redim_preserve({{0, 2}, {0, column}});
      result.set({1, column}, Variant(name));
      result.set({2, column}, Variant(CfgValue("FldGetValue", field)));
      break;
    }
  }
  int32_t sequence = 0;
  if (CfgStatus("CdbGetSeqfld", table, Variant::ref(sequence)) == 0) {
    int32_t value = 0;
    CfgStatus("SeqGetValue", sequence, Variant::ref(value));
    // Column 0 is kept for the sequence, as a number, and stays empty in a table without a
    // sequence field.
    result.set({1, 0}, Variant(std::string("SEQUENCE#")));
    result.set({2, 0}, Variant(value));
  }
  return Variant(std::move(result));
}

// Collects the select field names of the related tables and the parent fields they relate to, each
// once. A field without a parent field gives an empty name, which the empty first item already
// covers. RetrieveSelectionFields splits its list at the same comma.
std::string cQorv6::ReturnNeededSelectionFields(int32_t &cfgcdbp) {
  Variant list(com::Array::of_strings({"", ""}));  // element 1 the empty first item
  auto append = [&](const std::string &name) {
    if (Strings->ArrayContains(list, name)) return;
    com::Array &items = list.array();
    const int32_t last = items.ubound() + 1;
    items.redim_preserve({{0, last}});
    items.set({last}, Variant(name));
  };
  const int32_t count = CfgStatus("CdbNumRelatecdb", cfgcdbp);
  for (int32_t r = 0; r < count; ++r) {
    int32_t related = 0;
    CfgStatus("CdbNthRelatecdb", cfgcdbp, r, Variant::ref(related));
    ForEachSelectField(related, [&](int32_t select_field) {
      append(ControlText("SelGetName", select_field));
      append(ControlText("SelGetRelFldname", select_field));
    });
  }
  return Strings->Join(list, Variant(","));
}

// A table that yields no row identifier field leaves the handle at 0 and is passed over.
void cQorv6::ClearRowID(int32_t table) {
  int32_t row_id_field = 0;
  CfgStatus("CdbGetRowIDfld", table, Variant::ref(row_id_field));
  if (row_id_field != 0) CfgStatus("RowIDSetValue", row_id_field, std::string());
}

}  // namespace cdbserver
