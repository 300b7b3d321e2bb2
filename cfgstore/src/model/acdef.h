// Making, walking and freeing AC definitions and their tables.
#pragma once

#include "model/model.h"

// A cleared definition holding a copy of file_name; null when memory runs out (reported).
QVCFG_ACDEF* acdef_new(const char* file_name);

// Frees every table of def with all its records and every text of def, and clears its
// fields; the record itself is kept (it may be one of the fixed reserved records).
void acdef_free(QVCFG_ACDEF* def);

// A new table appended to def's list (flags CDB_NEW, id -1); null when memory runs out.
QVCFG_CDB* cdb_new(QVCFG_ACDEF* def);

// A new column appended to cdb's list (engine column -1); null when memory runs out. The
// column is not counted: the line that makes it decides whether it counts.
QVCFG_FLD* fld_new(QVCFG_CDB* cdb);

// The column of exactly that name (case-sensitive), or null.
QVCFG_FLD* cdb_find_field(const QVCFG_CDB* cdb, const char* name);

// The select field of exactly that name (case-sensitive), or null.
QVCFG_SELFLD* cdb_find_selfld(const QVCFG_CDB* cdb, const char* name);

// True for a header table: a table (kind 0) whose first select field, if any, has no
// related header table.
bool cdb_is_header(const QVCFG_CDB* cdb);
