// How the tables of one AC relate: a child table's first select field names its header
// table, and a child row belongs to the header's current row when its select values equal the
// header's related columns.
#pragma once

#include <cstdint>

struct QVCFG_CDB;

// The child tables of cdb in table order: their number, and the index-th (null past the end).
int32_t cdb_child_count(const QVCFG_CDB* cdb);
QVCFG_CDB* cdb_nth_child(const QVCFG_CDB* cdb, int32_t index);

// The table of that name (without regard to case) among the tables of cdb's AC, or null.
QVCFG_CDB* cdb_related_table(const QVCFG_CDB* cdb, const char* name);

// The longest chain of child tables that a walk follows: a definition whose relations come
// back to a table they passed would never end one, and no chain is longer than the AC has tables.
int32_t cdb_relation_depth(const QVCFG_CDB* cdb);

// Begins a selection of child over the rows of its header's current row from the first one
// on: the key-only select fields, which keep the values of the last row read, are emptied.
int32_t cdb_begin_child_rows(QVCFG_CDB* child);

// True when a table related to cdb, at any depth, is in a selection.
bool cdb_related_in_selection(const QVCFG_CDB* cdb);

// True when test holds for every table related to cdb, at any depth.
bool cdb_every_related(const QVCFG_CDB* cdb, bool (*test)(const QVCFG_CDB*));
