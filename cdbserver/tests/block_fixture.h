// Block calls of the grid's block interface on the server object in the test process, on a copy
// of the sample: the arguments as the grid passes them, a progress call-back that records every
// call, and a clock that advances as the test says.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "com/object.h"
#include "interfaces/block_write.h"
#include "tables_fixture.h"
#include "writes/tick_clock.h"

namespace cdbserver::testing {

// Keeps each call as "Begin(0,2,1,Record  1  of  2 ,)", "Status(...)" or "End", its numbers
// taken as Singles as the grid takes them.
class RecordingStatus final : public com::Object<RecordingStatus, qv::IBlockStatus> {
 public:
  void BlockStatus(com::Variant &min_val, com::Variant &max_val, com::Variant &current_val,
                   com::Variant &block_description1, com::Variant &block_description2) override;
  void BlockStatusBegin(com::Variant &min_val, com::Variant &max_val, com::Variant &current_val,
                        com::Variant &block_description1, com::Variant &block_description2) override;
  void BlockStatusEnd() override;
  std::vector<std::string> calls() const;

 private:
  void Keep(const char *kind, const com::Variant &min_val, const com::Variant &max_val,
            const com::Variant &current_val, const com::Variant &text1, const com::Variant &text2);
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

// The arguments of one block call; the error texts start as markers, to show what a call sets.
struct Block {
  com::Variant id{std::string("1000,1")};
  com::Variant status, row_ids, values;
  com::Variant changed = com::Variant::missing();
  com::Variant definitions = com::Variant::missing();
  com::Variant start = com::Variant::missing();
  int32_t last = 0;
  std::string field = "f", value = "v", message = "m";
  com::Ptr<RecordingStatus> progress;

  // Sets value p of row i.
  void set_value(int32_t i, int32_t p, const std::string &text);
  // The elements 1 .. of an array as texts, "" for Empty, joined by ";".
  static std::string texts(const com::Variant &array);
};

// A one-dimensional array (0 To n) with element 0 Empty and the elements from 1.
com::Variant Elements(const std::vector<com::Variant> &elements);
// The text of the record path of a table's row, as the event logs show it ("<text>").
std::string RowPathText(com::Ptr<qv::IRecordPath> table_path, const std::string &row_id);
// A changed-fields list (0 To 2, 0 To n): field numbers from 0 and the values to set.
com::Variant Changes(const std::vector<std::pair<int32_t, std::string>> &changes);

class BlockWrites : public Tables {
 protected:
  BlockWrites();

  com::Ptr<qv::IRecordPath> groups() { return path("ALARM", "SHARED", {{"ALMGRP"}}); }
  com::Ptr<qv::IRecordPath> logging() { return path("LOGGING", "SHARED", {{"LOGDEF"}}); }
  com::Ptr<qv::IRecordPath> alarms(const std::string &group_row) {
    return path("ALARM", "SHARED", {{"ALMGRP", {}, group_row}, {"ALMDEF"}});
  }

  // A block of the rows that the identifiers name, each with the values given (Empty for none);
  // statuses 0, as the grid gathers them.
  Block RowsBlock(const std::vector<std::string> &row_ids, const std::vector<com::Variant> &values);
  // A block of new rows of the values given.
  Block NewRowsBlock(const std::vector<com::Variant> &values);
  int32_t Update(com::Ptr<qv::IRecordPath> path, Block &b);
  int32_t Add(com::Ptr<qv::IRecordPath> path, Block &b);

  // The grid's row of a table (element 1 of a block read); Empty when the row is not there.
  com::Variant Row(com::Ptr<qv::IRecordPath> path, const std::string &row_id);
  // The row with some of its values (positions from 1) replaced.
  com::Variant Edited(com::Ptr<qv::IRecordPath> path, const std::string &row_id,
                      const std::vector<std::pair<int32_t, std::string>> &changes);
  // A stored field of a row, "" when the row is not there.
  std::string Stored(com::Ptr<qv::IRecordPath> path, const std::string &row_id, const std::string &field);
  // The identifiers of the path's rows in order.
  std::vector<std::string> RowIDs(com::Ptr<qv::IRecordPath> path);
  // Adds the alarm group of that name to SHARED through the library; its row identifier.
  std::string AddGroup(const std::string &name, const std::string &priority);

};

}  // namespace cdbserver::testing
