// The grid's block inserts and deletes: new rows between a row and the next in block order, and
// rows deleted with the rows of related tables that belong to them.
#include <cstdint>

#include "com/array.h"
#include "records/control_calls.h"
#include "records/session_access.h"
#include "sessions/cQorv6.h"
#include "writes/ICdbBlockWrite.h"
#include "writes/block_write.h"
#include "tables/numbered_errors.h"

namespace cdbserver {

using com::Variant;

namespace {


}  // namespace

int32_t CdbBlockWriteMembers::InsertBlock(const Variant &block_identifier, const com::Ptr<qv::IRecordPath> &table_path,
                                          const std::string &row_id_after, Variant &write_status_array,
                                          Variant &row_id_array, bool, Variant &record_values_arr,
                                          const Variant &changed_fields, const Variant &tag_definitions,
                                          const Variant &starting_index, int32_t &last_index_out,
                                          std::string &error_field, std::string &error_value,
                                          std::string &error_message, com::Ptr<qv::IBlockStatus> &status) {
  const com::Ptr<cQorv6> hold(&server_);
  BlockArguments args{block_identifier, table_path,      write_status_array, row_id_array,   record_values_arr,
                      changed_fields,   tag_definitions, starting_index,     last_index_out, error_field,
                      error_value,      error_message,   status};
  BlockWrite block(server_, args, PlainRowText);
  return block.Run([&] {
    if (!block.OpenTable()) return 523;
    int32_t &table = block.table();
    if (server_.SelectRow(table, row_id_after) != 0) return block.Refuse(542);
    int32_t sequence_field = 0;
    if (ControlStatus(server_, "CdbGetSeqfld", table, Variant::ref(sequence_field)) != 0) return block.Refuse(529);
    // Row i of the block goes at A + i * step between the row after which it goes (A) and the
    // next row (B), so that a resumed block gives each row the value it would have had.
    int32_t after = 0, next = 0;
    ControlStatus(server_, "SeqGetValue", sequence_field, Variant::ref(after));
    const bool after_last_row = ControlStatus(server_, "CdbSelectNext", table) != 0;
    int64_t step = 0;
    if (!after_last_row) {
      ControlStatus(server_, "SeqGetValue", sequence_field, Variant::ref(next));
      const int32_t ub = row_id_array.array().ubound();
      const int64_t room = int64_t{next} - after;
      if (room <= ub) return block.Refuse(543);
      step = room / (int64_t{ub} + 1);
    }
    block.PrepareRows(DescribeFields(server_, args.table_path),
                      {&write_status_array, &record_values_arr, &row_id_array});
    std::string previous_row = row_id_after;
    for (int32_t i = block.start(); i <= block.ub(); ++i) {
      const int32_t n = block.SetNewRow(i, false);
      // Sequence value 0 places a row after the last one; a value between A and B fits in 32
      // bits.
      const int32_t sequence = after_last_row ? 0 : static_cast<int32_t>(after + i * step);
      std::string row_id = block.InsertRow(i, n, sequence);
      server_.QueueRecordEvent(qv::CDB_ADDED_RECORD, Variant(previous_row));
      previous_row = std::move(row_id);
      block.progress().RowWritten(i);
    }
    return block.Finish();
  });
}

int32_t CdbBlockWriteMembers::DeleteBlock(const Variant &block_identifier, const com::Ptr<qv::IRecordPath> &table_path,
                                          Variant &delete_status_array, const Variant &row_id_array,
                                          const Variant &starting_index, int32_t &last_index_out,
                                          std::string &error_message, com::Ptr<qv::IBlockStatus> &status) {
  const com::Ptr<cQorv6> hold(&server_);
  Variant row_ids = row_id_array, no_values, no_list = Variant::missing();
  std::string no_field, no_value;
  BlockArguments args{block_identifier, table_path, delete_status_array, row_ids,        no_values,
                      no_list,          no_list,    starting_index,      last_index_out, no_field,
                      no_value,         error_message, status};
  // A run-time error reaches the caller, after the rows deleted before it were announced.
  BlockWrite block(server_, args, PlainRowText, RuntimeErrors::raised);
  return block.Run([&] {
    if (!block.OpenTable()) return 523;
    int32_t &table = block.table();
    // Rows of the tag table are tags: the library deletes them as tags.
    if (server_.IsObjectTable(table) == 1) {
      return server_.DeleteTagOfRow(args.block_identifier, args.table_path, delete_status_array, row_ids,
                                    starting_index, last_index_out, error_message, Variant(status));
    }
    delete_status_array = Variant(com::Array(com::VarType::Variant, {{0, row_ids.array().ubound()}}));
    block.StartRows({});
    for (int32_t i = block.start(); i <= block.ub(); ++i) {
      const std::string row_id = block.RowID(i);
      if (server_.SelectRow(table, row_id) != 0) block.Stop(542);
      // Under a filter the library answers the move to the next row it admits: after the last
      // one that is the end of the selection, and the row is gone all the same.
      const int32_t rc = ControlStatus(server_, "CdbSelectDelete", table);
      if (rc != 0 && rc != status_end_of_selection) block.Stop(541);
      delete_status_array.array().set({i}, Variant(int32_t{1}));
      server_.WorkPath->SetRowID(row_id, 0, "");
      ControlStatus(server_, "CdbSelectEnd", table);
      server_.QueueRecordEvent(qv::CDB_DELETED_RECORD, row_ids.array().get({i}));
      last_index_out = i;
      block.progress().RowWritten(i);
    }
    return block.Finish();
  });
}

}  // namespace cdbserver
