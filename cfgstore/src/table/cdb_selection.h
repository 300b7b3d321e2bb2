// The selection state that a table carries in its flags while rows are walked.
#pragma once

#include <cstdint>

inline constexpr uint32_t CDB_SELECTING = 0x100;   // a selection has begun (the table is locked)
inline constexpr uint32_t CDB_POSITIONED = 0x200;  // the selection took its first row
