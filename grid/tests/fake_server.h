// A database server in the test's process for the grid's logic: a table of generated rows
// (row p holds "<field> <p>" in each value field, identifier "ID<p>") whose calls are recorded, with
// failures to order. Rows come as the real server answers them: from the start position on,
// fewer near the end, never filled back. Block writes are recorded and refuse rows to order.
// Members the grid does not call raise 445.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "com/events.h"
#include "interfaces/block_write.h"
#include "interfaces/cdb_data.h"
#include "interfaces/event_hub.h"

namespace qorvgrid::testing {

class FakeEvents final : public com::Object<FakeEvents, qv::IQorvEventServer, com::IConnectionPointContainer> {
 public:
  bool get_EventsEnabled() override { return enabled; }
  void put_EventsEnabled(bool on) override { enabled = on; }
  void Close() override { closed = true; }
  com::Ptr<com::IConnectionPoint> FindConnectionPoint(const std::string &iid) override { return points_.find(iid); }
  com::Ptr<com::ConnectionPoint> point() const { return points_.point(qv::IQorvEventServerEvents::iid); }
  bool enabled = false, closed = false;

 private:
  com::ConnectionPoints points_{qv::IQorvEventServerEvents::iid};
};

class FakeServer final : public com::Object<FakeServer, qv::ICDBData, qv::ICdbBlockWrite> {
 public:
  // The table: its field descriptions and row count, by path text ("" for any path).
  com::Ptr<qv::IFields> fields;
  int32_t rows = 0;
  std::string title = "Table";
  // The next TableInfo raises this error, once; the next fail_fetches fetches raise fail_fetch.
  std::optional<com::Error> fail_table_info, fail_fetch;
  int32_t fail_fetches = 1;
  // What was called: each TableInfo's path text, each fetch's start position and count.
  std::vector<std::string> table_infos;
  std::vector<int32_t> fetch_starts, fetch_counts, positions_asked;
  com::Ptr<FakeEvents> events = com::make<FakeEvents>();
  std::string qorv;

  static std::string value_of(const std::string &field, int32_t position) {
    return field + " " + std::to_string(position);
  }

