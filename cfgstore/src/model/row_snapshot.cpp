/*
 * Copies a table's current values into one memory block and back. Saving, restoring and finding
 * walk the table in the same order and compute each offset afresh, so no offsets are stored. The
 * table's fields and widths must therefore stay unchanged from snapshot_new until the last use of
 * the block. The select functions work apart from this, with buffers held in the select fields
 * themselves.
 */
#include "model/row_snapshot.h"

#include <cstdlib>
#include <cstring>

#include "model/model_text.h"

namespace {

struct SnapshotSlot {
  size_t at;         // offset in the snapshot block
  const char* name;
  char* value;       // the record's buffer of width + 1 characters, or null
  size_t width;
  bool sequence;     // the 4-byte sequence value instead of a text
};

// Calls visit for each slot in snapshot order and answers the size of the block.
template <typename Visit>
size_t walk_slots(const QVCFG_CDB* cdb, Visit visit) {
  size_t at = 0;
  auto slot = [&](const char* name, char* value, int32_t width, bool sequence = false) {
    visit(SnapshotSlot{at, name, value, static_cast<size_t>(width), sequence});
    // Each slot takes width + 1 bytes even when its buffer is null. Columns of widths 10 and 5, a
    // sequence and a select field of width 8 start at 0, 11, 17 and 21, and the block size is 30.
    at += static_cast<size_t>(width) + 1;
  };
  for (const QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
    slot(fld->name, fld->value, fld->width);
  }
  // The width is given as 3 because the slot adds 1, which makes exactly the 4 bytes of an
  // int32_t.
  if (cdb->seq_field != nullptr) slot(cdb->seq_field->name, nullptr, sizeof(int32_t) - 1, true);
  for (const QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next) {
    slot(sel->name, sel->value, sel->width);
  }
  if (cdb->domain_field != nullptr) {
    slot(cdb->domain_field->name, cdb->domain_field->value, cdb->domain_field->width);
  }
  return at;
}

}  // namespace

bool snapshot_new(const QVCFG_CDB* cdb, RowSnapshot* snapshot) {
  snapshot->size = walk_slots(cdb, [](const SnapshotSlot&) {});
  // The extra byte keeps the request above zero for a table with no slots, so null means only that
  // memory ran out.
  snapshot->block = static_cast<char*>(std::calloc(snapshot->size + 1, 1));
  return snapshot->block != nullptr;
}

void snapshot_save(const QVCFG_CDB* cdb, RowSnapshot* snapshot) {
  walk_slots(cdb, [&](const SnapshotSlot& slot) {
    char* into = snapshot->block + slot.at;
    if (slot.sequence) {
      std::memcpy(into, &cdb->seq_field->value, sizeof(int32_t));
    } else if (slot.value != nullptr) {
      std::memcpy(into, slot.value, slot.width + 1);
    }
  });
}

void snapshot_restore(QVCFG_CDB* cdb, const RowSnapshot* snapshot) {
  walk_slots(cdb, [&](const SnapshotSlot& slot) {
    const char* from = snapshot->block + slot.at;
    if (slot.sequence) {
      std::memcpy(&cdb->seq_field->value, from, sizeof(int32_t));
    } else if (slot.value != nullptr) {
      std::memcpy(slot.value, from, slot.width + 1);
    }
  });
}

char* snapshot_find(const QVCFG_CDB* cdb, const RowSnapshot* snapshot, const char* name) {
  char* found = nullptr;
  walk_slots(cdb, [&](const SnapshotSlot& slot) {
    // For the sequence slot the result points to the raw 4 bytes, not to a text.
    if (text_equal_nocase(slot.name, name)) found = snapshot->block + slot.at;
  });
  return found;
}

void snapshot_free(RowSnapshot* snapshot) {
  std::free(snapshot->block);
  snapshot->block = nullptr;
  snapshot->size = 0;
}

// The domain text is not copied: *domain_value points to the live buffer and follows later changes
// to it.
void cdb_select_save(QVCFG_CDB* cdb, int32_t* seq_value, const char** domain_value) {
  for (QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next) {
    std::memcpy(sel->saved_value, sel->value, static_cast<size_t>(sel->width) + 1);
  }
  *seq_value = cdb->seq_field != nullptr ? cdb->seq_field->value : 0;
  *domain_value = cdb->domain_field != nullptr ? cdb->domain_field->value : nullptr;
}

void cdb_select_restore(QVCFG_CDB* cdb, int32_t seq_value, const char* domain_value) {
  for (QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next) {
    std::memcpy(sel->value, sel->saved_value, static_cast<size_t>(sel->width) + 1);
  }
  if (cdb->seq_field != nullptr) cdb->seq_field->value = seq_value;
  if (domain_value != nullptr && cdb->domain_field != nullptr) {
    // The caller may hand back the very buffer that cdb_select_save gave it.
    size_t length = strnlen(domain_value, static_cast<size_t>(cdb->domain_field->width));
    std::memmove(cdb->domain_field->value, domain_value, length);
    cdb->domain_field->value[length] = '\0';
  }
}
