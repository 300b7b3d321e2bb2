// The grid's block updates and appends: changed rows written in place, new rows after the last
// row of the table.
#include "com/array.h"
#include "records/control_calls.h"
#include "records/session_access.h"
#include "sessions/cQorv6.h"
#include "writes/ICdbBlockWrite.h"
#include "writes/block_write.h"

namespace cdbserver {

using com::Variant;

// Each row is selected, changed in the buffer and written before the next one is touched, so a
// stop at row i leaves the earlier rows written and their answers in the caller's arrays.
int32_t CdbBlockWriteMembers::UpdateBlock(const Variant &block_identifier, const com::Ptr<qv::IRecordPath> &table_path,
                                          Variant &write_status_array, const Variant &row_id_array,
                                          Variant &record_values_arr, const Variant &changed_fields,
                                          const Variant &tag_definitions, const Variant &starting_index,
                                          int32_t &last_index_out, std::string &error_field, std::string &error_value,
                                          std::string &error_message, com::Ptr<qv::IBlockStatus> &status) {
  // Declared before block, so this reference is released after block, which uses the server until
  // its end.
  const com::Ptr<cQorv6> hold(&server_);
  // The argument is const while BlockArguments takes a changeable reference; an update gives no
  // row a new identifier, so nothing has to go back to the caller.
  Variant row_ids = row_id_array;
  BlockArguments args{block_identifier, table_path,      write_status_array, row_ids,     record_values_arr,
                      changed_fields,   tag_definitions, starting_index,     last_index_out, error_field,
                      error_value,      error_message,   status};
  BlockWrite block(server_, args, LocalizedRowText);
  return block.Run([&] {
    // OpenTable has already ended the selection and filled the error texts, so this path goes
    // straight out without Finish.
    if (!block.OpenTable()) return 523;
    const com::Ptr<qv::IFields> fields = DescribeFields(server_, args.table_path);
    // Rows of the tag table are tags: the library changes them as tags.
    if (server_.IsObjectTable(block.table()) == 1) {
      return server_.UpdateTagFromRow(args.block_identifier, args.table_path, write_status_array, row_ids,
                                      record_values_arr, changed_fields, starting_index, last_index_out, error_field,
                                      error_value, error_message);
    }
    block.PrepareRows(fields, {&write_status_array, &record_values_arr});
    int32_t &table = block.table();
    // With a start index above the upper bound no row is written, and Finish still answers 0.
    for (int32_t i = block.start(); i <= block.ub(); ++i) {
      const std::string row_id = block.RowID(i);
      // The row must be in the buffer first: a row without values keeps its fields by reading them
      // back from there.
      if (server_.SelectRow(table, row_id) != 0) block.Stop(536);
      // For fields A, tag information T, B and C and a row with two values, n is 3: A takes value
      // 1, T none, B value 2, and C is left alone.
      const int32_t n = block.FieldCount(i, false);
      // First index 1 holds the field's name, 2 its value before and 3 its value after; the second
      // index counts from 1 without the tag-information fields, so with those present the last
      // columns stay empty.
      com::Array changes(com::VarType::Variant, {{0, 3}, {0, n}});
      bool no_tag_attributes = false;
      com::Ptr<qv::IFields> no_fields;
      // Read before SetValues changes the buffer, or the event would show the new values as the
      // old ones.
      const Variant present = server_.RetrieveFields(table, Variant::missing(), no_tag_attributes, no_fields);
      block.SetValues(i, n, Unvalued::own_value, &changes, present);
      // Comes after SetValues, so a listed field's own entry wins over the row's value, and before
      // the tag check, which reads the final values from the buffer.
      block.SetChangedFields(i);
      block.MakeOrCheckTags(i, n);
      // Also replaces the values after in changes, so that the event shows what SetChangedFields
      // put there.
      Variant stored = block.StoredValues(n, &changes, false);
      block.Write(i, "CdbSelectUpdate");
      ControlStatus(server_, "CdbSelectEnd", table);
      // Reached only when Write did not stop the block, so status 1 and the last index stand for a
      // row that was really written.
      block.Written(i, std::move(stored));
      // The path must name this row before its event is queued.
      server_.WorkPath->SetRowID(row_id, 0, "");
      server_.QueueRecordEvent(qv::CDB_UPDATED_RECORD, Variant(std::move(changes)));
      block.progress().RowWritten(i);
    }
    return block.Finish();
  });
}

int32_t CdbBlockWriteMembers::AddBlock(const Variant &block_identifier, const com::Ptr<qv::IRecordPath> &table_path,
                                       Variant &write_status_array, Variant &row_id_array, Variant &record_values_arr,
                                       const Variant &changed_fields, const Variant &tag_definitions,
                                       const Variant &starting_index, int32_t &last_index_out,
                                       std::string &error_field, std::string &error_value, std::string &error_message,
                                       com::Ptr<qv::IBlockStatus> &status) {
  const com::Ptr<cQorv6> hold(&server_);
  // The caller's own identifier array is passed on: its upper bound tells how many rows to add,
  // and InsertRow stores each new identifier in it.
  BlockArguments args{block_identifier, table_path,      write_status_array, row_id_array,   record_values_arr,
                      changed_fields,   tag_definitions, starting_index,     last_index_out, error_field,
                      error_value,      error_message,   status};
  BlockWrite block(server_, args, PlainRowText);
  return block.Run([&] {
    if (!block.OpenTable()) return 523;
    block.PrepareRows(DescribeFields(server_, args.table_path), {&write_status_array, &record_values_arr});
    for (int32_t i = block.start(); i <= block.ub(); ++i) {
      // Every field is set: a row without values becomes a blank row.
      const int32_t n = block.SetNewRow(i, true);
      // Sequence value 0: the library places the row after the last one.
      block.InsertRow(i, n, 0);
      // InsertRow has already put the new row's identifier on the shared path; the event carries
      // an empty text in place of a list of changes.
      server_.QueueRecordEvent(qv::CDB_ADDED_RECORD, Variant(std::string()));
      block.progress().RowWritten(i);
    }
    return block.Finish();
  });
}

}  // namespace cdbserver
