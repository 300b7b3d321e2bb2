// The checks of a tag change before a tag edit touches any table.
#pragma once

#include <cstdint>

struct QVCFG_TGEDIT;

// Checks the new tag of the transaction against its change mask, in the order type, domain,
// dimensions, message length, name; 0, or -1 after a box with the caption "Canceled".
int32_t tgedit_check_change(QVCFG_TGEDIT* edit);
