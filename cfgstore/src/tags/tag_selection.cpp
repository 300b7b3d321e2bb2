// The selections of the object and cross-reference tables.
#include "tags/tag_selection.h"

#include <cstdio>
#include <string>

#include "dbase/dbase.h"
#include "model/model.h"
#include "qvcfg.h"
#include "table/cdb_selection.h"
#include "table/table_layer.h"

// Puts the table layer's row selection behind a check of the table's mark, so that a table of
// another kind is refused before anything in it changes. The selection's state lives in the table
// itself: tag_select_begin sets the truncation of the first select field, moves and name searches
// work under it, and tag_select_end clears it. A name search lifts that truncation for one lookup
// and then puts it back, so later moves again cover the whole table.
int32_t tag_table_check(const QVCFG_CDB* table, uint32_t mark) {
    return table != nullptr && (table->flags & mark) != 0 ? QVCFG_E_GOOD : QVCFG_E_INVARG;
}

int32_t tag_select_begin(QVCFG_CDB* table, uint32_t mark) {
    if (tag_table_check(table, mark) != 0) return QVCFG_E_INVARG;
    QVCFG_SELFLD* first = table->first_select;
    if (first == nullptr) return QVCFG_E_INTERNAL;
    // Must be set before the selection begins, as it widens the selection to all keys; a failed
    // begin takes it back.
    first->truncation = 1;
    const int32_t rc = qvCfgCDB_select_begin(table);
    if (rc != QVCFG_E_GOOD) first->truncation = 0;
    return rc;
}

int32_t tag_select_end(QVCFG_CDB* table, uint32_t mark) {
    if (tag_table_check(table, mark) != 0) return QVCFG_E_INVARG;
    const int32_t rc = qvCfgCDB_select_end(table);
    // Cleared whatever the end returned, so a failure there does not leave the field truncated.
    if (table->first_select != nullptr) table->first_select->truncation = 0;
    return rc;
}

int32_t tag_select_move(QVCFG_CDB* table, uint32_t mark, TagSelectMove move, void* record, TagRecordFill fill) {
    if (tag_table_check(table, mark) != 0) return QVCFG_E_INVARG;
    const int32_t rc = move(table);
    // The record is filled only after a successful move; without a record, fill is not called and
    // may be null.
    if (rc == QVCFG_E_GOOD && record != nullptr) fill(table, record);
    return rc;
}

int32_t tag_select_name(QVCFG_CDB* table, uint32_t mark, const char* name, void* record, TagRecordFill fill,
                        bool name_alone) {
    if (tag_table_check(table, mark) != 0 || name == nullptr || record == nullptr) return QVCFG_E_INVARG;
    if ((table->flags & CDB_SELECTING) == 0) return QVCFG_E_NOSELBGN;
    QVCFG_SELFLD* first = table->first_select;
    if (first == nullptr) return QVCFG_E_INTERNAL;
    QVCFG_SELFLD* second = name_alone ? first->next : nullptr;
    first->truncation = 0;
    // Cuts the name to the field's width, so value needs room for width + 1 bytes. With a width of
    // 32, a name of 40 characters is searched by its first 32.
    std::snprintf(first->value, static_cast<size_t>(first->width) + 1, "%s", name);
    // Copied now because the search leaves the key of the row it found in value, and the
    // comparison below needs the name as it was asked for, after the cut.
    const std::string wanted = first->value;
    if (second != nullptr) second->truncation = 1;
    int32_t rc = qvCfgCDB_select_first(table);
    // Both marks are put back before the result is looked at, so each return below leaves the
    // selection covering the whole table.
    if (second != nullptr) second->truncation = 0;
    first->truncation = 1;
    if (rc == QVCFG_E_GOOD) {
        // The search takes a name as the beginning of a key: a longer name that begins with it
        // is the row that follows.
        fill(table, record);
        // Asked for PUMP and landing on PUMP1, the texts differ: the caller gets QVCFG_E_NOTFOUND
        // with the record already holding PUMP1.
        return wanted == first->value ? QVCFG_E_GOOD : QVCFG_E_NOTFOUND;
    }
    if (rc != QVCFG_E_ENDOFSEL) return rc;
    // No row of the name: the search stopped on the row that follows it in key order, which the
    // caller gets instead, and the selection walks on from there.
    table->flags |= CDB_POSITIONED;
    dbase::Data4* data = table->dbfile->data;
    if (dbase::d4eof(data) || dbase::d4deleted(data)) return QVCFG_E_ENDOFSEL;
    table->dbfile->position = 0;
    rc = qvCfgCDB_select_current(table);
    if (rc != QVCFG_E_GOOD) return rc;
    fill(table, record);
    return QVCFG_E_NOTFOUND;
}

int32_t tag_select_skip(QVCFG_CDB* table, uint32_t mark, int32_t count) {
    if (tag_table_check(table, mark) != 0) return QVCFG_E_INVARG;
    if (table->first_select == nullptr) return QVCFG_E_INTERNAL;
    return qvCfgCDB_select_skip(table, count);
}

int32_t tag_set_filter(QVCFG_CDB* table, uint32_t mark, const char* expression) {
    return tag_table_check(table, mark) != 0 ? QVCFG_E_INVARG : qvCfgCDB_set_filter(table, expression);
}

int32_t tag_reset_filter(QVCFG_CDB* table, uint32_t mark) {
    return tag_table_check(table, mark) != 0 ? QVCFG_E_INVARG : qvCfgCDB_reset_filter(table);
}

int32_t tag_create_expr(QVCFG_CDB* table, uint32_t mark, const char* text, QVCFG_EXPR** expr) {
    return tag_table_check(table, mark) != 0 ? QVCFG_E_INVARG : qvCfgCDB_create_expr(table, text, expr);
}

int32_t tag_count(QVCFG_CDB* table, uint32_t mark, int32_t* count) {
    return tag_table_check(table, mark) != 0 ? QVCFG_E_INVARG : qvCfgCDB_count(table, count);
}
