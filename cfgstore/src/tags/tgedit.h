// Tag edit transactions: one tag's change carried into every configuration row that names
// the tag. Built from the tag's cross references, checked, run as a check phase and an update
// phase over the referencing tables (the library edits the tables it can edit itself, and every
// task that names a tag-edit program has it run once per phase), then the cross references
// are renamed and the object rows written.
#pragma once

#include <cstdint>

struct QVCFG_TAG;
struct QVCFG_TGEDIT;
struct QVCFG_TGSESS;

// Builds the transaction of the tag old_name into *edit (null on failure); 0, or -1 after its
// box. The caller holds the lock registry's read transaction.
int32_t tgedit_begin(QVCFG_TGSESS* session, const char* old_name, QVCFG_TGEDIT** edit);
// Performs the change into new_tag of the attributes of the change mask; 0, or -1 after its
// boxes. An empty mask does nothing.
int32_t tgedit_run(QVCFG_TGEDIT* edit, const QVCFG_TAG* new_tag, uint32_t mask);
// Frees the transaction and sets *edit to null.
void tgedit_free(QVCFG_TGEDIT** edit);
// Writes the change into the object table: a renamed or moved structure's members first, then
// the tag's own row; 0, or -1 after the database-error box of the object table.
int32_t tgedit_update_tags(QVCFG_TGEDIT* edit);
