// Keeping and restoring the current values of a table: the row snapshot that the row API
// takes around a re-read, and the saved select values of a selection.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/model.h"

struct RowSnapshot {
  char* block;  // cleared at allocation
  size_t size;
};

// A cleared snapshot sized for cdb's columns, sequence, select fields and domain; false when
// memory runs out.
bool snapshot_new(const QVCFG_CDB* cdb, RowSnapshot* snapshot);

// Copies the current values of cdb into the snapshot / back from it.
void snapshot_save(const QVCFG_CDB* cdb, RowSnapshot* snapshot);
void snapshot_restore(QVCFG_CDB* cdb, const RowSnapshot* snapshot);

// The slot of name (any case) in the order columns, sequence, select fields, domain; the last
// match wins; null when none.
char* snapshot_find(const QVCFG_CDB* cdb, const RowSnapshot* snapshot, const char* name);

// Frees the block.
void snapshot_free(RowSnapshot* snapshot);

// Copies each select value into its saved value and answers the sequence value and the
// domain value (null without a domain field).
void cdb_select_save(QVCFG_CDB* cdb, int32_t* seq_value, const char** domain_value);

// Copies the saved select values back, sets the sequence value and copies domain_value
// (when not null) into the domain field.
void cdb_select_restore(QVCFG_CDB* cdb, int32_t seq_value, const char* domain_value);
