// The checks of a tag record against the object table before it is added or becomes a tag's
// new state.
#pragma once

#include <cstdint>

struct QVCFG_CDB;
struct QVCFG_TAG;
struct QVCFG_VALERR;

// The row validation of the table with the record's attributes, then the name, the dimension
// list, the type and, for a member, its structure; 0, -17 with the error record filled, -16
// when the tables cannot be locked, -2, or the row validation's result. The selection's row
// is selected again at the end.
int32_t obj_validate(QVCFG_CDB* table, const QVCFG_TAG* tag, QVCFG_VALERR* valerr);
