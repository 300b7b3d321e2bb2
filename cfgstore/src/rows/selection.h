// What the selection, edit and count calls of the row API share: the state checks, the
// filter, and turning the table layer's answers into API statuses.
#pragma once

#include <cstdint>

struct QVCFG_CDB;

// -2 for a null table, -7 when its files are not open, else 0.
int32_t sel_need_open(const QVCFG_CDB* cdb);
// The state checks of a call that needs a selection (-19), or also a first row (-20).
int32_t sel_need_selection(const QVCFG_CDB* cdb);
int32_t sel_need_position(const QVCFG_CDB* cdb);

// True when the table has no filter or the filter is true on the current record.
bool sel_filter_passes(const QVCFG_CDB* cdb);

// A move of the table layer as a status: 0 stays 0, not found -8, anything else -15.
int32_t sel_move_status(int32_t layer_result);

// Reads the key values and the columns of the current row: 0, -8 off any row, -15.
int32_t sel_read_current(QVCFG_CDB* cdb);