  void TableInfo(com::Ptr<qv::IRecordPath> &path, com::Ptr<qv::IFields> &fields_out, com::Variant &count_out,
                 com::Variant &title_out, com::Variant &) override {
    std::string text;
    path->PathText(true, true, 1, true, text);
    table_infos.push_back(text);
    if (fail_table_info) {
      com::Error error = *fail_table_info;
      fail_table_info.reset();
      throw error;
    }
    fields_out = fields;
    count_out = com::Variant(rows);
    title_out = com::Variant(title);
  }
  int32_t ReturnRowPosition(com::Ptr<qv::IRecordPath> &, com::Variant &row_id) override {
    std::string id = com::CStr(row_id);
    positions_asked.push_back(std::stoi(id.substr(2)));
    return positions_asked.back();
  }
  com::Variant ReturnRecordsAs1DArrays(com::Ptr<qv::IRecordPath> &, int32_t &number, const com::Variant &,
                                       com::Variant &start, com::Variant &row_ids, bool &, bool &,
                                       com::Variant &first) override {
    int32_t from = com::CLng(start);
    fetch_starts.push_back(from);
    fetch_counts.push_back(number);
    if (fail_fetch) {
      com::Error error = *fail_fetch;
      if (--fail_fetches <= 0) fail_fetch.reset();
      throw error;
    }
    int32_t count = std::max(0, std::min(number, rows - from + 1));
    com::Array values(com::VarType::Variant, {{0, count}}), ids(com::VarType::Variant, {{0, count}});
    const std::vector<std::string> names = value_names();
    for (int32_t k = 1; k <= count; ++k) {
      com::Array row(com::VarType::Variant, {{0, static_cast<int32_t>(names.size())}});
      const int32_t generated = row_at(from + k - 1);
      for (size_t f = 0; f < names.size(); ++f) {
        row.set({static_cast<int32_t>(f + 1)}, com::Variant(value_of(names[f], generated)));
      }
      values.set({k}, com::Variant(std::move(row)));
      ids.set({k}, com::Variant("ID" + std::to_string(generated)));
    }
    row_ids = com::Variant(std::move(ids));
    first = com::Variant(count > 0 ? from : 0);
    return com::Variant(std::move(values));
  }
  // The fields that rows hold values of, as the server answers rows: a field of tag information,
  // which bears its tag field's name, has no value of its own.
  std::vector<std::string> value_names() const {
    std::vector<std::string> names;
    for (int32_t f = 1; fields && f <= fields->get_Count(); ++f) {
      std::string name = fields->get_Item(com::Variant(f))->get_Name();
      if (names.empty() || names.back() != name) names.push_back(name);
    }
    return names;
  }
  // The field list (nothing when fields is), or this error once.
  std::optional<com::Error> fail_fields;
  com::Ptr<qv::IFields> ReturnFields(com::Ptr<qv::IRecordPath> &) override {
    if (fail_fields) {
      com::Error error = *fail_fields;
      fail_fields.reset();
      throw error;
    }
    return fields;
  }
  // Rows as a print reads them, (attribute, field) arrays with the value at (2, k): from the
  // first row or after a row identifier, of stored_rows rows when set (else rows). Each call's
  // start ("" for the first row) and count, and what runs meanwhile.
  std::optional<int32_t> stored_rows;
  std::vector<std::pair<std::string, int32_t>> record_calls;
  std::function<void()> during_records;
  com::Variant ReturnRecordsAsArrays(com::Ptr<qv::IRecordPath> &, int32_t &number, com::Variant &start_id,
                                     com::Variant &, com::Variant &row_ids, bool &, bool &exclude_first,
                                     com::Variant &first) override {
    const std::string after = start_id.is_missing() ? std::string() : com::CStr(start_id);
    record_calls.emplace_back(after, number);
    if (during_records) during_records();
    if (fail_fetch) {
      com::Error error = *fail_fetch;
      fail_fetch.reset();
      throw error;
    }
    int32_t from = after.empty() ? 1 : std::stoi(after.substr(2)) + (exclude_first ? 1 : 0);
    int32_t count = std::max(0, std::min(number, stored_rows.value_or(rows) - from + 1));
    com::Array records(com::VarType::Variant, {{0, count}}), ids(com::VarType::Variant, {{0, count}});
    const std::vector<std::string> names = value_names();
    for (int32_t k = 1; k <= count; ++k) {
      com::Array record(com::VarType::Variant, {{0, 3}, {0, static_cast<int32_t>(names.size())}});
      for (size_t f = 0; f < names.size(); ++f) {
        record.set({1, static_cast<int32_t>(f + 1)}, com::Variant(names[f]));
        record.set({2, static_cast<int32_t>(f + 1)}, com::Variant(value_of(names[f], from + k - 1)));
      }
      records.set({k}, com::Variant(std::move(record)));
      ids.set({k}, com::Variant("ID" + std::to_string(from + k - 1)));
    }
    row_ids = com::Variant(std::move(ids));
    first = com::Variant(count > 0 ? from : 0);
    return com::Variant(std::move(records));
  }
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &) override { return events->dispatch(); }
  std::string get_Qorv() override { return qorv; }
  void put_Qorv(const std::string &directory) override { qorv = directory; }

