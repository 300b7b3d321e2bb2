// Checking one column value of a table's row against its column definition before the row is
// inserted or updated. The validation codes are those of qvcfg_valmod.h.
#pragma once

#include <cstdint>

struct QVCFG_CDB;
struct QVCFG_FLD;

// Checks value, the column's value buffer (its width + 1 characters), in place: 0 when it is
// valid; 1 when it is valid after the column's default was put into the buffer; -1 when it is
// invalid, with *code set. A check writes to no table; besides a default it may only upper-case
// the buffer of an upper-case text column.
int32_t val_field(QVCFG_CDB* table, QVCFG_FLD* column, char* value, int32_t* code);

// The text of a validation code: the table's module's text when its module is loaded and
// gives one, else the catalogue text of the code's name; an unknown code gives the text of
// "VUNKNWN" formatted with the code, in one process-wide buffer.
const char* val_code_text(QVCFG_CDB* table, int32_t code);
