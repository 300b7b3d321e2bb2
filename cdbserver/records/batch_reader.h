// A batch of consecutive rows of a record path's table, read forward in the order of its
// selection from a starting row. The members that answer batches differ only in what one row of
// the batch is and how the batch holds its rows: that is the RowShape they pass.
#pragma once

#include <cstdint>

#include "com/array.h"
#include "com/variant.h"
#include "interfaces/record_path.h"

namespace cdbserver {

class cQorv6;

class RowShape {
 public:
  virtual ~RowShape() = default;
  // The batch without rows, for a table whose description has field_count fields.
  virtual com::Array EmptyBatch(int32_t field_count) = 0;
  // Makes the current row of table row k of batch (k is one past the last row so far).
  virtual void AddRow(cQorv6 &server, int32_t &table, com::Array &batch, int32_t k) = 0;
};

// Where a batch starts: the row that row_id names (a row reference), else the row at the 1-based
// position, else the row the path names (its first row when it names none); with exclude_first
// the row after it. Missing stands for an argument not passed.
struct BatchStart {
  const com::Variant &row_id;
  const com::Variant &position;
  bool exclude_first = false;
};

// Up to number_records rows from start (the start row alone for 0 or less), shaped by shape; a
// start that cannot be positioned gives the empty batch. row_ids_out, unless Missing, gets the
// rows' identifiers (0 To m); first_position_out, unless Missing, the position of the start row.
// The path's table is appended to the server's shared record path.
com::Variant ReadRowBatch(cQorv6 &server, com::Ptr<qv::IRecordPath> &path, int32_t number_records,
                          const BatchStart &start, com::Variant &row_ids_out, com::Variant &first_position_out,
                          RowShape &shape);

}  // namespace cdbserver
