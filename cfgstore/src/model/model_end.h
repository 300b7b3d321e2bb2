// The steps at the end of a table and the key length of an index.
#pragma once

#include <cstdint>

#include "model/model.h"

// The larger of given and the sum of the widths that the parts of expression (column names
// joined by '+') name in cdb: the domain field, else the sequence field, else every select
// field and every data column of that exact name.
int32_t index_key_length(const QVCFG_CDB* cdb, const char* expression, int32_t given);