  // Not called by the grid's loading, paging and editing.
  [[noreturn]] static void unused() { com::raise(com::err::no_action); }
  int32_t DeleteRecord(com::Ptr<qv::IRecordPath> &, std::string &) override { unused(); }
  int32_t DeleteRecords(com::Ptr<qv::IRecordPath> &, com::Variant &) override { unused(); }
  bool TagExists(std::string &) override { unused(); }
  bool CreateTag(std::string &, std::string &, bool &, std::string &) override { unused(); }
  std::string GetTagAttributes(std::string &, bool &) override { unused(); }
  std::string Find(com::Ptr<qv::IRecordPath> &, std::string &, std::string &, std::string &) override { unused(); }
  com::Variant ReturnRecordsArray(com::Ptr<qv::IRecordPath> &, int32_t &, com::Variant &, com::Variant &,
                                  com::Variant &, bool &, bool &, com::Variant &) override {
    unused();
  }
  void AddRecord(com::Ptr<qv::IRecordPath> &, const com::Variant &, const com::Variant &, std::string &) override {
    unused();
  }
  void UpdateRecord(com::Ptr<qv::IRecordPath> &, const std::string &, const com::Variant &, std::string &) override {
    unused();
  }
  void CopyRecord(com::Ptr<qv::IRecordPath> &, com::Ptr<qv::IRecordPath> &, const std::string &, std::string &) override {
    unused();
  }
  com::Variant ReturnMatchingTagsAsArray(std::string &, std::string &, com::Variant &, com::Variant &, int32_t &) override {
    unused();
  }
  com::Variant ReturnTasks(com::Ptr<qv::IRecordPath> &) override { unused(); }
  com::Variant ReturnTables(com::Ptr<qv::IRecordPath> &) override { unused(); }
  com::Variant TableDescription(com::Ptr<qv::IRecordPath> &) override {
    ++descriptions_asked;
    return com::Variant(title);
  }
  int32_t descriptions_asked = 0;
  com::Variant ReturnSelectionFields(com::Ptr<qv::IRecordPath> &) override { unused(); }
  std::string TaskName(com::Ptr<qv::IRecordPath> &) override { unused(); }
  std::string FieldHelp(com::Ptr<qv::IRecordPath> &, std::string &) override { unused(); }
  std::string TableHelp(com::Ptr<qv::IRecordPath> &) override { unused(); }
  bool RenameTag(std::string &, std::string &, std::string &) override { unused(); }
  com::Variant FormatUpdateEArray(com::Ptr<qv::IRecordPath> &, const std::string &, int32_t &, com::Variant &) override {
    unused();
  }
  // The block writes, recorded; each row is written (values stored in upper case, a new row's
  // identifier "NEW<n>") until the next refusal's index.
  int32_t UpdateBlock(const com::Variant &id, const com::Ptr<qv::IRecordPath> &, com::Variant &status,
                      const com::Variant &row_ids, com::Variant &values, const com::Variant &changed,
                      const com::Variant &, const com::Variant &start, int32_t &last, std::string &field,
                      std::string &value, std::string &message, com::Ptr<qv::IBlockStatus> &progress) override {
    com::Variant ids = row_ids;
    return write("UpdateBlock", id, "", status, ids, values, changed, start, last, field, value, message, progress);
  }
  int32_t AddBlock(const com::Variant &id, const com::Ptr<qv::IRecordPath> &, com::Variant &status,
                   com::Variant &row_ids, com::Variant &values, const com::Variant &changed, const com::Variant &,
                   const com::Variant &start, int32_t &last, std::string &field, std::string &value,
                   std::string &message, com::Ptr<qv::IBlockStatus> &progress) override {
    return write("AddBlock", id, "", status, row_ids, values, changed, start, last, field, value, message, progress);
  }
  int32_t InsertBlock(const com::Variant &id, const com::Ptr<qv::IRecordPath> &, const std::string &after,
                      com::Variant &status, com::Variant &row_ids, bool, com::Variant &values,
                      const com::Variant &changed, const com::Variant &, const com::Variant &start, int32_t &last,
                      std::string &field, std::string &value, std::string &message,
                      com::Ptr<qv::IBlockStatus> &progress) override {
    return write("InsertBlock", id, after, status, row_ids, values, changed, start, last, field, value, message,
                 progress);
  }

  struct BlockCall {
    std::string member, identifier, after;
    int32_t start = 0, rows = 0;
    // Of the rows from the start on: the update's row identifiers (the buffer keys of the other
    // two), their values' upper bounds, their pasted cells' counts.
    std::vector<std::string> keys;
    std::vector<int32_t> value_counts, cell_counts;
  };
  struct Refusal {
    int32_t index = 0, number = 0;
    std::string field, value, message;
  };
  std::vector<BlockCall> block_calls;
  // The rows the next calls refuse, in order; a refusal with number 0 raises error 462 instead.
  std::vector<Refusal> refusals;
  // Called with the grid's progress call-back while a call runs.
  std::function<void(qv::IBlockStatus &)> during_write;
  // A last index to answer whatever was written (a malformed answer).
  std::optional<int32_t> answered_last;
  int32_t new_rows = 0;

