#include "records/batch_reader.h"

#include "com/basic.h"
#include "records/control_calls.h"
#include "records/session_access.h"
#include "sessions/cQorv6.h"
#include "tables/shared_ac_tables.h"

namespace cdbserver {

using com::Variant;

namespace {

// Positions the selection on the start row; the status of the last positioning step.
int32_t PositionStart(cQorv6 &server, int32_t &table, const BatchStart &start, int32_t opened) {
  int32_t status = opened;
  if (!start.row_id.is_missing()) {
    status = server.SelectRow(table, com::CStr(start.row_id));
  } else if (!start.position.is_missing()) {
    status = ControlStatus(server, "CdbSelectFirst", table);
    const int32_t skip = com::CLng(start.position) - 1;
    if (skip >= 1) status = ControlStatus(server, "CdbSelectSkip", table, skip);
    // The row the skip reached, or the last one when it ran past the end, is selected again.
    int32_t row_number = 0;
    ControlStatus(server, "CdbRowno", table, Variant::ref(row_number));
    status = ControlStatus(server, "CdbSelectRowno", table, row_number);
  }
  // A start that could not be positioned stays the end of the batch.
  if (start.exclude_first && status == 0) status = ControlStatus(server, "CdbSelectNext", table);
  return status;
}

}  // namespace

Variant ReadRowBatch(cQorv6 &server, com::Ptr<qv::IRecordPath> &path, int32_t number_records, const BatchStart &start,
                     Variant &row_ids_out, Variant &first_position_out, RowShape &shape) {
  // The description and the opening of the path share one opening of the AC's tables.
  cQorv6::SharedACTables shared(server);
  const com::Ptr<qv::IFields> fields = DescribeFieldsForOpening(server, path);
  com::Array batch = shape.EmptyBatch(fields->get_Count());
  const bool with_row_ids = !row_ids_out.is_missing();
  com::Array row_ids(com::VarType::Variant, {{0, 0}});

  int32_t table = 0;
  int32_t status = server.OpenRecordPath(path, table);
  server.AppendTableToPath(server.WorkPath, table);
  status = PositionStart(server, table, start, status);
  const std::string start_row = server.CurrentRowID(table);
  if (!first_position_out.is_missing()) {
    first_position_out.assign(Variant(server.CountRowsBySkipping(table)));
    // Counting ended the selection; the block read goes on from the start row all the same.
    server.SelectRow(table, start_row);
  }
  for (int32_t count = 0; status == 0;) {
    const int32_t k = batch.ubound(batch.dimensions()) + 1;
    shape.AddRow(server, table, batch, k);
    if (with_row_ids) {
      row_ids.redim_preserve({{0, k}});
      row_ids.set({k}, Variant(server.CurrentRowID(table)));
    }
    status = ControlStatus(server, "CdbSelectNext", table);
    if (++count >= number_records) break;
  }
  ControlStatus(server, "CdbSelectEnd", table);
  if (with_row_ids) row_ids_out.assign(Variant(std::move(row_ids)));
  return Variant(std::move(batch));
}

}  // namespace cdbserver
