// The object table of the API: the tags of an application as a selectable table whose rows
// come back as tag records; adding, deleting and changing tags.
#include <cstring>
#include <string>

#include "dbase/dbase.h"

#include "model/model.h"
#include "qvcfg.h"
#include "session/lock_registry.h"
#include "table/cdb_selection.h"
#include "table/msgbox.h"
#include "table/table_errors.h"
#include "table/table_layer.h"
#include "tags/obj_tag_edit.h"
#include "tags/obj_validate.h"
#include "tags/session_tables.h"
#include "tags/tag_records.h"
#include "tags/tag_selection.h"
#include "tags/tagdb.h"

namespace {

constexpr uint32_t kObject = CDB_RSVD_OBJECT;

int32_t fill_tag(QVCFG_CDB* table, void* record) {
    auto* tag = static_cast<QVCFG_TAG*>(record);
    std::memset(tag, 0, sizeof *tag);
    return tag_row_to_record(table, tag);
}

int32_t move(QVCFG_CDB* table, TagSelectMove step, QVCFG_TAG* tag) {
    return tag_select_move(table, kObject, step, tag, fill_tag);
}

// The session's write announcement for adding and deleting, ended on every exit.
class WriteLock {
public:
    WriteLock() : status_(cmlock_begin_write()) {
        if (status_ != 0) cfg_msg_error(cmlock_error_text(status_));
    }
    ~WriteLock() {
        if (status_ == 0) cmlock_end_write(0);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool held() const { return status_ == 0; }

private:
    int32_t status_;
};

// A database failure of a tag row: the table's name and the engine's text in the record.
int32_t db_failure(QVCFG_CDB* table, QVCFG_VALERR* valerr) {
    qvCfgValErr_set(valerr, table->name, "", "", cdb_error_text(table));
    return QVCFG_E_DBERROR;
}

// Adding a member makes its structure one: the member gets "M", the structure "S".
int32_t mark_structure(QVCFG_CDB* table, const char* name, char (&flags)[5]) {
    flags[0] = '\0';
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return 0;
    const std::string structure(name, static_cast<size_t>(dot - name));
    char structure_flags[5] = "";
    if (tagdb_get_attr(table, TAGDB_FLAGS, structure.c_str(), structure_flags, sizeof structure_flags) != 0)
        return -1;
    if (std::strchr(structure_flags, 'S') == nullptr) {
        const size_t n = std::strlen(structure_flags);
        if (n < sizeof structure_flags - 1) std::strcat(structure_flags, "S");
        if (tagdb_set_attr(table, TAGDB_FLAGS, structure.c_str(), structure_flags) != 0) return -1;
    }
    std::strcpy(flags, "M");
    return 0;
}

}  // namespace

extern "C" {

QVCFG_API int32_t qvCfgObj_get_cdb(QVCFG_SESS* sess, QVCFG_CDB** cdb) {
    return session_find_table(sess, "object.ac", "object", cdb);
}

QVCFG_API int32_t qvCfgObj_select_begin(QVCFG_CDB* cdb) { return tag_select_begin(cdb, kObject); }
QVCFG_API int32_t qvCfgObj_select_end(QVCFG_CDB* cdb) { return tag_select_end(cdb, kObject); }

QVCFG_API int32_t qvCfgObj_select_first(QVCFG_CDB* cdb, QVCFG_TAG* tag) { return move(cdb, qvCfgCDB_select_first, tag); }
QVCFG_API int32_t qvCfgObj_select_last(QVCFG_CDB* cdb, QVCFG_TAG* tag) { return move(cdb, qvCfgCDB_select_last, tag); }
QVCFG_API int32_t qvCfgObj_select_next(QVCFG_CDB* cdb, QVCFG_TAG* tag) { return move(cdb, qvCfgCDB_select_next, tag); }
QVCFG_API int32_t qvCfgObj_select_previous(QVCFG_CDB* cdb, QVCFG_TAG* tag) {
    return move(cdb, qvCfgCDB_select_previous, tag);
}
QVCFG_API int32_t qvCfgObj_select_current(QVCFG_CDB* cdb, QVCFG_TAG* tag) {
    return move(cdb, qvCfgCDB_select_current, tag);
}

QVCFG_API int32_t qvCfgObj_select_name(QVCFG_CDB* cdb, const char* name, QVCFG_TAG* tag) {
    return tag_select_name(cdb, kObject, name, tag, fill_tag, false);
}

QVCFG_API int32_t qvCfgObj_select_skip(QVCFG_CDB* cdb, int32_t count) { return tag_select_skip(cdb, kObject, count); }
QVCFG_API int32_t qvCfgObj_set_filter(QVCFG_CDB* cdb, const char* expression) {
    return tag_set_filter(cdb, kObject, expression);
}
QVCFG_API int32_t qvCfgObj_reset_filter(QVCFG_CDB* cdb) { return tag_reset_filter(cdb, kObject); }
QVCFG_API int32_t qvCfgObj_create_expr(QVCFG_CDB* cdb, const char* text, QVCFG_EXPR** expr) {
    return tag_create_expr(cdb, kObject, text, expr);
}
QVCFG_API int32_t qvCfgObj_count(QVCFG_CDB* cdb, int32_t* count) { return tag_count(cdb, kObject, count); }

QVCFG_API int32_t qvCfgObj_evaluate_expr(QVCFG_EXPR* expr) { return qvCfgCDB_evaluate_expr(expr); }
QVCFG_API int32_t qvCfgObj_destroy_expr(QVCFG_EXPR** expr) { return qvCfgCDB_destroy_expr(expr); }
// The cross-reference family shares the object family's entry points of the expression pair.
QVCFG_API int32_t qvCfgXREF_evaluate_expr(QVCFG_EXPR* expr) __attribute__((alias("qvCfgObj_evaluate_expr")));
QVCFG_API int32_t qvCfgXREF_destroy_expr(QVCFG_EXPR** expr) __attribute__((alias("qvCfgObj_destroy_expr")));

QVCFG_API int32_t qvCfgObj_validate(QVCFG_CDB* cdb, QVCFG_TAG* tag, QVCFG_VALERR* valerr) {
    return obj_validate(cdb, tag, valerr);
}

QVCFG_API int32_t qvCfgObj_add(QVCFG_CDB* cdb, QVCFG_TAG* tag, QVCFG_VALERR* valerr) {
    if (valerr != nullptr) qvCfgValErr_clear(valerr);
    if (tag_table_check(cdb, kObject) != 0 || tag == nullptr || valerr == nullptr) return QVCFG_E_INVARG;
    if ((cdb->flags & CDB_SELECTING) != 0) return QVCFG_E_SELBEGUN;
    WriteLock lock;
    if (!lock.held()) return QVCFG_E_DBLOCK;
    const int32_t rc = obj_validate(cdb, tag, valerr);
    if (rc != QVCFG_E_GOOD) return rc;
    if (tagdb_find_tag(cdb, tag->name) == 1) return QVCFG_E_REFEXIST;
    char flags[5];
    if (mark_structure(cdb, tag->name, flags) != 0) return db_failure(cdb, valerr);
    if (tagdb_add_tag(cdb, tag->name, tag->type, tag->descr, tag->default_value, tag->domain, tag->dimen,
                      tag->msglen, tag->chgbits, tag->perwhen, flags, "") != 0)
        return db_failure(cdb, valerr);
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgObj_select_delete(QVCFG_CDB* cdb) {
    if (tag_table_check(cdb, kObject) != 0) return QVCFG_E_INVARG;
    if ((cdb->flags & CDB_SELECTING) == 0) return QVCFG_E_NOSELBGN;
    WriteLock lock;
    if (!lock.held()) return QVCFG_E_DBLOCK;
    int32_t rc = qvCfgCDB_select_current(cdb);
    if (rc != QVCFG_E_GOOD) return rc;
    QVCFG_TAG tag{};
    dbase::Data4* data = cdb->dbfile->data;
    const int32_t recno = dbase::d4recno(data);
    if (tag_row_to_record(cdb, &tag) != 0) return QVCFG_E_DBERROR;
    QVCFG_XREF xref{};
    int32_t member = 0;
    rc = xref_first_of_tag(tag.name, &xref, &member);
    if (rc == 0) return QVCFG_E_REFEXIST;
    if (rc != TAGDB_END) return QVCFG_E_DBERROR;
    // The lookups moved the table; the tag's own row is the one to delete.
    if (dbase::d4go(data, recno) != 0 || tagdb_delete_current(cdb) != 0) return QVCFG_E_DBERROR;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgObj_select_update(QVCFG_CDB* cdb, QVCFG_TAG* tag, QVCFG_VALERR* valerr) {
    if (tag_table_check(cdb, kObject) != 0 || tag == nullptr || valerr == nullptr) return QVCFG_E_INVARG;
    const int32_t locked = cmlock_begin_read();
    if (locked != 0) {
        cfg_msg_error(cmlock_error_text(locked));
        return QVCFG_E_DBLOCK;
    }
    int32_t rc = obj_validate(cdb, tag, valerr);
    QVCFG_TAG current{};
    if (rc == QVCFG_E_GOOD) rc = qvCfgObj_select_current(cdb, &current);
    int32_t rowno = -1;
    QVCFG_TGSESS context;
    if (rc == QVCFG_E_GOOD) {
        qvCfgCDB_rowno(cdb, &rowno);
        rc = obj_tag_edit_context(cdb, context);
    }
    if (rc == QVCFG_E_GOOD) {
        qvCfgObj_select_end(cdb);
        rc = obj_tag_edit(context, current, *tag);
        qvCfgObj_select_begin(cdb);
        if (rowno > 0) qvCfgCDB_select_rowno(cdb, rowno);
    }
    cmlock_end_read();
    return rc;
}

}  // extern "C"
