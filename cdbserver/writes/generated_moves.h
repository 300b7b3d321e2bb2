// The move of a generated record under another parent row. The table library refuses a changed
// select value in place, and its deletion of a row takes the rows of its related tables along:
// so the record and its related rows at every depth are read first, then the record is deleted
// and inserted again under the new parent, and each related row under its own re-inserted
// parent row, every row with its own identifier.
#pragma once

#include <cstdint>
#include <string>

#include "com/variant.h"

namespace cdbserver {

class cQorv6;

// Moves the record row_id, on which table's selection stands with the values the record is to
// have in its row buffer, under the parent row whose key values parent_keys holds ((1, k) the
// parent's field, (2, k) its value): the record takes them as its select values and the
// sequence after the last row of its new parent; its related rows keep their sequence. A table
// without row identifiers raises 538, and a stored row that its table no longer takes 525 with
// its detail, before anything changes. A row the library refuses on the way puts the record and
// its related rows back as they were and raises 525 with that row's detail.
// Afterwards table's selection is ended and its row buffer holds the moved record.
void MoveGeneratedRecord(cQorv6 &server, const char *member, int32_t table, const std::string &row_id,
                         const com::Variant &parent_keys);

}  // namespace cdbserver
