// A database server in the test's process for the grid's logic: a table of generated rows
// (row p holds "<field> <p>" in each value field, identifier "ID<p>") whose calls are recorded, with
// failures to order. Rows come as the real server answers them: from the start position on,
// fewer near the end, never filled back. Members the grid does not call raise 445.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "com/array.h"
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
    // As the server answers rows: a field of tag information, which bears its tag field's
    // name, has no value of its own.
    std::vector<std::string> names;
    for (int32_t f = 1; fields && f <= fields->get_Count(); ++f) {
      std::string name = fields->get_Item(com::Variant(f))->get_Name();
      if (names.empty() || names.back() != name) names.push_back(name);
    }
    for (int32_t k = 1; k <= count; ++k) {
      com::Array row(com::VarType::Variant, {{0, static_cast<int32_t>(names.size())}});
      for (size_t f = 0; f < names.size(); ++f) {
        row.set({static_cast<int32_t>(f + 1)}, com::Variant(value_of(names[f], from + k - 1)));
      }
      values.set({k}, com::Variant(std::move(row)));
      ids.set({k}, com::Variant("ID" + std::to_string(from + k - 1)));
    }
    row_ids = com::Variant(std::move(ids));
    first = com::Variant(count > 0 ? from : 0);
    return com::Variant(std::move(values));
  }
  com::Ptr<com::IDispatch> RegisterForEvents(int32_t &) override { return events->dispatch(); }
  std::string get_Qorv() override { return qorv; }
  void put_Qorv(const std::string &directory) override { qorv = directory; }

  // Not called by the grid's loading, paging and editing.
  [[noreturn]] static void unused() { com::raise(com::err::no_action); }
  com::Ptr<qv::IFields> ReturnFields(com::Ptr<qv::IRecordPath> &) override { unused(); }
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
  com::Variant ReturnRecordsAsArrays(com::Ptr<qv::IRecordPath> &, int32_t &, com::Variant &, com::Variant &,
                                     com::Variant &, bool &, bool &, com::Variant &) override {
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
  com::Variant TableDescription(com::Ptr<qv::IRecordPath> &) override { unused(); }
  com::Variant ReturnSelectionFields(com::Ptr<qv::IRecordPath> &) override { unused(); }
  std::string TaskName(com::Ptr<qv::IRecordPath> &) override { unused(); }
  std::string FieldHelp(com::Ptr<qv::IRecordPath> &, std::string &) override { unused(); }
  std::string TableHelp(com::Ptr<qv::IRecordPath> &) override { unused(); }
  bool RenameTag(std::string &, std::string &, std::string &) override { unused(); }
  com::Variant FormatUpdateEArray(com::Ptr<qv::IRecordPath> &, const std::string &, int32_t &, com::Variant &) override {
    unused();
  }
  int32_t UpdateBlock(const com::Variant &, const com::Ptr<qv::IRecordPath> &, com::Variant &, const com::Variant &,
                      com::Variant &, const com::Variant &, const com::Variant &, const com::Variant &, int32_t &,
                      std::string &, std::string &, std::string &, com::Ptr<qv::IBlockStatus> &) override {
    unused();
  }
  int32_t AddBlock(const com::Variant &, const com::Ptr<qv::IRecordPath> &, com::Variant &, com::Variant &,
                   com::Variant &, const com::Variant &, const com::Variant &, const com::Variant &, int32_t &,
                   std::string &, std::string &, std::string &, com::Ptr<qv::IBlockStatus> &) override {
    unused();
  }
  int32_t InsertBlock(const com::Variant &, const com::Ptr<qv::IRecordPath> &, const std::string &, com::Variant &,
                      com::Variant &, bool, com::Variant &, const com::Variant &, const com::Variant &,
                      const com::Variant &, int32_t &, std::string &, std::string &, std::string &,
                      com::Ptr<qv::IBlockStatus> &) override {
    unused();
  }
  int32_t DeleteBlock(const com::Variant &, const com::Ptr<qv::IRecordPath> &, com::Variant &, const com::Variant &,
                      const com::Variant &, int32_t &, std::string &, com::Ptr<qv::IBlockStatus> &) override {
    unused();
  }
};

}  // namespace qorvgrid::testing
