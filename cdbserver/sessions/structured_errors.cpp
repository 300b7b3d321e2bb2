// Building and rebuilding the structured error text.
#include "sessions/structured_errors.h"

#include <algorithm>
#include <utility>

#include "com/array.h"
#include "com/basic.h"
#include "com/late_binding.h"
#include "sessions/cQorv6.h"

namespace cdbserver {
namespace {

using com::Variant;

// Each separator becomes one blank, so the text keeps its length.
std::string with_blank_for(std::string text, char separator) {
  std::replace(text.begin(), text.end(), separator, ' ');
  return text;
}

}  // namespace

int32_t ErrorAction(int32_t, const std::string &, const std::string &, const std::string &, const Variant &) {
  return error_action_raise;
}

// Does not return: callers with a result, such as FindMatchingRow, need no return after it. The
// parameters handed on are an empty array, bounds 0 to -1.
void RaiseThroughErrorAction(const com::Error &error) {
  // The procedure always answers "raise again"; nothing else is done with its answer.
  ErrorAction(error.number(), error.source(), error.description(), "RECORDWRITE",
              Variant(com::Array(com::VarType::Variant, {{0, -1}})));
  throw error;
}

// An absent value drops the whole item, while an empty one is still written, as ",Msg=".
void cQorv6::AppendErrorPair(std::string &text, const std::string &name, const std::string &value) {
  if (value == absent_marker) return;
  // Readers split the items at every "," and a name at its first "=": a value holding either
  // is escaped, one without them keeps its bytes.
  text += "," + name + "=" + Strings->Escape(value, Variant(",="));
}

// Reads one text property of a handle from the control; errors of the call are left to the caller.
std::string cQorv6::ControlText(const char *method, int32_t handle) {
  return com::CStr(com::call(CfgControl, method, handle));
}

// The order of these lines is the order of the items in every structured text, whether newly built
// or reformatted.
void cQorv6::AppendErrorItems(std::string &text, const ErrorItems &items) {
  AppendErrorPair(text, "FldName", items.FldName);
  AppendErrorPair(text, "FldValue", items.FldValue);
  AppendErrorPair(text, "ValFldName", items.ValFldName);
  AppendErrorPair(text, "ValFldValue", items.ValFldValue);
  AppendErrorPair(text, "Msg", items.Msg);
  AppendErrorPair(text, "TableName", items.TableName);
  AppendErrorPair(text, "ValTableName", items.ValTableName);
  AppendErrorPair(text, "TagDiff", items.TagDiff);
}

// Overwrites both names, so what the items held before is lost once a table is given.
void cQorv6::TakeTableNames(int32_t table, ErrorItems &items) {
  items.TableName = ControlText("CdbGetName", table);
  items.ValTableName = ControlText("CdbGetTitle", table);
}

// Needs FldName filled in first, since the field is looked up by it. When the table has no such
// field, ValFldName keeps what it held.
void cQorv6::TakeFieldTitle(int32_t table, ErrorItems &items) {
  int32_t field = 0;
  int32_t status = com::CLng(com::call(CfgControl, "CdbFindFld", table, items.FldName, Variant::ref(field)));
  if (status == Constants.QVCFG_E_GOOD && field != 0) {
    items.ValFldName = with_blank_for(ControlText("FldGetTitle", field), '|');
  }
}

// Builds the text in layers, later sources replacing earlier ones: the caller's field name and
// value, then those of the validation error, then the table's names. For the message it is the
// other way round, the caller's text winning over the error's. Message "Bad value" with status -3
// begins "Bad value||Return Value = -3", and the items follow.
std::string cQorv6::FormatValidationError(int32_t table, int32_t valerr, int32_t status, const Variant &field_name,
                                          const Variant &field_value, const Variant &message) {
  ErrorItems items;
  if (!message.is_missing()) {
    items.Msg = com::CStr(message);
  } else if (valerr != 0) {
    items.Msg = with_blank_for(ControlText("ValErrGetValmsg", valerr), ',');
  }
  if (!field_name.is_missing()) items.FldName = items.ValFldName = com::CStr(field_name);
  if (!field_value.is_missing()) items.FldValue = items.ValFldValue = com::CStr(field_value);
  if (valerr != 0) {
    items.FldName = ControlText("ValErrGetFldname", valerr);
    items.FldValue = ControlText("ValErrGetFldvalue", valerr);
    // Has to come after FldName is taken from the validation error, or the title of the wrong
    // field would be fetched.
    if (table != 0) TakeFieldTitle(table, items);
    items.ValFldValue = items.FldValue;
  }
  if (table != 0) TakeTableNames(table, items);
  std::string text = items.Msg + "||Return Value = " + std::to_string(status);
  AppendErrorItems(text, items);
  return text;
}

// Takes a structured text apart and writes it again, with the names and field title of the given
// table when there is one. A text without "||" comes back unchanged, and so does one whose parsing
// or lookups raise an error.
Variant cQorv6::ReformatErrorDetail(const std::string &text, int32_t table) {
  size_t separator = text.find("||");
  if (separator == std::string::npos) return Variant(text);
  try {
    // Given as the answer for a name the text lacks, so that AppendErrorPair leaves that item out
    // again instead of writing it empty.
    const Variant absent{std::string(absent_marker)};
    Variant found = Strings->ParseErrorText(text);
    auto value_of = [&](const char *name) { return Strings->LookupValue(found, name, absent); };
    ErrorItems items{value_of("FldName"),   value_of("FldValue"),     value_of("ValFldName"),
                     value_of("ValFldValue"), value_of("Msg"),        value_of("TableName"),
                     value_of("ValTableName"), value_of("TagDiff")};
    if (table != 0) {
      TakeTableNames(table, items);
      TakeFieldTitle(table, items);
    }
    // A text without its status is written with an empty one.
    std::string status = value_of("Return Value");
    if (status == absent_marker) status.clear();
    // The lead is copied as it stands up to the first "||"; only the part after it is rebuilt.
    std::string result = text.substr(0, separator) + "||Return Value = " + status;
    AppendErrorItems(result, items);
    return Variant(result);
  } catch (const com::Error &) {
    return Variant(text);
  }
}

}  // namespace cdbserver
