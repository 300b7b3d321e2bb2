// The tag edit behind a change of an object row through the API.
#pragma once

#include <cstdint>

#include "tags/tgedit_record.h"

struct QVCFG_CDB;
struct QVCFG_TAG;

// The tag-edit context of the session that owns the table: its installation and application
// directories and its map; 0, or -3 (QVCFG_E_MEMORY) when any of them is missing.
int32_t obj_tag_edit_context(const QVCFG_CDB* table, QVCFG_TGSESS& context);
// Changes the tag current into wanted with every table that references it: a transaction
// built for the current name (also for no change at all) and performed with the change mask of
// the two records; 0, or -24 (QVCFG_E_TAGEDIT) when either step fails.
int32_t obj_tag_edit(QVCFG_TGSESS& context, const QVCFG_TAG& current, const QVCFG_TAG& wanted);
