// The selections of the object and cross-reference tables: the row selection of the table with
// the first select field truncated, so that a selection covers the whole table in key order,
// and each row read into the family's record.
#pragma once

#include <cstdint>

struct QVCFG_CDB;
struct QVCFG_EXPR;

// A move of the row selection (qvCfgCDB_select_first and its siblings).
using TagSelectMove = int32_t (*)(QVCFG_CDB* table);
// Fills a family's record (a QVCFG_TAG or a QVCFG_XREF) from the current row.
using TagRecordFill = int32_t (*)(QVCFG_CDB* table, void* record);

// -2 unless the table carries the mark (CDB_RSVD_OBJECT or CDB_RSVD_XREF), else 0.
int32_t tag_table_check(const QVCFG_CDB* table, uint32_t mark);
// Begins the selection over the whole table; its result, -1 without a select field.
int32_t tag_select_begin(QVCFG_CDB* table, uint32_t mark);
// Ends the selection and clears the truncation mark; its result.
int32_t tag_select_end(QVCFG_CDB* table, uint32_t mark);
// The move, then the record (when given) filled from the row it reached; its result.
int32_t tag_select_move(QVCFG_CDB* table, uint32_t mark, TagSelectMove move, void* record, TagRecordFill fill);
// Positions on the first row of name: 0 on it, -9 with the record filled from the row that
// follows the name in key order, -8 when none follows, -19 without a selection, -2. With
// name_alone the second select field is truncated too, so that the key is the name alone.
int32_t tag_select_name(QVCFG_CDB* table, uint32_t mark, const char* name, void* record, TagRecordFill fill,
                        bool name_alone);

// qvCfgCDB_select_skip (-1 without a select field), and the filter, expression and count
// functions of qvCfgCDB_, on a table that carries the mark (else -2).
int32_t tag_select_skip(QVCFG_CDB* table, uint32_t mark, int32_t count);
int32_t tag_set_filter(QVCFG_CDB* table, uint32_t mark, const char* expression);
int32_t tag_reset_filter(QVCFG_CDB* table, uint32_t mark);
int32_t tag_create_expr(QVCFG_CDB* table, uint32_t mark, const char* text, QVCFG_EXPR** expr);
int32_t tag_count(QVCFG_CDB* table, uint32_t mark, int32_t* count);
