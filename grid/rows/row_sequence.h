// The grid row that an entry of the added or inserted rows stands on: its sequence as a number.
#pragma once

#include <cstdint>

#include "RowData.h"
#include "com/basic.h"
#include "com/error.h"

namespace qorvgrid {

inline int32_t sequence_line(const RowData &row) { return com::CLng(com::Variant(row.RowSequence)); }

// The lines of two entries, false when either is missing or its sequence is no number.
inline bool sequence_lines(const RowData *first, const RowData *last, int32_t &from, int32_t &to) {
  if (first == nullptr || last == nullptr) return false;
  try {
    from = sequence_line(*first);
    to = sequence_line(*last);
  } catch (const com::Error &) {
    return false;
  }
  return true;
}

}  // namespace qorvgrid
