/*
 * Finds a table's current values by column name, tells column kinds apart and fills
 * tag-information columns. Setting and getting share one name search, so both reach the same
 * buffer when a name occurs more than once. Filling takes the tag name from the linked column,
 * which must hold its value first, and calls a process-wide lookup that must have been installed
 * before.
 */
#include "model/model_values.h"

#include <cctype>
#include <cstring>
#include <string>

#include "language.h"
#include "model/model_text.h"
#include "str_helpers.h"
#include "tag_reference.h"

namespace {

TagInfoLookup tag_info_lookup = nullptr;

// The value buffer and width of name in cdb, or a null buffer.
struct Slot {
  char* value = nullptr;
  int32_t width = 0;
  bool upper = false;
};

// Names match exactly, and the first match ends the search even if its buffer is null, which the
// callers then treat like an unknown name.
Slot find_slot(const QVCFG_CDB* cdb, const char* name) {
  for (QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
    if (text_equal(fld->name, name)) {
      return Slot{fld->value, fld->width, (fld->flags & FLD_UPPER) != 0};
    }
  }
  for (QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next) {
    if (text_equal(sel->name, name)) return Slot{sel->value, sel->width, false};
  }
  if (cdb->domain_field != nullptr && text_equal(cdb->domain_field->name, name)) {
    return Slot{cdb->domain_field->value, cdb->domain_field->width, false};
  }
  return Slot{};
}

}  // namespace

int fld_is_tag_value(const QVCFG_FLD* fld) {
  return fld->type == ct_tagnum || fld->type == ct_tagchar || fld->type == ct_tagkey ? 1 : 0;
}

bool fld_is_tag_column(const QVCFG_FLD* fld) {
  return fld->type == ct_tag || fld->type == ct_rtag || fld->type == ct_dtag ||
         fld->type == ct_ptag;
}

bool fld_holds_tag_name(const QVCFG_FLD* fld, const char* text) {
  if (fld_is_tag_column(fld)) return true;
  if (fld_is_tag_value(fld) == 0) return false;
  const char* value = text != nullptr ? text : fld->value;
  return value != nullptr && value_kind(value) == 1;
}

int fld_trim_tag(QVCFG_FLD* fld) {
  if (fld->value == nullptr || !fld_holds_tag_name(fld, nullptr)) return 0;
  str_trim_right(fld->value);
  return 1;
}

int cdb_set_value_by_name(QVCFG_CDB* cdb, const char* name, const char* text) {
  Slot slot = find_slot(cdb, name);
  if (slot.value == nullptr || text == nullptr) return -1;
  // Longer text is cut to the width and the terminator follows it, so the buffer needs width + 1
  // characters. memmove allows text to overlap that buffer.
  size_t length = strnlen(text, static_cast<size_t>(slot.width));
  std::memmove(slot.value, text, length);
  slot.value[length] = '\0';
  if (slot.upper) str_upper(slot.value);
  return 0;
}

int cdb_get_value_by_name(const QVCFG_CDB* cdb, const char* name, char* out, size_t size) {
  Slot slot = find_slot(cdb, name);
  if (slot.value == nullptr || out == nullptr || size == 0) return -1;
  size_t length = strnlen(slot.value, size - 1);
  std::memcpy(out, slot.value, length);
  out[length] = '\0';
  str_trim_right(out);
  return 0;
}

QVCFG_FLD* cdb_nth_data_column(const QVCFG_CDB* cdb, int32_t n) {
  int32_t count = 0;
  for (QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
    if (fld != cdb->rowid_field) ++count;
  }
  if (count == 0) return nullptr;
  int32_t wanted = n % count;
  // The remainder of a negative n is negative or zero: with 3 columns, n = -1 gives -1 and then 2,
  // the last column.
  if (wanted < 0) wanted += count;
  for (QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
    if (fld == cdb->rowid_field) continue;
    if (wanted-- == 0) return fld;
  }
  return nullptr;
}

std::string acdef_xref_task(const QVCFG_ACDEF* def) {
  std::string task = def->task != nullptr ? def->task : "";
  // Only the last dot counts: "a.b.c" becomes "A.B".
  size_t dot = task.rfind('.');
  if (dot != std::string::npos) task.erase(dot);
  str_upper_dbcs(task.data());
  return task;
}

std::string cdb_xref_name(const QVCFG_CDB* cdb) {
  std::string name = cdb->name != nullptr ? cdb->name : "";
  str_upper_dbcs(name.data());
  return name;
}

void taginfo_set_lookup(TagInfoLookup lookup) { tag_info_lookup = lookup; }

int fld_fill_tag_info(QVCFG_FLD* fld) {
  if (fld->value == nullptr) return -1;
  fld->value[0] = '\0';
  if (tag_info_lookup == nullptr || fld->linked == nullptr || fld->linked->value == nullptr) {
    return -1;
  }
  // Trailing blanks are stripped from a copy, so the linked column keeps its padding.
  std::string tag = fld->linked->value;
  while (!tag.empty() && tag.back() == ' ') tag.pop_back();
  size_t size = static_cast<size_t>(fld->width) + 1;
  if (tag_info_lookup(tag.c_str(), fld_kind(fld), fld->value, size) != 0) {
    // Clears whatever a failed lookup left in the buffer, so that the column then reads as empty.
    fld->value[0] = '\0';
    return -1;
  }
  return 0;
}
