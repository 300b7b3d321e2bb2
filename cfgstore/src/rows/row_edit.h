// Steps that the row edits share: the cross references of the current row and deleting one
// row with its references.
#pragma once

#include <cstdint>

struct QVCFG_CDB;

// Keeps the select values as the row's saved ones, which its cross references name.
void row_save_selects(QVCFG_CDB* cdb);

// The record number of the current row in plain decimal, as the cross references keep it
// (buffer of 12 characters); false when there is no current row.
bool row_recno_text(QVCFG_CDB* cdb, char* buffer);

// Adds (add true) the cross references of the buffers for the current row, or removes those
// of the row's values (add false); 0 or -1.
int32_t row_sync_xrefs(QVCFG_CDB* cdb, bool add);

// Deletes the current row: its select values saved, its cross references removed, the row
// marked deleted and the position moved on to the next row of the selection. 0 or -15.
int32_t row_delete_one(QVCFG_CDB* cdb);

// Rewrites the current row from the buffers with its cross references (the table lock and
// the registry's write mode held by the caller). 0, -3, -8, -15.
int32_t row_rewrite(QVCFG_CDB* cdb);
