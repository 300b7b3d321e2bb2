// Generated records: each write inserts a new row with a generated identifier (a GUID followed
// by "A"), its tag fields creating or changing the tags they name; a duplicate is found by the
// exact values of listed fields; only a generated row without related rows is deleted.
#include <optional>
#include <utility>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "records/control_calls.h"
#include "records/member_frame.h"
#include "records/validation_errors.h"
#include "sessions/ErrorCodes.h"
#include "sessions/cQorv6.h"
#include "sessions/filter_terms.h"
#include "tables/numbered_errors.h"
#include "writes/IAppObjWrite.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr const char *write_member = "IAppObjWrite:WriteRecord";

// Whether a value is written into a field of a type as the name of a tag, which the write
// creates or changes first. A key field takes its label as it came: the row buffer holds a key's
// label, and the library stores its token.
bool NamesATag(const CfgConstants &c, int32_t type, const std::string &value) {
  const bool quoted = !value.empty() && value.front() == '\'';
  if (type == c.QVCFGFLD_TYPE_TAG) return true;
  if (type == c.QVCFGFLD_TYPE_TAGCHAR || type == c.QVCFGFLD_TYPE_TAGKEY) return !quoted;
  if (type == c.QVCFGFLD_TYPE_TAGNUM) return !com::IsNumeric(Variant(value));
  return false;
}

// The source of a generated write's error: the member, the number's description, the return
// code and the field and value it concerns.
std::string FieldSource(cQorv6 &server, int32_t number, int32_t status, const std::string &field_name,
                        const std::string &field_value) {
  std::string source = std::string(write_member) + ErrorDescription(static_cast<int16_t>(number)) +
                       "||Return Value = " + std::to_string(status);
  server.AppendErrorPair(source, "FldName", field_name);
  server.AppendErrorPair(source, "FldValue", field_value);
  return source;
}

std::string StatusSource(int32_t status) {
  return std::string(write_member) + "||Return Value = " + std::to_string(status);
}

[[noreturn]] void RaiseNoTable(cQorv6 &server, int32_t status, com::Ptr<qv::IRecordPath> &path) {
  std::string text;
  path->PathText(true, false, 0, false, text);
  RaiseNumbered(523, FieldSource(server, 523, status, "PATH", text));
}

// The value of the pair of that name as one text; "" when there is none.
std::string PairValue(cQorv6 &server, const Variant &pairs, const std::string &name) {
  if (!pairs.is_array()) return std::string();
  const int32_t column = server.Strings->FindInRow(pairs, 1, name);
  return column == 0 ? std::string() : server.Strings->ToText(pairs.array().get({2, column}));
}

// Puts the generated identifier row_id on the row in the buffer and inserts it; the library's
// answer.
int32_t InsertWithRowID(cQorv6 &server, int32_t table, const std::string &row_id, int32_t valerr) {
  int32_t id_field = 0;
  const int32_t found = ControlStatus(server, "CdbGetRowIDfld", table, Variant::ref(id_field));
  if (found != 0) {
    ControlStatus(server, "CdbSelectEnd", table);
    RaiseNumbered(538, StatusSource(found));
  }
  ControlStatus(server, "CdbSelectEnd", table);
  ControlStatus(server, "RowIDSetAutogen", id_field, 0);
  ControlStatus(server, "RowIDSetValue", id_field, row_id);
  const int32_t status = ControlStatus(server, "CdbRowInsert", table, valerr);
  ControlStatus(server, "RowIDSetAutogen", id_field, 1);
  return status;
}

