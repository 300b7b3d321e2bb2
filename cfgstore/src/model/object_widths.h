// Widths of the object table's columns, kept for the process so that the tag-information
// columns of other tables can be sized before the object table is open.
#pragma once

#include <cstdint>

#include "model/model.h"

// Kinds of object_column_width, in the column-kind bits of a column's flags.
enum : uint32_t {
  OBJW_TAGTYPE = 0x200,
  OBJW_TAGDESCR = 0x300,
  OBJW_TAGDEFAULT = 0x400,
  OBJW_TASKNAME = 0x500,
  OBJW_TAGDOMAIN = 0x600,
  OBJW_TAGDIMEN = 0x700,
  OBJW_TAGMSGLEN = 0x800,
  OBJW_TAGPERWHEN = 0x900,
  OBJW_TAGCHGBITS = 0xB00,
};

// The kept width of the object column of that kind; 1 for any other kind or while the
// widths are not known.
int32_t object_column_width(uint32_t kind);

// When the widths are not yet known and def holds a table named "object" (any case), keeps
// the widths of its columns; called after a file was read without error.
void object_widths_capture(const QVCFG_ACDEF* def);

// Forgets the kept widths (each becomes 1 again).
void object_widths_forget();
