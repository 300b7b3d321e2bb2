#include "records/tree_batches.h"

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "records/control_calls.h"
#include "records/table_lists.h"
#include "sessions/cQorv6.h"

namespace cdbserver {

using com::Variant;

namespace {

// The characters that separate the parts, levels and items of a record path: a value holding
// one of them is written escaped so that the tree's record key reads back whole.
constexpr const char *path_specials = "\\/!=@,";

std::string DisplayText(cQorv6 &server, int32_t &table, const TreeBatchRequest &request) {
  bool no_tag_attributes = false;
  com::Ptr<qv::IFields> no_fields;
  const Variant fields =
      server.RetrieveFields(table, Variant(request.display_field_numbers), no_tag_attributes, no_fields);
  const com::Array &values = fields.array();
  std::string text;
  for (int32_t k = 1; k <= values.ubound(2); ++k) text += com::CStr(values.get({2, k})) + request.text_delimiter;
  // Nothing read leaves no last character to take off: the call is refused as Basic refuses it.
  if (text.empty()) com::raise(com::err::invalid_call);
  text.pop_back();
  return text;
}

}  // namespace

std::string TreeRowKey(cQorv6 &server, int32_t table, const std::string &needed_fields) {
  auto escaped = [&](const Variant &text) { return server.Strings->FilterPathCharacters(path_specials, com::CStr(text)); };
  std::string key = "$ROW=" + escaped(Variant(server.CurrentRowID(table)));
  const Variant selection = server.RetrieveSelectionFields(Variant(table), needed_fields);
  const com::Array &items = selection.array();
  for (int32_t k = 0; k <= items.ubound(2); ++k) {
    const Variant name = items.get({1, k});
    if (name.is_empty()) continue;  // no sequence field
    key += "," + escaped(name) + "=" + escaped(items.get({2, k}));
  }
  return key;
}

Variant TreeRecordBatch(cQorv6 &server, com::Ptr<qv::IRecordPath> path, const TreeBatchRequest &request,
                        Variant &child_cdbs, bool &more_records, std::string &next_row_index) {
  com::Array batch(com::VarType::Variant, {{0, 2}, {0, 0}});
  int32_t table = 0;
  try {
    const int32_t status = server.OpenRecordPath(path, table);
    more_records = status == server.Constants.QVCFG_E_GOOD;
    if (more_records && !com::Trim(request.starting_record_id).empty()) {
      server.SelectRow(table, request.starting_record_id);
      more_records = ControlStatus(server, "CdbSelectNext", table) == 0;
    }
    for (int32_t i = 1; more_records && i <= request.batch_size; ++i) {
      const std::string display = DisplayText(server, table, request);
      batch.redim_preserve({{0, 2}, {0, i}});
      batch.set({1, i}, Variant(display));
      batch.set({2, i}, Variant(TreeRowKey(server, table, request.needed_fields)));
      if (ControlStatus(server, "CdbSelectNext", table) != 0) {
        more_records = false;
        ControlStatus(server, "CdbSelectEnd", table);
        server.ForgetAC();
      }
    }
    if (more_records) next_row_index = server.CurrentRowID(table);
    // Table handles name definitions of the session, so the related tables can still be read
    // after the AC's tables were closed above.
    child_cdbs = NeededTableList(server, table);
    ControlStatus(server, "CdbSelectEnd", table);
    server.ForgetAC();
  } catch (const com::Error &) {
    try {
      if (table != 0) ControlStatus(server, "CdbSelectEnd", table);
      server.ForgetAC();
    } catch (const com::Error &) {
      // The error that ended the batch is the one the caller hears of.
    }
    throw;
  }
  return Variant(std::move(batch));
}

}  // namespace cdbserver
