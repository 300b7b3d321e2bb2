// The rows of a table as the configuration tree loads them: a display text and a row key for
// each row, in batches.
#pragma once

#include <cstdint>
#include <string>

#include "com/variant.h"
#include "interfaces/record_path.h"

namespace cdbserver {

class cQorv6;

// What the tree asks of one batch and what it is told back.
struct TreeBatchRequest {
  const std::string &display_field_numbers;  // 1-based numbers of the fields of the display text
  const std::string &needed_fields;          // names of the fields the row keys carry
  const std::string &starting_record_id;     // the last row the tree holds; blank for the first batch
  const std::string &text_delimiter;         // follows each display value
  int32_t batch_size;
};

// Up to batch_size rows of path's table after the starting row, (0 To 2, 0 To n): (1, i) the
// display text, (2, i) the row key ("$ROW=" row identifier, then the row's selection items).
// child_cdbs gets the related tables with the fields they select on; more_records whether rows
// follow, and then next_row_index the first of them. The AC's tables are closed and the AC
// forgotten afterwards. A row whose display text comes out empty is error 5.
com::Variant TreeRecordBatch(cQorv6 &server, com::Ptr<qv::IRecordPath> path, const TreeBatchRequest &request,
                             com::Variant &child_cdbs, bool &more_records, std::string &next_row_index);

// The row key of table's current row: "$ROW=" and its identifier, then "," and the selection
// items (the sequence value and the needed fields), each name and value escaped as a record
// path escapes them, so that a record path reading the key gives back every value.
std::string TreeRowKey(cQorv6 &server, int32_t table, const std::string &needed_fields);

}  // namespace cdbserver
