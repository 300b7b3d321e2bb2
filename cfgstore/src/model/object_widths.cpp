/*
 * Copies the column widths of the first table named "object" into a process-wide array and answers
 * them by kind. The first capture stays until it is forgotten, so later definitions change nothing
 * before that.
 */
#include "model/object_widths.h"

#include <array>

#include "model/model_text.h"

namespace {

struct ObjectColumn {
  uint32_t kind;
  const char* name;
};

constexpr std::array<ObjectColumn, 9> kColumns{{
    {OBJW_TAGTYPE, "TAGTYPE"},
    {OBJW_TAGDESCR, "TAGDESCR"},
    {OBJW_TAGDEFAULT, "TAGDEFAULT"},
    {OBJW_TASKNAME, "TASKNAME"},
    {OBJW_TAGDOMAIN, "TAGDOMAIN"},
    {OBJW_TAGDIMEN, "TAGDIMEN"},
    {OBJW_TAGMSGLEN, "TAGMSGLEN"},
    {OBJW_TAGPERWHEN, "TAGPERWHEN"},
    {OBJW_TAGCHGBITS, "TAGCHGBITS"},
}};

bool widths_known = false;
// Parallel to kColumns: widths[i] belongs to kColumns[i]. The numbers count only while
// widths_known is set, so forgetting just clears the flag.
std::array<int32_t, kColumns.size()> widths{};

}  // namespace

int32_t object_column_width(uint32_t kind) {
  if (!widths_known) return 1;
  for (size_t i = 0; i < kColumns.size(); ++i) {
    if (kColumns[i].kind == kind) return widths[i];
  }
  return 1;
}

void object_widths_capture(const QVCFG_ACDEF* def) {
  if (widths_known || def == nullptr) return;
  for (const QVCFG_CDB* cdb = def->first_cdb; cdb != nullptr; cdb = cdb->next) {
    if (!text_equal_nocase(cdb->name, "object")) continue;
    for (size_t i = 0; i < kColumns.size(); ++i) {
      // A column that the table lacks keeps width 1.
      widths[i] = 1;
      for (const QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
        if (text_equal_nocase(fld->name, kColumns[i].name)) {
          widths[i] = fld->width;
          break;
        }
      }
    }
    widths_known = true;
    return;
  }
}

void object_widths_forget() { widths_known = false; }

