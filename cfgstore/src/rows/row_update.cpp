// Updating the current row. A row whose domain or select values changed is refused; a row
// whose columns that child tables select on changed takes its rows in the child tables, at
// every depth, along: they are gathered in a row tree first, all validated, then rewritten.
#include <strings.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "model/acdef.h"
#include "model/model.h"
#include "model/model_text.h"
#include "model/row_snapshot.h"
#include "qvcfg.h"
#include "rows/relations.h"
#include "rows/row_edit.h"
#include "rows/selection.h"
#include "rows/write_mode.h"
#include "table/table_layer.h"

namespace {

// One row of the tree: its table, its record number and its rows in the child tables.
struct RowTree {
    QVCFG_CDB* table = nullptr;
    int32_t recno = 0;
    std::vector<RowTree> children;
};

// The columns of cdb that a child table selects on; false when one is missing.
bool related_columns(const QVCFG_CDB* cdb, std::vector<const QVCFG_FLD*>* columns) {
    for (int32_t i = 0; const QVCFG_CDB* child = cdb_nth_child(cdb, i); ++i) {
        for (const QVCFG_SELFLD* sel = child->first_select; sel != nullptr; sel = sel->next) {
            if (sel->rel_table == nullptr || !text_equal_nocase(sel->rel_table, cdb->name)) continue;
            const QVCFG_FLD* column = sel->rel_column != nullptr ? cdb_find_field(cdb, sel->rel_column) : nullptr;
            if (column == nullptr) return false;
            columns->push_back(column);
        }
    }
    return true;
}

std::string text_of(const char* value) { return value != nullptr ? value : ""; }

// Compares the caller's buffers with the row as the table holds it: -21 for a changed domain
// (in a table with select fields) or select value, else whether the keys of child rows change.
int32_t compare_keys(QVCFG_CDB* cdb, bool* key_change) {
    std::vector<const QVCFG_FLD*> related;
    if (!related_columns(cdb, &related)) return QVCFG_E_BADRELATE;
    const std::string domain = cdb->domain_field != nullptr ? text_of(cdb->domain_field->value) : "";
    std::vector<std::string> selects;
    for (const QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next)
        selects.push_back(text_of(sel->value));
    std::vector<std::string> columns;
    for (const QVCFG_FLD* column : related) columns.push_back(text_of(column->value));

    RowSnapshot caller{};
    if (!snapshot_new(cdb, &caller)) return QVCFG_E_MEMORY;
    snapshot_save(cdb, &caller);
    int32_t rc = sel_read_current(cdb);
    if (rc == QVCFG_E_GOOD && cdb->domain_field != nullptr && domain != text_of(cdb->domain_field->value)) {
        if (cdb->first_select != nullptr) rc = QVCFG_E_INVUPD;
        else *key_change = true;
    }
    size_t at = 0;
    for (const QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr && rc == QVCFG_E_GOOD; sel = sel->next)
        if (selects[at++] != text_of(sel->value)) rc = QVCFG_E_INVUPD;
    for (size_t i = 0; i < related.size() && rc == QVCFG_E_GOOD; ++i)
        if (columns[i] != text_of(related[i]->value)) *key_change = true;
    snapshot_restore(cdb, &caller);
    snapshot_free(&caller);
    return rc;
}

int32_t check_keys(QVCFG_CDB* cdb, bool* key_change) {
    try {
        return compare_keys(cdb, key_change);
    } catch (const std::bad_alloc&) {
        return QVCFG_E_MEMORY;
    }
}

// A child's declared select fields that are also its columns take the new criteria into the
// columns: the file gets them either way, and the child's own children select on the columns.
void criteria_into_columns(QVCFG_CDB* cdb) {
    for (const QVCFG_SELFLD* sel = cdb->first_select; sel != nullptr; sel = sel->next) {
        if ((sel->flags & SEL_NEW) == 0 || (sel->flags & SEL_IS_COLUMN) == 0) continue;
        for (QVCFG_FLD* fld = cdb->first_field; fld != nullptr; fld = fld->next) {
            if (fld_kind(fld) != FLD_KIND_DATA || fld->value == nullptr || strcasecmp(fld->name, sel->name) != 0)
                continue;
            const size_t length = strnlen(sel->value, static_cast<size_t>(fld->width));
            std::memcpy(fld->value, sel->value, length);
            fld->value[length] = '\0';
        }
    }
}

// The rows of cdb's current row in each child table, recursively, whatever filter a child
// has; 0 or the failure of a child selection.
int32_t gather_children(QVCFG_CDB* cdb, std::vector<RowTree>* nodes, int32_t depth_left) {
    if (depth_left <= 0) return QVCFG_E_GOOD;
    for (int32_t i = 0; QVCFG_CDB* child = cdb_nth_child(cdb, i); ++i) {
        if (const int32_t rc = cdb_begin_child_rows(child)) return rc;
        int32_t rc = sel_move_status(cdb_seek_selection(child, 0));
        while (rc == QVCFG_E_GOOD) {
            RowTree node;
            node.table = child;
            if (qvCfgCDB_rowno(child, &node.recno) != QVCFG_E_GOOD || cdb_read_row(child) != 0) {
                rc = QVCFG_E_DBERROR;
                break;
            }
            rc = gather_children(child, &node.children, depth_left - 1);
            if (rc != QVCFG_E_GOOD) break;
            try {
                nodes->push_back(std::move(node));
            } catch (const std::bad_alloc&) {
                rc = QVCFG_E_MEMORY;
                break;
            }
            rc = sel_move_status(cdb_next(child));
        }
        qvCfgCDB_select_end(child);
        if (rc != QVCFG_E_ENDOFSEL) return rc;
    }
    return QVCFG_E_GOOD;
}

// Takes a child row by its record number, in a selection of its own, with the criteria of
// its header's buffers as they stand (the new key values); 0 or the failure.
int32_t take_row(const RowTree& node) {
    if (const int32_t rc = qvCfgCDB_select_begin(node.table)) return rc;
    int32_t rc = qvCfgCDB_select_rowno(node.table, node.recno);
    if (rc == QVCFG_E_GOOD) rc = qvCfgCDB_select_criteria(node.table);
    if (rc == QVCFG_E_GOOD) criteria_into_columns(node.table);
    return rc;
}

int32_t validate_rows(const std::vector<RowTree>& nodes, QVCFG_VALERR* err) {
    for (const RowTree& node : nodes) {
        int32_t rc = take_row(node);
        if (rc == QVCFG_E_GOOD) rc = qvCfgCDB_row_validate(node.table, err);
        qvCfgCDB_select_end(node.table);
        if (rc == QVCFG_E_GOOD) rc = validate_rows(node.children, err);
        if (rc != QVCFG_E_GOOD) return rc;
    }
    return QVCFG_E_GOOD;
}

// Rewrites every row of the tree; false when any rewrite failed (all are tried).
bool rewrite_rows(const std::vector<RowTree>& nodes) {
    bool all = true;
    for (const RowTree& node : nodes) {
        const int32_t taken = take_row(node);
        const bool written = taken == QVCFG_E_GOOD && row_rewrite(node.table) == QVCFG_E_GOOD;
        qvCfgCDB_select_end(node.table);
        // A row that could not be taken gives its children no criteria to follow.
        if (taken == QVCFG_E_GOOD && !rewrite_rows(node.children)) all = false;
        if (!written) all = false;
    }
    return all;
}

// The key change: the tree of the row as the table holds it, validated whole with the new
// values, then rewritten. Rows rewritten before a failing one keep their new values.
int32_t update_with_children(QVCFG_CDB* cdb, QVCFG_VALERR* err) {
    if (cdb_related_in_selection(cdb)) return QVCFG_E_SELBEGUN;
    std::vector<RowTree> tree;
    RowSnapshot caller{};
    if (!snapshot_new(cdb, &caller)) return QVCFG_E_MEMORY;
    snapshot_save(cdb, &caller);
    // The child selections take their criteria from the unchanged row.
    int32_t rc = sel_read_current(cdb);
    if (rc == QVCFG_E_GOOD) rc = gather_children(cdb, &tree, cdb_relation_depth(cdb));
    snapshot_restore(cdb, &caller);
    snapshot_free(&caller);
    if (rc == QVCFG_E_GOOD) rc = qvCfgCDB_row_validate(cdb, err);
    if (rc == QVCFG_E_GOOD) rc = validate_rows(tree, err);
    if (rc != QVCFG_E_GOOD) return rc;
    const bool own = row_rewrite(cdb) == QVCFG_E_GOOD;
    const bool children = rewrite_rows(tree);
    return own && children ? QVCFG_E_GOOD : QVCFG_E_DBERROR;
}

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgCDB_select_update(QVCFG_CDB* cdb, QVCFG_VALERR* err) {
    if (cdb == nullptr || err == nullptr) return QVCFG_E_INVARG;
    if ((cdb->flags & CDB_RESERVED & ~CDB_RSVD_DOMAIN) != 0) return QVCFG_E_RSVDTBL;
    if (const int32_t rc = sel_need_selection(cdb)) return rc;
    if (const int32_t rc = sel_need_position(cdb)) return rc;
    qvCfgValErr_clear(err);
    if (const int32_t rc = sel_need_open(cdb)) return rc;
    bool key_change = false;
    if (const int32_t rc = check_keys(cdb, &key_change)) return rc;
    RowWriteMode write;
    if (const int32_t rc = write.status()) return rc;
    if (const int32_t rc = qvCfgCDB_lock(cdb, key_change ? 1 : 0)) return rc;
    int32_t rc = QVCFG_E_GOOD;
    if (key_change) {
        rc = update_with_children(cdb, err);
    } else {
        rc = qvCfgCDB_row_validate(cdb, err);
        if (rc == QVCFG_E_GOOD) rc = row_rewrite(cdb);
    }
    qvCfgCDB_unlock(cdb, key_change ? 1 : 0);
    return rc;
}

}  // extern "C"
