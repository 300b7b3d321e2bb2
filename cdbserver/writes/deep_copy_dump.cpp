// The dump phase of a deep copy: every row of a table selection, each followed by its related
// rows to any depth, as one scratch row each. No handler of its own: errors reach DeepCopy's.
#include "com/array.h"
#include "com/basic.h"
#include "localization/localization_functions.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"
#include "writes/deep_copy.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr int32_t formatting_records_text = 1003;

}  // namespace

void cQorv6::DumpRelatedContents(int32_t table, int16_t level, const std::optional<std::string> &row_id) {
  com::Ptr<qv::IFields> fields = BuildFields(table);
  int32_t status = 0;
  if (row_id) {
    status = SelectRow(table, *row_id);
  } else {
    CfgStatus("CdbSelectBegin", table);
    status = CfgStatus("CdbSelectFirst", table);
  }
  // Once for each table selection: the dump shows which table it formats, not how far it is.
  RaiseProvideFeedback(localization::LoadModuleString(server_module, formatting_records_text,
                                                      ControlText("CdbGetTitle", table)),
                       10, 0, 0);
  bool with_tag_attributes = true;
  while (status == 0) {
    // Row 3 of the read holds the attribute text of each field that names a tag, its field judged
    // by itself (a column's position is not its field's once a tag-information field is passed).
    const Variant row = RetrieveFields(table, Variant::missing(), with_tag_attributes, fields);
    const com::Array &columns = row.array();
    PackedItems values, attributes, selection;
    for (int32_t i = 1; i <= columns.ubound(2); ++i) {
      const std::string name = com::CStr(columns.get({1, i}));
      const std::string value = com::CStr(columns.get({2, i}));
      if (com::Trim(value).empty()) continue;
      values.Add(name, value);
      const std::string tag_attributes = com::CStr(columns.get({3, i}));
      if (!tag_attributes.empty()) attributes.Add(name, tag_attributes);
    }
    ForEachSelectField(table, [&](int32_t select_field) {
      selection.Add(ControlText("SelGetName", select_field), CfgValue("SelGetValue", select_field));
    });
    int32_t row_number = 0;
    CfgStatus("CdbRowno", table, Variant::ref(row_number));
    std::string sequence;
    int32_t sequence_field = 0;
    if (CfgStatus("CdbGetSeqfld", table, Variant::ref(sequence_field)) == 0) {
      int32_t value = 0;
      CfgStatus("SeqGetValue", sequence_field, Variant::ref(value));
      sequence = std::to_string(value);
    }
    WriteDeepCopyRow(ControlText("CdbGetName", table), level, values.Text(*Strings), selection.Text(*Strings),
                     attributes.Text(*Strings), row_number, sequence);

    const int32_t related_count = CfgStatus("CdbNumRelatecdb", table);
    for (int32_t k = 0; k < related_count; ++k) {
      int32_t related = 0;
      if (CfgStatus("CdbNthRelatecdb", table, k, Variant::ref(related)) != 0) {
        RaiseNumbered(516, "QorvTree:DumpRelatedContents");
      }
      // Without a row: the related rows that the library relates to this table's current row.
      DumpRelatedContents(related, static_cast<int16_t>(level + 1));
    }
    if (row_id) break;
    status = CfgStatus("CdbSelectNext", table);
  }
  CfgStatus("CdbSelectEnd", table);
}

}  // namespace cdbserver
