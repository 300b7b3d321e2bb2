// Cross references of the tag columns of a configuration row.
#pragma once

#include <cstdint>

struct QVCFG_CDB;

// Adds (add 1, for the row's record number recno) or removes (add 0, for the current row) the
// cross references of the tag columns of the table's current row, from the columns' value
// buffers and the saved first select value. 0, or -1 when an addition failed (after the
// database-error box of the cross-reference table), and then none of the row's references
// stays added. A reference that cannot be removed shows
// the "nofindtag" box and the next column is taken.
int32_t xref_sync_row(QVCFG_CDB* table, int32_t add, const char* recno);