// The names listed in a duplicate-field text.
std::vector<std::string> ListedNames(cQorv6 &server, const Variant &duplicate_fields) {
  std::vector<std::string> names;
  const Variant listed = server.Strings->Split(com::CStr(duplicate_fields), Variant(","));
  const com::Array &items = listed.array();
  for (int32_t i = 1; i <= items.ubound(); ++i) {
    const std::string name = com::Trim(com::CStr(items.get({i})));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

}  // namespace

std::string AppObjWriteMembers::WriteRecord(com::Ptr<qv::IRecordPath> &path, Variant &fields_vals,
                                            Variant &attributes, int32_t &tag_write, int32_t &attribute_mod_rules) {
  const com::Ptr<cQorv6> hold(&server_);
  int32_t table = 0;
  try {
    const int32_t opened = server_.OpenRecordPath(path, table);
    server_.AppendTableToPath(server_.WorkPath, table);
    if (table == 0) RaiseNoTable(server_, opened, path);
    const CfgConstants &c = server_.Constants;
    const int32_t count = ControlStatus(server_, "CdbNumFld", table);
    for (int32_t k = 0; k < count; ++k) {
      int32_t field = 0;
      const int32_t status = ControlStatus(server_, "CdbNthFld", table, k, Variant::ref(field));
      if (status != 0) {
        ControlStatus(server_, "CdbSelectEnd", table);
        const std::string number = std::to_string(k);
        RaiseNumbered(528, FieldSource(server_, 528, status, "Field number " + number, number));
      }
      std::string name = ControlText(server_, "FldGetName", field);
      std::string value = PairValue(server_, fields_vals, name);
      if (!value.empty() && NamesATag(c, ControlStatus(server_, "FldGetType", field), value)) {
        Variant no_message = Variant::missing();
        server_.CreateTag(value, PairValue(server_, attributes, name), tag_write, name, no_message,
                          attribute_mod_rules);
      }
      const int32_t set = ControlStatus(server_, "FldSetValue", field, value);
      if (set != 0) {
        ControlStatus(server_, "CdbSelectEnd", table);
        RaiseNumbered(528, FieldSource(server_, 528, set, name, value));
      }
    }
    int32_t sequence = 0;
    if (ControlStatus(server_, "CdbGetSeqfld", table, Variant::ref(sequence)) == 0) {
      // 0 places the new row after the last one.
      const int32_t status = ControlStatus(server_, "SeqSetValue", sequence, 0);
      if (status != 0) {
        ControlStatus(server_, "CdbSelectEnd", table);
        RaiseNumbered(529, StatusSource(status));
      }
    }
    ValidationErrors errors(server_);
    const int32_t status = InsertWithRowID(server_, table, server_.Guids->NewGuid() + "A", errors.handle);
    const std::string row = server_.CurrentRowID(table);
    server_.WorkPath->SetRowID(row, 0, "");
    if (status != 0) {
      const std::string detail = server_.FormatValidationError(table, errors.handle, status);
      RaiseNumbered(525, write_member + detail);
    }
    ControlStatus(server_, "CdbSelectEnd", table);
    if (!server_.ASAPMode) {
      try {
        server_.SendRecordEvent(qv::CDB_ADDED_RECORD, Variant(std::string()));
      } catch (const com::Error &) {
        // The row is stored: its identifier is the caller's, whether the hub heard of it or not.
      }
    }
    return row;
  } catch (const com::Error &error) {
    // The library's and the server's errors reach the template library with the names of the
    // table in their detail.
    const std::string source = com::CStr(server_.ReformatErrorDetail(error.source(), table));
    if (table != 0) ControlStatus(server_, "CdbSelectEnd", table);
    throw com::Error(error.number(), source, error.description());
  }
}

std::string AppObjWriteMembers::FindRecord(com::Ptr<qv::IRecordPath> &path, Variant &fieldvals,
                                           Variant &duplicate_fields) {
  return MemberFrame(server_, [&] {
    com::Ptr<qv::IRecordPath> copy = server_.CloneRecordPath(path);
    const std::vector<std::string> names = ListedNames(server_, duplicate_fields);
    if (names.empty()) return std::string();

    int32_t table = 0;
    auto open = [&] {
      const int32_t status = server_.OpenRecordPath(copy, table);
      if (table == 0) RaiseNoTable(server_, status, path);
    };
    open();
    com::Ptr<qv::IFields> fields = server_.BuildFields(table);
    // The value wanted of each listed field, upper case where the field stores upper case. The
    // filter holds no value as it came: each is a quoted constant, and a value that no constant
    // can hold (both quotes) is compared here, over every row the rest of the filter admits.
    std::vector<std::pair<std::string, std::string>> wanted;
    std::string filter;
    bool every_row = false;
    for (const std::string &name : names) {
      com::Ptr<qv::IField> field = fields->get_Item(Variant(name));
      if (!field) continue;
      std::string value = server_.Strings->LookupValue(fieldvals, name, Variant(std::string()));
      if (field->get_UpperCase()) value = com::UCase(value);
      wanted.emplace_back(name, value);
      const std::optional<std::string> term = FieldExactlyTerm(name, value);
      if (term) {
        filter = NarrowFilter(filter, *term);
      } else {
        every_row = true;
      }
    }
    ControlStatus(server_, "CdbSelectEnd", table);
    int16_t levels = 0;
    copy->LevelCount(levels);
    copy->SetFilter(filter, levels, "");
    open();

    const Variant numbers(server_.FieldNamesToNumbers(Variant(com::CStr(duplicate_fields)), fields));
    bool without_tags = false;
    com::Ptr<qv::IFields> no_fields;
    std::string found;
    for (int32_t moved = ControlStatus(server_, "CdbSelectFirst", table); moved == 0 && found.empty();
         moved = every_row ? ControlStatus(server_, "CdbSelectNext", table) : -1) {
      const Variant row = server_.RetrieveFields(table, numbers, without_tags, no_fields);
      bool equal = true;
      for (const auto &[name, value] : wanted) {
        equal = equal && server_.Strings->LookupValue(row, name, Variant(std::string())) == value;
      }
      if (equal) found = server_.CurrentRowID(table);
    }
    ControlStatus(server_, "CdbSelectEnd", table);
    ControlStatus(server_, "CdbResetFilter", table);
    return found;
  });
}

bool AppObjWriteMembers::DeleteRecord(com::Ptr<qv::IRecordPath> &path, std::string &row_id) {
  return MemberFrame(server_, [&] {
    // Only a row that a write generated is the template library's to delete.
    if (row_id.size() < 2 || row_id.compare(row_id.size() - 2, 2, "}A") != 0) return true;
    int32_t table = 0;
    server_.OpenRecordPath(path, table);
    bool candidate = server_.SelectRow(table, row_id) == 0;
    const int32_t count = candidate ? ControlStatus(server_, "CdbNumRelatecdb", table) : 0;
    for (int32_t n = 0; n < count && candidate; ++n) {
      int32_t related = 0;
      if (ControlStatus(server_, "CdbNthRelatecdb", table, n, Variant::ref(related)) != 0) continue;
      ControlStatus(server_, "CdbSelectBegin", related);
      if (ControlStatus(server_, "CdbSelectFirst", related) == 0) candidate = false;
      ControlStatus(server_, "CdbSelectEnd", related);
    }
    ControlStatus(server_, "CdbSelectEnd", table);
    if (!candidate) return true;
    com::Array rows(com::VarType::Variant, {{0, 1}});
    rows.set({1}, Variant(row_id));
    server_.QorvTree.DeleteRecord(path, Variant(std::move(rows)));
    return false;
  });
}

}  // namespace cdbserver
