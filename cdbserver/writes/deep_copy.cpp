// IQorvTree.DeepCopy: a record, or a whole table selection, with everything related to it below,
// copied under another record path through the client's scratch database; and that database.
#include "writes/deep_copy.h"

#include <array>

#include "com/array.h"
#include "com/basic.h"
#include "dao/errors.h"
#include "records/IQorvTree.h"
#include "records/control_calls.h"
#include "records/member_frame.h"
#include "sessions/cQorv6.h"
#include "sessions/resume_next.h"

namespace cdbserver {

using com::Variant;

namespace {

constexpr com::DispId provide_feedback_event = 1;

// The columns of Records that the contract fixes.
constexpr std::array<const char *, 7> scratch_columns{"CDBName",         "Level",     "FieldValues", "SelectionValues",
                                                      "FieldAttributes", "RowNumber", "Sequence"};

// Compares without regard to case; extra columns and the order of columns do not matter.
bool HasScratchColumns(const dao::Recordset &records) {
  const std::vector<std::string> names = records.FieldNames();
  for (const char *column : scratch_columns) {
    bool found = false;
    for (const std::string &name : names) found = found || com::UCase(name) == com::UCase(column);
    if (!found) return false;
  }
  return true;
}

}  // namespace

// Row 1 holds names and row 2 values, both from column 1; row 0 and column 0 stay unset. Two items
// give columns 0 to 2. Without items the upper bound is 0, so a loop from 1 reads nothing.
Variant PackedItems::Pairs() const {
  com::Array pairs(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(items_.size())}});
  for (size_t i = 0; i < items_.size(); ++i) {
    pairs.set({1, static_cast<int32_t>(i + 1)}, Variant(items_[i].first));
    pairs.set({2, static_cast<int32_t>(i + 1)}, Variant(items_[i].second));
  }
  return Variant(std::move(pairs));
}

std::string PackedItems::Text(qv::IStringProcessing &strings) const { return strings.ArrayToItems(Pairs()); }

Variant QorvTreeMembers::DeepCopy(com::Ptr<qv::IRecordPath> &source_path, com::Ptr<qv::IRecordPath> &dest_path,
                                  std::string &temp_table_name) {
  return MemberFrame(server_, [&] {
    int32_t source = 0;
    server_.OpenRecordPath(source_path, source);
    try {
      server_.OpenDeepCopyDatabase(temp_table_name);
    } catch (const com::Error &) {
      // Nothing was copied: the caller learns why, and no session or selection is left behind.
      EndSelection(server_, source);
      server_.CloseSession();
      throw;
    }
    std::string table, selection, row;
    source_path->LevelInfo(0, table, selection, row);
    // With a row id only that row and its related rows are dumped; a blank one dumps the whole
    // selection. Both start at level 1.
    if (!com::Trim(row).empty()) {
      server_.DumpRelatedContents(source, 1, row);
    } else {
      server_.DumpRelatedContents(source, 1);
    }
    // Reads the rows the dump has just written, so the scratch database must still be open here.
    server_.RetrieveRelatedContents(dest_path);
    server_.CloseDeepCopyDatabase();
    ResumeNext([&] { server_.CloseSession(); });
    ResumeNext([&] { ControlStatus(server_, "CdbSelectEnd", source); });
    // The member's result is never assigned.
    return Variant();
  });
}

void cQorv6::OpenDeepCopyDatabase(const std::string &database_name) {
  // Closes what a copy that ended in an error may have left open.
  CloseDeepCopyDatabase();
  auto scratch = std::make_unique<DeepCopyScratch>();
  scratch->database = dao::DBEngine::Instance().Workspaces(0).OpenDatabase(database_name);
  // The paste reads the whole table, so rows left from an earlier copy would be pasted again.
  scratch->database->Execute("delete from records");
  scratch->records = scratch->database->OpenRecordset("Records");
  if (!HasScratchColumns(*scratch->records)) dao::RaiseDaoError(dao::daoNoSuchTable, "Records");
  // Assigned only after every step succeeded: a failure above leaves Scratch empty, and
  // CloseDeepCopyDatabase then has nothing to do.
  Scratch = std::move(scratch);
}

void cQorv6::CloseDeepCopyDatabase() {
  if (!Scratch) return;
  // Each close is wrapped by itself, so that a failing one keeps neither the other nor the reset
  // from running.
  ResumeNext([&] { Scratch->records->Close(); });
  ResumeNext([&] { Scratch->database->Close(); });
  Scratch.reset();
}

// Needs an open Scratch. Each step is wrapped by itself, so a value that one column refuses does
// not stop the other columns or the update.
void cQorv6::WriteDeepCopyRow(const std::string &cdb_name, int16_t level, const std::string &field_values,
                              const std::string &selection_values, const std::string &field_attributes,
                              int32_t row_number, const std::string &sequence) {
  dao::Recordset &records = *Scratch->records;
  ResumeNext([&] { records.AddNew(); });
  ResumeNext([&] { records.SetField("CDBName", Variant(cdb_name)); });
  ResumeNext([&] { records.SetField("Level", Variant(level)); });
  ResumeNext([&] { records.SetField("FieldValues", Variant(field_values)); });
  ResumeNext([&] { records.SetField("SelectionValues", Variant(selection_values)); });
  ResumeNext([&] { records.SetField("FieldAttributes", Variant(field_attributes)); });
  ResumeNext([&] { records.SetField("RowNumber", Variant(row_number)); });
  // The dump passes empty text for a table without a sequence field. The conversion is inside the
  // wrapper, so text that fails to convert costs only this column, not the row.
  ResumeNext([&] { records.SetField("Sequence", Variant(com::CLng(Variant(sequence)))); });
  ResumeNext([&] { records.Update(); });
}

// The maximum comes before the minimum. The paste sends its row total, 0 and the rows handled: the
// third of 8 rows gives 8, 0, 3.
void cQorv6::RaiseProvideFeedback(const std::string &description, float max, float min, float current) {
  Variant args[] = {Variant(description), Variant(max), Variant(min), Variant(current)};
  points_.point(qv::cQorv6Events::iid)->fire(provide_feedback_event, args);
}

}  // namespace cdbserver
