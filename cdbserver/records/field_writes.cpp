/*
 * Fills a table's record buffer from an array and reports, for each field, the value it held and
 * the one it was given. Fields are handled one at a time, so a refused value is met after the
 * fields before it have been set. The row itself is not stored here; that is left to the caller.
 */
#include "records/field_writes.h"

#include <algorithm>
#include <optional>

#include "com/array.h"
#include "com/basic.h"
#include "records/control_calls.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

namespace {

// The value of the selection for a selection field of that name; none for another field.
std::optional<std::string> SelectionValue(cQorv6 &server, int32_t table, const std::string &name) {
  int32_t select = 0;
  // A failed lookup and a zero handle both mean no selection field, which the caller turns into
  // "".
  if (ControlStatus(server, "CdbFindSelfld", table, name, Variant::ref(select)) != 0 || select == 0) return {};
  std::string value;
  ControlStatus(server, "SelGetValue", select, Variant::ref(value));
  return value;
}

}  // namespace

std::vector<WrittenField> WriteFieldValues(cQorv6 &server, int32_t table, const Variant &values,
                                           bool blank_the_rest) {
  const com::Array &given = values.array();
  const int32_t fields = ControlStatus(server, "CdbNumFld", table);
  // Elements count from 1 and fields from 0: with 5 fields, an upper bound of 3 reaches fields 0
  // to 2, one of 7 reaches all 5, and -1 reaches none.
  const int32_t reached = std::max(0, std::min(fields, given.ubound()));
  std::vector<WrittenField> written;
  for (int32_t i = 0; i < (blank_the_rest ? fields : reached); ++i) {
    WrittenField entry;
    const int32_t got = ControlStatus(server, "CdbNthFld", table, i, Variant::ref(entry.field));
    if (got != 0) {
      EndSelection(server, table);
      RaiseNumbered(528, "QorvGrid:WriteRecord||Return Value = " + std::to_string(got) + ",Field = " +
                             std::to_string(i + 1));
    }
    entry.name = ControlText(server, "FldGetName", entry.field);
    // Must be read before FldSetValue below replaces it.
    entry.before = FieldValue(server, entry.field);
    if (i < reached) {
      entry.value = com::CStr(given.get({i + 1}));
    } else {
      entry.value = SelectionValue(server, table, entry.name).value_or("");
    }
    const int32_t set = ControlStatus(server, "FldSetValue", entry.field, entry.value);
    if (set != 0) {
      EndSelection(server, table);
      std::string source = "QorvTree:WriteRecord||Return Value = " + std::to_string(set);
      server.AppendErrorPair(source, "FldName", entry.name);
      server.AppendErrorPair(source, "FldValue", entry.value);
      RaiseNumbered(530, source);
    }
    written.push_back(std::move(entry));
  }
  return written;
}

}  // namespace cdbserver
