/*
 * Finds the children of a table by scanning its AC's table list and comparing the table name in
 * each candidate's first select field. The recursive walks ask cdb_nth_child for index 0, 1, 2 and
 * on until it gives null, and a depth limit taken from the number of tables ends them even when
 * relations form a loop. A selection begun by cdb_begin_child_rows stays open for the caller to
 * end.
 */
#include "rows/relations.h"

#include "model/model.h"
#include "qvcfg.h"
#include "model/model_text.h"
#include "table/cdb_selection.h"

namespace {

bool is_child_of(const QVCFG_CDB* child, const QVCFG_CDB* header) {
    const QVCFG_SELFLD* first = child->first_select;
    // The first test keeps a table that names itself from counting as its own child.
    return child != header && first != nullptr && first->rel_table != nullptr &&
           text_equal_nocase(first->rel_table, header->name);
}

QVCFG_CDB* first_table(const QVCFG_CDB* cdb) {
    return cdb->acdef != nullptr ? cdb->acdef->first_cdb : nullptr;
}

bool every_below(const QVCFG_CDB* cdb, bool (*test)(const QVCFG_CDB*), int32_t depth_left) {
    if (depth_left <= 0) return true;
    for (int32_t i = 0; const QVCFG_CDB* child = cdb_nth_child(cdb, i); ++i) {
        // A child is tested before its own children, and the first failure ends the whole walk; a
        // table without children passes.
        if (!test(child) || !every_below(child, test, depth_left - 1)) return false;
    }
    return true;
}

bool any_selecting(const QVCFG_CDB* cdb, int32_t depth_left) {
    if (depth_left <= 0) return false;
    for (int32_t i = 0; QVCFG_CDB* child = cdb_nth_child(cdb, i); ++i) {
        if ((child->flags & CDB_SELECTING) != 0 || any_selecting(child, depth_left - 1)) return true;
    }
    return false;
}

}  // namespace

int32_t cdb_child_count(const QVCFG_CDB* cdb) {
    int32_t count = 0;
    for (const QVCFG_CDB* table = first_table(cdb); table != nullptr; table = table->next)
        if (is_child_of(table, cdb)) ++count;
    return count;
}

QVCFG_CDB* cdb_nth_child(const QVCFG_CDB* cdb, int32_t index) {
    if (index < 0) return nullptr;
    for (QVCFG_CDB* table = first_table(cdb); table != nullptr; table = table->next) {
        // The index drops only when the first condition holds, so it counts children and not
        // tables: in H, X, C1, C2 with C1 and C2 under H, index 1 gives C2.
        if (is_child_of(table, cdb) && index-- == 0) return table;
    }
    return nullptr;
}

QVCFG_CDB* cdb_related_table(const QVCFG_CDB* cdb, const char* name) {
    for (QVCFG_CDB* table = first_table(cdb); table != nullptr; table = table->next) {
        if (text_equal_nocase(table->name, name)) return table;
    }
    return nullptr;
}

int32_t cdb_relation_depth(const QVCFG_CDB* cdb) {
    int32_t count = 0;
    for (const QVCFG_CDB* table = first_table(cdb); table != nullptr; table = table->next) ++count;
    return count;
}

bool cdb_related_in_selection(const QVCFG_CDB* cdb) {
    return any_selecting(cdb, cdb_relation_depth(cdb));
}

bool cdb_every_related(const QVCFG_CDB* cdb, bool (*test)(const QVCFG_CDB*)) {
    return every_below(cdb, test, cdb_relation_depth(cdb));
}

int32_t cdb_begin_child_rows(QVCFG_CDB* child) {
    // On failure the child's select values and sequence number are not reset.
    if (const int32_t rc = qvCfgCDB_select_begin(child)) return rc;
    for (QVCFG_SELFLD* sel = child->first_select; sel != nullptr; sel = sel->next)
        if ((sel->flags & SEL_NEW) == 0) sel->value[0] = '\0';
    if (child->seq_field != nullptr) child->seq_field->value = 0;
    return QVCFG_E_GOOD;
}
