// The four reserved ACs whose tables belong to the library itself: cross references, tags
// (the object table), tag types and domains. A session loads them when it opens and links
// them into its map without handing them over.
#pragma once

#include <cstdint>

#include "model/model.h"

struct QVCFG_ACMAP;

enum class ReservedAc { xref, object, type, domain };

// The fixed definition record of a reserved AC (empty until it is loaded).
QVCFG_ACDEF* reserved_acdef(ReservedAc which);

// True once the AC was read without error.
bool reserved_loaded(ReservedAc which);

// The mark that the reserved table (the first table of its AC) carries in its flags.
uint32_t reserved_mark(ReservedAc which);

// The columns that the tag database binds by name in that table, and their count. The type
// table's element-length column follows the compatibility rule (SEGELEMSIZ or SEGELEMLEN).
const char* const* reserved_columns(ReservedAc which, int32_t* count);

// Loads each reserved AC not loaded yet, in the order xref, object, type, domain, from the
// ac directory of install_dir; 0, or -1 after showing the AC's message (those loaded before
// stay loaded).
int32_t reserved_load(const char* install_dir);

// Links the loaded definitions into map without ownership (order xref, type, object,
// domain) / unlinks them in the same order; 0, or -1 when a link fails.
int32_t reserved_link(QVCFG_ACMAP* map);
void reserved_unlink(QVCFG_ACMAP* map);

// Frees each reserved definition and clears its record; 0.
int32_t reserved_free();
