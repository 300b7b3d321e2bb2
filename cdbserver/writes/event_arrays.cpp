// The field-change arrays of update events: a row's field names with its values before, and,
// completed by a second call after the write, its values after.
#include <algorithm>

#include "com/array.h"
#include "com/basic.h"
#include "sessions/ErrorCodes.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

namespace {

// Reported as the return value when the field names disagree, a case in which no library call has
// failed.
constexpr int32_t fields_differ_status = -999;

}  // namespace

Variant cQorv6::FormatEventArr(int32_t &table, int32_t &dimension_set_out, const Variant &event_array) {
  bool without_tags = false;
  com::Ptr<qv::IFields> no_fields;
  const Variant fields = RetrieveFields(table, Variant::missing(), without_tags, no_fields);
  const com::Array &row = fields.array();
  const int32_t n = row.ubound(2);
  if (event_array.is_missing()) {
    dimension_set_out = 2;
    // Row 3 is allocated now but left empty for the second call to fill. Index 0 goes unused in
    // both dimensions: two fields give rows 0 to 3 and columns 0 to 2.
    com::Array changes(com::VarType::Variant, {{0, 3}, {0, n}});
    for (int32_t k = 1; k <= n; ++k) {
      changes.set({1, k}, row.get({1, k}));
      changes.set({2, k}, row.get({2, k}));
    }
    return Variant(std::move(changes));
  }
  dimension_set_out = 3;
  Variant result = event_array.deref();
  com::Array &changes = result.array();
  // A changed field count is not an error: with 5 columns before and 4 now, columns 1 to 4 are
  // filled and column 5 keeps row 3 empty.
  const int32_t common = std::min(n, changes.ubound(2));
  for (int32_t k = 1; k <= common; ++k) {
    const std::string name = com::CStr(changes.get({1, k}));
    // Columns pair up by position, so a differing name would put the new value under another
    // field.
    if (name != com::CStr(row.get({1, k}))) {
      std::string source = "FormatEventArr" + ErrorDescription(528) + "||Return Value = " +
                           std::to_string(fields_differ_status);
      AppendErrorPair(source, "FldName", name);
      AppendErrorPair(source, "FldValue", com::CStr(row.get({2, k})));
      RaiseNumbered(528, source);
    }
    changes.set({3, k}, row.get({2, k}));
  }
  return result;
}

}  // namespace cdbserver
