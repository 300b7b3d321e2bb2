// The paste phase of a deep copy: the scratch rows read back in a fixed order, each inserted into
// its table under the destination, as an explicit run of steps. An error of a step is trapped and
// settled by its kind: the user corrects a refused value (the row's fields are set again from the
// first one) or chooses how a differing tag definition is written (the tag is written again);
// some errors go on with the next step; the rest end the paste, which returns normally.
#include <optional>

#include "com/array.h"
#include "com/basic.h"
#include "com/prompt.h"
#include "interfaces/tag_writes.h"
#include "localization/localization_functions.h"
#include "records/control_calls.h"
#include "records/recordset_count.h"
#include "records/validation_errors.h"
#include "sessions/cQorv6.h"
#include "tables/numbered_errors.h"
#include "writes/copy_dialogs.h"
#include "writes/deep_copy.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr int32_t writing_record_text = 1004;
constexpr const char *count_query = "SELECT Count(Records.CDBName) AS CountOfCDBName FROM Records;";
constexpr const char *rows_query =
    "SELECT Records.* From Records ORDER BY Records.CDBName, Records.Level, Records.SelectionValues, "
    "Records.Sequence;";
constexpr const char *paste_source = "Cqorv6:RetrieveRelatedContents";
constexpr const char *insert_source = "cqorv6:RetrieveRelatedContents";

enum class Step {
  Count,
  OpenRows,
  OpenDestination,
  StartRow,
  SwitchTable,
  ClearFields,
  FindField,
  CreateTag,
  SetValue,
  Selection,
  Domain,
  Sequence,
  Insert,
  Feedback,
  NextRow,
  Done
};

// A step and, for the field and selection steps, the pair (from 1) or selection field (from 0).
struct Position {
  Step step;
  int32_t item = 0;
};

class ScratchPaste {
 public:
  ScratchPaste(cQorv6 &server, com::Ptr<qv::IRecordPath> &dest_path) : server_(server), dest_path_(dest_path) {}

  void Run() {
    Position at{Step::Count};
    while (at.step != Step::Done) {
      try {
        at = Perform(at);
      } catch (const com::Error &error) {
        at = Settle(at, error);
      }
    }
  }

 private:
  Position Perform(const Position &at) {
    switch (at.step) {
      case Step::Count: {
        std::unique_ptr<dao::Recordset> count = server_.Scratch->database->OpenRecordset(count_query);
        total_ = RecordsetCount(*count) ? com::CLng(count->Field("CountOfCDBName")) : 0;
        return {Step::OpenRows};
      }
      case Step::OpenRows:
        server_.Scratch->records = server_.Scratch->database->OpenRecordset(rows_query);
        if (!RecordsetCount(*server_.Scratch->records)) return {Step::Done};
        return {Step::OpenDestination};
      case Step::OpenDestination:
        handled_ = 0;
        server_.OpenRecordPath(dest_path_, table_);
        table_name_ = ControlText(server_, "CdbGetName", table_);
        server_.AppendTableToPath(server_.WorkPath, table_);
        fields_ = server_.BuildFields(table_);
        return {Step::StartRow};
      case Step::StartRow:
        return StartRow();
      case Step::SwitchTable:
        return SwitchTable();
      case Step::ClearFields:
        ClearFields();
        return {Step::FindField, 1};
      case Step::FindField:
        return FindField(at.item);
      case Step::CreateTag:
        WriteTag(at.item);
        return {Step::SetValue, at.item};
      case Step::SetValue:
        SetValue(at.item);
        return {Step::FindField, at.item + 1};
      case Step::Selection:
        return SetSelection(at.item);
      case Step::Domain:
        return SetDomain();
      case Step::Sequence: {
        int32_t sequence = 0;
        // 0 lets the library place the row; the copied values only ordered the paste.
        if (ControlStatus(server_, "CdbGetSeqfld", table_, Variant::ref(sequence)) == 0) {
          ControlStatus(server_, "SeqSetValue", sequence, 0);
        }
        return {Step::Insert};
      }
      case Step::Insert:
        InsertAndAnnounce();
        return {Step::Feedback};
      case Step::Feedback:
        server_.RaiseProvideFeedback(localization::LoadModuleString(server_module, writing_record_text, handled_),
                                     static_cast<float>(total_), 0, static_cast<float>(handled_));
        return {Step::NextRow};
      case Step::NextRow:
        server_.Scratch->records->MoveNext();
        return {Step::StartRow};
      case Step::Done:
        break;
    }
    return {Step::Done};
  }

