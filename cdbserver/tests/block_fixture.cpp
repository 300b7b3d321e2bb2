/*
 * Builds the arguments of block calls, runs them on the server object and reads the tables back
 * for comparison. A Block from RowsBlock or NewRowsBlock goes through Update or Add, and the call
 * leaves its statuses, identifiers and error texts in that same Block. Row and RowIDs read through
 * the block interface, while Stored and AddGroup work on an opened table directly. The arrays made
 * here leave element 0 unused and count from 1.
 */
#include "block_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "com/array.h"
#include "com/basic.h"

namespace cdbserver::testing {

using com::Variant;

// The text is put together before the lock is taken, so the mutex guards only the list. Numbers 0,
// 2, 1 with the texts "Record 1 of 2" and "" give "Begin(0,2,1,Record 1 of 2,)", the last comma
// standing before the empty text.
void RecordingStatus::Keep(const char *kind, const Variant &min_val, const Variant &max_val,
                           const Variant &current_val, const Variant &text1, const Variant &text2) {
  std::ostringstream call;
  call << kind << "(" << com::CSng(min_val) << "," << com::CSng(max_val) << "," << com::CSng(current_val) << ","
       << com::CStr(text1) << "," << com::CStr(text2) << ")";
  std::lock_guard lock(mutex_);
  calls_.push_back(call.str());
}

void RecordingStatus::BlockStatus(Variant &min_val, Variant &max_val, Variant &current_val, Variant &text1,
                                  Variant &text2) {
  Keep("Status", min_val, max_val, current_val, text1, text2);
}

void RecordingStatus::BlockStatusBegin(Variant &min_val, Variant &max_val, Variant &current_val, Variant &text1,
                                       Variant &text2) {
  Keep("Begin", min_val, max_val, current_val, text1, text2);
}

void RecordingStatus::BlockStatusEnd() {
  std::lock_guard lock(mutex_);
  calls_.push_back("End");
}

// Returns a copy made under the lock, so a test can compare it while further calls arrive.
std::vector<std::string> RecordingStatus::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void Block::set_value(int32_t i, int32_t p, const std::string &text) {
  // The row is taken out, changed and put back, so the block holds the new value even if get hands
  // out a copy.
  Variant row = values.array().get({i});
  row.array().set({p}, Variant(text));
  values.array().set({i}, row);
}

// Empty elements still get their separator: 1, Empty, Empty gives "1;;", which shows the rows a
// call did not reach.
std::string Block::texts(const Variant &array) {
  std::string text;
  const com::Array &elements = array.array();
  for (int32_t i = 1; i <= elements.ubound(); ++i) text += (i > 1 ? ";" : "") + com::CStr(elements.get({i}));
  return text;
}

// An empty list gives the bounds 0 To 0, so loops from 1 to ubound() do nothing.
Variant Elements(const std::vector<Variant> &elements) {
  com::Array array(com::VarType::Variant, {{0, static_cast<int32_t>(elements.size())}});
  for (size_t i = 0; i < elements.size(); ++i) array.set({static_cast<int32_t>(i + 1)}, elements[i]);
  return Variant(std::move(array));
}

std::string RowPathText(com::Ptr<qv::IRecordPath> table_path, const std::string &row_id) {
  // This sets the row on the path object itself, so the caller's path names that row afterwards.
  table_path->SetRowID(row_id, 0, "");
  std::string text;
  table_path->PathText(true, false, 0, false, text);
  return "<" + text + ">";
}

Variant Changes(const std::vector<std::pair<int32_t, std::string>> &changes) {
  com::Array array(com::VarType::Variant, {{0, 2}, {0, static_cast<int32_t>(changes.size())}});
  for (size_t k = 0; k < changes.size(); ++k) {
    array.set({1, static_cast<int32_t>(k + 1)}, Variant(changes[k].first));
    array.set({2, static_cast<int32_t>(k + 1)}, Variant(changes[k].second));
  }
  return Variant(std::move(array));
}

// Replacing the clock keeps progress reports independent of real time. A test that wants another
// pace sets its own clock before its block calls.
BlockWrites::BlockWrites() { server_->Clock = std::make_unique<SteppingClock>(1); }

// The identifiers decide how many statuses there are; values is taken as it comes, so the caller
// passes one element for each row.
Block BlockWrites::RowsBlock(const std::vector<std::string> &row_ids, const std::vector<Variant> &values) {
  std::vector<Variant> ids, statuses;
  for (const std::string &id : row_ids) ids.emplace_back(id), statuses.emplace_back(int16_t{0});
  Block b;
  b.row_ids = Elements(ids);
  b.status = Elements(statuses);
  b.values = Elements(values);
  return b;
}

Block BlockWrites::NewRowsBlock(const std::vector<Variant> &values) {
  Block b = RowsBlock(std::vector<std::string>(values.size(), std::string()), values);
  // R1, R2 and so on stand where new rows have no identifier yet; after a write the tests take the
  // real ones from row_ids.
  for (int32_t i = 1; i <= b.row_ids.array().ubound(); ++i) b.row_ids.array().set({i}, Variant("R" + std::to_string(i)));
  return b;
}

int32_t BlockWrites::Update(com::Ptr<qv::IRecordPath> path, Block &b) {
  com::Ptr<qv::IBlockStatus> status = b.progress;
  return server_->CdbBlockWrite.UpdateBlock(b.id, path, b.status, b.row_ids, b.values, b.changed, b.definitions,
                                            b.start, b.last, b.field, b.value, b.message, status);
}

int32_t BlockWrites::Add(com::Ptr<qv::IRecordPath> path, Block &b) {
  com::Ptr<qv::IBlockStatus> status = b.progress;
  return server_->CdbBlockWrite.AddBlock(b.id, path, b.status, b.row_ids, b.values, b.changed, b.definitions,
                                         b.start, b.last, b.field, b.value, b.message, status);
}

// Asks for a single row by its identifier; an upper bound below 1 in the answer means that it was
// not found.
Variant BlockWrites::Row(com::Ptr<qv::IRecordPath> path, const std::string &row_id) {
  int32_t number = 1;
  Variant position = Variant::missing(), ids = Variant::missing(), first = Variant::missing();
  bool restrict_back_fill = false, exclude_first = false;
  Variant rows = server_->CdbBlockWrite.ReturnRecordsAs1DArrays(path, number, Variant(row_id), position, ids,
                                                                 restrict_back_fill, exclude_first, first);
  return rows.array().ubound() >= 1 ? rows.array().get({1}) : Variant();
}

// Only the values in hand change; the table keeps the old ones until the row goes through a block
// write. Positions count from 1 here, while the field numbers in Changes count from 0.
Variant BlockWrites::Edited(com::Ptr<qv::IRecordPath> path, const std::string &row_id,
                            const std::vector<std::pair<int32_t, std::string>> &changes) {
  Variant row = Row(path, row_id);
  EXPECT_TRUE(row.is_array()) << row_id;
  for (const auto &[p, text] : changes) row.array().set({p}, Variant(text));
  return row;
}

std::string BlockWrites::Stored(com::Ptr<qv::IRecordPath> path, const std::string &row_id, const std::string &field) {
  int32_t table = open(path);
  if (server_->SelectRow(table, row_id) != 0) return "";
  // The field is read while the row is still selected, so this must come before CdbSelectEnd.
  std::string text = value(table, field);
  com::call(server_->CfgControl, "CdbSelectEnd", table);
  return text;
}

std::vector<std::string> BlockWrites::RowIDs(com::Ptr<qv::IRecordPath> path) {
  // Reads at most 1000 rows. ids starts Empty and not missing, unlike in Row, because the
  // identifiers come back through it.
  int32_t number = 1000;
  Variant row_id = Variant::missing(), position = Variant::missing(), ids, first = Variant::missing();
  bool restrict_back_fill = false, exclude_first = false;
  server_->CdbBlockWrite.ReturnRecordsAs1DArrays(path, number, row_id, position, ids, restrict_back_fill,
                                                 exclude_first, first);
  std::vector<std::string> found;
  for (int32_t k = 1; k <= ids.array().ubound(); ++k) found.push_back(com::CStr(ids.array().get({k})));
  return found;
}

std::string BlockWrites::AddGroup(const std::string &name, const std::string &priority) {
  int32_t table = open(groups());
  const Variant &control = server_->CfgControl;
  com::call(control, "CdbSelectEnd", table);
  auto set = [&](const char *field_name, const std::string &text) {
    int32_t field = 0;
    com::call(control, "CdbFindFld", table, field_name, Variant::ref(field));
    com::call(control, "FldSetValue", field, text);
  };
  set("GROUP", name);
  set("DESCR", name + " alarms");
  set("PRIORITY", priority);
  server_->ClearRowID(table);
  int32_t valerr = 0;
  com::call(control, "ValErrCreate", Variant::ref(valerr));
  // On failure the message is fetched from valerr, so valerr is destroyed only after this check.
  EXPECT_EQ(0, com::CLng(com::call(control, "CdbRowInsert", table, valerr)))
      << com::CStr(com::call(control, "ValErrGetValmsg", valerr));
  com::call(control, "ValErrDestroy", Variant::ref(valerr));
  // The identifier is that of the table's current row, so it is read after the insert and before
  // the selection ends.
  const std::string row_id = server_->CurrentRowID(table);
  com::call(control, "CdbSelectEnd", table);
  return row_id;
}

}  // namespace cdbserver::testing