 private:
  // The next refusal when it is for index i, taken from the list; one with number 0 raises 462.
  std::optional<Refusal> refusal_at(int32_t i) {
    if (refusals.empty() || refusals.front().index != i) return std::nullopt;
    Refusal refused = refusals.front();
    refusals.erase(refusals.begin());
    if (refused.number == 0) com::raise(com::err::server_unavailable);
    return refused;
  }
  int32_t write(const std::string &member, const com::Variant &id, const std::string &after, com::Variant &status,
                com::Variant &row_ids, com::Variant &values, const com::Variant &changed, const com::Variant &start,
                int32_t &last, std::string &field, std::string &value, std::string &message,
                com::Ptr<qv::IBlockStatus> &progress) {
    BlockCall call;
    call.member = member;
    call.identifier = com::CStr(id);
    call.after = after;
    call.start = start.is_missing() ? 1 : com::CLng(start);
    call.rows = row_ids.array().ubound();
    for (int32_t i = call.start; i <= call.rows; ++i) {
      call.keys.push_back(member == "UpdateBlock" ? com::CStr(row_ids.array().get({i})) : std::string());
      call.value_counts.push_back(values.array().get({i}).array().ubound());
      call.cell_counts.push_back(changed.array().get({i}).array().ubound(2));
    }
    block_calls.push_back(call);
    if (during_write && progress) during_write(*progress);
    for (int32_t i = call.start; i <= call.rows; ++i) {
      if (std::optional<Refusal> refused_row = refusal_at(i)) {
        const Refusal &refused = *refused_row;
        status.array().set({i}, com::Variant(int16_t{2}));
        field = refused.field;
        value = refused.value;
        message = refused.message;
        if (answered_last) last = *answered_last;
        return refused.number;
      }
      com::Array stored = values.array().get({i}).array();
      // A row sent with its pasted cells alone is stored as the table holds it, with those cells.
      if (stored.ubound() == 0 && member == "UpdateBlock") {
        const std::vector<std::string> names = value_names();
        stored = com::Array(com::VarType::Variant, {{0, static_cast<int32_t>(names.size())}});
        const int32_t position = std::stoi(com::CStr(row_ids.array().get({i})).substr(2));
        for (size_t f = 0; f < names.size(); ++f) {
          stored.set({static_cast<int32_t>(f + 1)}, com::Variant(value_of(names[f], position)));
        }
        const com::Variant pasted = changed.array().get({i});
        const com::Array &cells = pasted.array();
        for (int32_t k = 1; k <= cells.ubound(2); ++k) stored.set({com::CLng(cells.get({1, k})) + 1}, cells.get({2, k}));
      }
      for (int32_t k = 1; k <= stored.ubound(); ++k) stored.set({k}, com::Variant(com::UCase(com::CStr(stored.get({k})))));
      if (stored.ubound() >= 0) stored.set({0}, com::Variant());
      values.array().set({i}, com::Variant(std::move(stored)));
      status.array().set({i}, com::Variant(int16_t{1}));
      if (member != "UpdateBlock") row_ids.array().set({i}, com::Variant("NEW" + std::to_string(++new_rows)));
      last = i;
    }
    if (answered_last) last = *answered_last;
    return 0;
  }

 public:
  // Deletes the rows named, recorded as the other block calls are, until the next refusal's
  // index (with the refusal's message); the rows after a deleted one move up a position.
  int32_t DeleteBlock(const com::Variant &id, const com::Ptr<qv::IRecordPath> &, com::Variant &status,
                      const com::Variant &row_ids, const com::Variant &start, int32_t &last, std::string &message,
                      com::Ptr<qv::IBlockStatus> &progress) override {
    BlockCall call;
    call.member = "DeleteBlock";
    call.identifier = com::CStr(id);
    call.start = start.is_missing() ? 1 : com::CLng(start);
    call.rows = row_ids.array().ubound();
    for (int32_t i = call.start; i <= call.rows; ++i) call.keys.push_back(com::CStr(row_ids.array().get({i})));
    block_calls.push_back(call);
    status = com::Variant(com::Array(com::VarType::Variant, {{0, call.rows}}));
    if (during_write && progress) during_write(*progress);
    for (int32_t i = call.start; i <= call.rows; ++i) {
      if (std::optional<Refusal> refused = refusal_at(i)) {
        message = refused->message;
        return refused->number;
      }
      const int32_t row = std::stoi(com::CStr(row_ids.array().get({i})).substr(2));
      deleted.insert(std::upper_bound(deleted.begin(), deleted.end(), row), row);
      --rows;
      status.array().set({i}, com::Variant(int16_t{1}));
      last = i;
    }
    return 0;
  }
  // The generated rows deleted, ascending: the row at a position is the position-th of the others.
  std::vector<int32_t> deleted;
  int32_t row_at(int32_t position) const {
    int32_t row = position;
    for (int32_t gone : deleted) {
      if (gone <= row) ++row;
    }
    return row;
  }
};

}  // namespace qorvgrid::testing