  // The step after at, as the paste goes on after an error it passes over.
  static Position After(const Position &at) {
    switch (at.step) {
      case Step::FindField:
        return {Step::CreateTag, at.item};
      case Step::CreateTag:
        return {Step::SetValue, at.item};
      case Step::SetValue:
        return {Step::FindField, at.item + 1};
      case Step::Selection:
        return {Step::Selection, at.item + 1};
      case Step::Done:
        return at;
      default:
        return {static_cast<Step>(static_cast<int>(at.step) + 1)};
    }
  }

  Position StartRow() {
    dao::Recordset &records = *server_.Scratch->records;
    if (records.Eof()) return {Step::Done};
    tag_write_ = remembered_answer_;
    ++handled_;
    auto text = [&](const char *column) { return server_.Strings->ToText(records.Field(column)); };
    row_table_ = text("CDBName");
    field_pairs_ = server_.Strings->ItemsToArray(text("FieldValues"));
    attribute_pairs_ = server_.Strings->ItemsToArray(text("FieldAttributes"));
    selection_pairs_ = server_.Strings->ItemsToArray(text("SelectionValues"));
    return {Step::SwitchTable};
  }

  Position SwitchTable() {
    if (row_table_ == table_name_) return {Step::ClearFields};
    int32_t opened = 0;
    server_.OpenRecordPath(dest_path_, opened);
    const bool pasted = opened != 0;
    if (pasted) table_name_ = row_table_;
    // A table that is neither the destination nor below it gives 0, which the control refuses
    // without looking at it: the row's first field then ends the paste.
    table_ = server_.FindRelatedTable(opened, row_table_);
    if (!pasted) return {Step::Feedback};
    // The path rebuilt from the destination ends above its table: the rows' events name the
    // table that holds them.
    if (table_ != 0) server_.AppendTableToPath(server_.WorkPath, table_);
    fields_ = server_.BuildFields(table_);
    return {Step::ClearFields};
  }

  // The table's buffers hold the row pasted before: a field this row leaves blank would take its
  // value. Every row starts from blank fields, as the table's first one does.
  void ClearFields() {
    const int32_t count = ControlStatus(server_, "CdbNumFld", table_);
    for (int32_t k = 0; k < count; ++k) {
      int32_t field = 0;
      if (ControlStatus(server_, "CdbNthFld", table_, k, Variant::ref(field)) == 0) {
        ControlStatus(server_, "FldSetValue", field, std::string());
      }
    }
  }

  std::string PairName(int32_t i) const { return com::CStr(field_pairs_.array().get({1, i})); }
  std::string Lookup(const Variant &pairs, const std::string &name) const {
    return server_.Strings->LookupValue(pairs, name, Variant::missing());
  }

  Position FindField(int32_t i) {
    field_ = 0;
    if (i > field_pairs_.array().ubound(2)) return {Step::Selection, 0};
    const int32_t status = ControlStatus(server_, "CdbFindFld", table_, PairName(i), Variant::ref(field_));
    if (status != 0) {
      std::string source = "QorvTree:WriteRecord||Return Value = " + std::to_string(status);
      server_.AppendErrorPair(source, "Field ", " " + std::to_string(i + 1));
      RaiseNumbered(528, source);
    }
    return {Step::CreateTag, i};
  }

  void WriteTag(int32_t i) {
    if (field_ == 0) return;
    std::string name = PairName(i);
    const std::string attributes = Lookup(attribute_pairs_, name);
    if (attributes.empty()) return;
    Variant no_message = Variant::missing();
    int32_t no_rules = 0;
    server_.CreateTag(Lookup(field_pairs_, name), attributes, tag_write_, name, no_message, no_rules);
  }

  [[noreturn]] void RaiseRefusedValue(int32_t status, const std::string &name, const std::string &value) {
    std::string source = std::string(paste_source) + "||Return Value = " + std::to_string(status);
    server_.AppendErrorPair(source, "FldName", name);
    server_.AppendErrorPair(source, "FldValue", value);
    RaiseNumbered(530, source);
  }

  void SetValue(int32_t i) {
    if (field_ == 0) return;
    const std::string name = PairName(i);
    const std::string value = Lookup(field_pairs_, name);
    const int32_t status = ControlStatus(server_, "FldSetValue", field_, value);
    if (status != 0) RaiseRefusedValue(status, name, value);
  }

  Position SetSelection(int32_t j) {
    if (j >= ControlStatus(server_, "CdbNumSelfld", table_)) return {Step::Domain};
    int32_t select_field = 0;
    ControlStatus(server_, "CdbNthSelfld", table_, j, Variant::ref(select_field));
    const std::string name = ControlText(server_, "SelGetName", select_field);
    const std::string value = Lookup(selection_pairs_, name);
    if (!value.empty()) {
      const int32_t status = ControlStatus(server_, "SelSetValue", select_field, value);
      if (status != 0) RaiseRefusedValue(status, name, value);
    }
    return {Step::Selection, j + 1};
  }

