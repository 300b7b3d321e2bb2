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
#include "sessions/cQorv6.h"
#include "sessions/filter_terms.h"
#include "tables/numbered_errors.h"
#include "writes/IAppObjWrite.h"
#include "writes/generated_rows.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr const char *write_member = "IAppObjWrite:WriteRecord";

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
    if (table == 0) RaiseNoGeneratedTable(server_, write_member, opened, path);
    SetGeneratedValues(server_, write_member, table, {fields_vals, attributes, tag_write, attribute_mod_rules}, {});
    int32_t sequence = 0;
    if (ControlStatus(server_, "CdbGetSeqfld", table, Variant::ref(sequence)) == 0) {
      // 0 places the new row after the last one.
      const int32_t status = ControlStatus(server_, "SeqSetValue", sequence, 0);
      if (status != 0) {
        ControlStatus(server_, "CdbSelectEnd", table);
        RaiseNumbered(529, GeneratedStatusSource(write_member, status));
      }
    }
    SelectFieldsTakeRowValues(server_, table, fields_vals);
    const int32_t id_field = GeneratedRowIDField(server_, write_member, table);
    ValidationErrors errors(server_);
    const int32_t status = InsertUnderRowID(server_, table, id_field, server_.Guids->NewGuid() + "A", errors.handle);
    const std::string row = server_.CurrentRowID(table);
    server_.WorkPath->SetRowID(row, 0, "");
    if (status != 0) {
      const std::string detail = server_.FormatValidationError(table, errors.handle, status);
      RaiseNumbered(525, write_member + detail);
    }
    ControlStatus(server_, "CdbSelectEnd", table);
    AnnounceGeneratedRow(server_, qv::CDB_ADDED_RECORD, Variant(std::string()));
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
      if (table == 0) RaiseNoGeneratedTable(server_, write_member, status, path);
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
      // A child row that a value left by the last row read hid would be deleted with the record.
      BeginRowsOfParent(server_, related);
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
