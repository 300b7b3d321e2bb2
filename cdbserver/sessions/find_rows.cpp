// Finding the row of a table whose field matches a value, after a given row or from the first.
#include "com/array.h"
#include "com/basic.h"
#include "sessions/cQorv6.h"
#include "sessions/filter_terms.h"
#include "sessions/structured_errors.h"

namespace cdbserver {

using com::Variant;

Variant cQorv6::FindMatchingRow(com::Ptr<qv::IRecordPath> &path, const std::string &field_name,
                                const std::string &field_value, const std::string &starting_row) {
  std::string kept;
  path->LevelFilter(0, "", kept);
  const bool prefix = !field_value.empty() && field_value.back() == '*';
  const std::string wanted = prefix ? field_value.substr(0, field_value.size() - 1) : field_value;
  const std::optional<std::string> term = FieldEqualsTerm(field_name, wanted);
  // Without a term every admitted row is looked at here.
  auto matches = [&](const std::string &value) {
    if (prefix) return !term ? value.starts_with(wanted) : true;
    return value == field_value;
  };

  int32_t table = 0;
  std::string found;
  try {
    if (term) path->SetFilter(NarrowFilter(kept, *term), 0, "");
    const int32_t status = OpenRecordPath(path, table);
    if (table != 0 && status == 0) {
      com::Ptr<qv::IFields> fields = BuildFields(table);
      const Variant numbers(FieldNamesToNumbers(Variant(field_name), fields));
      int32_t moved = 0;
      if (com::Trim(starting_row).empty()) {
        moved = CfgStatus("CdbSelectFirst", table);
      } else {
        SelectRow(table, starting_row);
        moved = CfgStatus("CdbSelectNext", table);
      }
      bool without_tags = false;
      com::Ptr<qv::IFields> no_fields;
      // "=" admits longer values too, so an exact search goes on past them.
      while (moved == 0) {
        const Variant row = RetrieveFields(table, numbers, without_tags, no_fields);
        if (matches(com::CStr(row.array().get({2, 1})))) {
          found = CurrentRowID(table);
          break;
        }
        moved = CfgStatus("CdbSelectNext", table);
      }
    }
    CfgStatus("CdbSelectEnd", table);
    path->SetFilter(kept, 0, "");
  } catch (const com::Error &error) {
    // The caller's path gets its own filter back whatever failed; the first error is the one
    // raised.
    try {
      path->SetFilter(kept, 0, "");
    } catch (const com::Error &) {
    }
    RaiseThroughErrorAction(error);
  }
  return Variant(found);
}

}  // namespace cdbserver