  Position SetDomain() {
    int32_t domain_field = 0;
    // A table without domain, or that refuses the destination's, ends the paste.
    if (ControlStatus(server_, "CdbGetDomfld", table_, Variant::ref(domain_field)) != 0) return {Step::Done};
    if (ControlStatus(server_, "DomSetValue", domain_field, dest_path_->get_Domain()) != 0) return {Step::Done};
    return {Step::Sequence};
  }

  void InsertAndAnnounce() {
    ValidationErrors errors(server_);
    ControlStatus(server_, "CdbSelectEnd", table_);
    server_.ClearRowID(table_);
    const int32_t status = ControlStatus(server_, "CdbRowInsert", table_, errors.handle);
    if (status != 0) {
      RaiseNumbered(531, insert_source + server_.FormatValidationError(table_, errors.handle, status));
    }
    server_.WorkPath->SetRowID(server_.CurrentRowID(table_), 0, "");
    server_.SendRecordEvent(qv::CDB_ADDED_RECORD, Variant(std::string()));
  }

  // Where the paste goes after error, trapped at the step at.
  Position Settle(const Position &at, const com::Error &error) {
    const CopyErrorInfo info =
        ClassifyCopyError(error.number(), error.description(), error.source(), "RetrieveRelatedContents");
    if (info.ShowMessage) com::prompt::msgbox(info.Message, com::prompt::ok_only);
    if (info.Kind == copy_kind_field_value) {
      return CorrectFieldValue(info.Detail) ? Position{Step::FindField, 1} : Position{Step::Done};
    }
    if (info.Kind == copy_kind_tag_conflict) return ChooseTagWrite(info.Detail) ? at : Position{Step::Done};
    if (info.Action == copy_retry_step) return at;
    if (info.Action == copy_next_step) return After(at);
    return {Step::Done};
  }

  // Asks whether and how to correct the value that detail names; true when the row's field pair
  // took the user's value.
  bool CorrectFieldValue(const std::string &detail) {
    const Variant items = server_.Strings->ParseErrorText("||" + detail);
    const std::string field_name = Lookup(items, "FldName");
    if (com::Trim(field_name).empty()) return false;
    const std::string question =
        localization::LoadModuleString(server_module, invalid_value_question, handled_, field_name);
    if (com::prompt::msgbox(question, com::prompt::yes_no | com::prompt::icon_exclamation) != com::prompt::yes) {
      return false;
    }
    const std::optional<std::string> corrected = AskFieldValue(field_name, Lookup(items, "FldValue"));
    if (!corrected) return false;
    bool known = false;
    for (int32_t f = 1; f <= fields_->get_Count(); ++f) known = known || fields_->get_Item(Variant(f))->get_Name() == field_name;
    if (!known) return false;
    const int32_t column = server_.Strings->FindInRow(field_pairs_, 1, field_name);
    if (column > 0) field_pairs_.array().set({2, column}, Variant(*corrected));
    return true;
  }

  // Asks how the tag that detail names is to be written; true when the row's option changed and
  // the tag is to be written again.
  bool ChooseTagWrite(const std::string &detail) {
    switch (AskTagWrite(TagConflictPairs(*server_.Strings, detail))) {
      case tag_error_keep:
        tag_write_ = qv::QV6KeepExisting;
        return true;
      case tag_error_always_keep:
        tag_write_ = remembered_answer_ = qv::QV6KeepExisting;
        return true;
      case tag_error_change:
        tag_write_ = qv::QV6ModifyExisting;
        return true;
      case tag_error_always_change:
        tag_write_ = remembered_answer_ = qv::QV6ModifyExisting;
        return true;
      default:
        return false;
    }
  }

  cQorv6 &server_;
  com::Ptr<qv::IRecordPath> &dest_path_;
  int32_t total_ = 0, handled_ = 0;
  int32_t table_ = 0, field_ = 0;
  std::string table_name_, row_table_;
  com::Ptr<qv::IFields> fields_;
  Variant field_pairs_, attribute_pairs_, selection_pairs_;
  int32_t tag_write_ = qv::QV6AbortIfDiff;
  int32_t remembered_answer_ = qv::QV6AbortIfDiff;
};

}  // namespace

void cQorv6::RetrieveRelatedContents(com::Ptr<qv::IRecordPath> &dest_path) { ScratchPaste(*this, dest_path).Run(); }

}  // namespace cdbserver
