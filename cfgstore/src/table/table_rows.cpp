// Moving rows between the record and the value buffers: key labels and tokens, writes whose
// every answer is examined, appends that reuse deleted records, and deletes by re-keying.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "model/keyfile.h"
#include "language.h"
#include "model/model_text.h"
#include "table/record_before.h"
#include "table/rowid_text.h"
#include "table/table_state.h"
#include "table/table_text.h"

namespace {

constexpr int32_t kMaxSequenceDigits = 19;
// Deleted rows carry this in their first key column, which gathers them under keys that begin
// with "@", outside every selection, where appends find them for reuse.
constexpr const char* kDeletedKey = "@";
constexpr const char* kDeletedSearch = "@ ";

CdbRowRelease g_object_release = nullptr;

using KeyLookup = const char* (*)(const QVCFG_KEY* first, const char* text, bool fall_back);

// A key column's text through its key list: a ct_key text as it stands, a ct_tagkey text after
// its leading quote, which stays; a text without an entry comes back unchanged.
std::string through_key_list(const QVCFG_FLD* column, const std::string& text, KeyLookup lookup) {
    if (column->type == ct_key && column->key_list) {
        if (const char* found = lookup(column->key_list, text.c_str(), false)) return found;
    } else if (column->type == ct_tagkey && column->value_key_list && !text.empty() &&
               text[0] == '\'') {
        if (const char* found = lookup(column->value_key_list, text.c_str() + 1, false))
            return "'" + std::string(found);
    }
    return text;
}

// The buffer shows a key's label where the file holds its token.
std::string shown_text(const QVCFG_FLD* column, const std::string& stored) {
    return through_key_list(column, stored, key_entry_of_token);
}

// The file keeps a key's token where the buffer holds its label (a ct_key label trimmed).
std::string stored_text(const QVCFG_FLD* column) {
    const std::string value = column->value;
    std::string label = value;
    if (column->type == ct_key) label.erase(label.find_last_not_of(' ') + 1);
    const std::string token = through_key_list(column, label, key_token_of_label);
    return token == label ? value : token;
}

void assign_parts(QVCFG_CDB* table, uint32_t parts) {
    if (parts & CDB_PART_DATA)
        for (const QVCFG_FLD* fld = table->first_field; fld; fld = fld->next)
            if (fld_kind(fld) == FLD_KIND_DATA)
                column_assign(table, fld->engine_column, stored_text(fld).c_str());
    if ((parts & CDB_PART_SEQUENCE) && table->seq_field) {
        char digits[kMaxSequenceDigits + 1];
        const int32_t width = std::min(table->seq_field->width, kMaxSequenceDigits);
        zero_pad_number(digits, table->seq_field->value, width);
        column_assign(table, table->dbfile->seq_column, digits);
    }
    if (parts & CDB_PART_SELECT)
        for (const QVCFG_SELFLD* sel = table->first_select; sel; sel = sel->next)
            if (sel->value[0] != '\0') column_assign(table, sel->engine_column, sel->value);
    if ((parts & CDB_PART_DOMAIN) && table->domain_field)
        column_assign(table, table->domain_field->engine_column, table->domain_field->value);
}

// After a refused write the record buffer holds what the file refused: it is put back as it
// was (when known) and the record is read again, so that the buffer and the file agree.
void reload_record(QVCFG_CDB* table, int32_t recno, const RecordBefore* before = nullptr) {
    dbase::Data4* data = table->dbfile->data;
    if (before) before->restore();
    if (recno >= 1 && recno <= dbase::d4reccount(data)) dbase::d4go(data, recno);
    else table->dbfile->position = dbase::r4eof;
}

// Writes the current record, changed since before was taken; the engine's refusal (a
// duplicate key in a unique tag, a failed write) is the result, with the engine's code as the
// table's code, and the record stays as it was.
int32_t write_record(QVCFG_CDB* table, const RecordBefore& before) {
    dbase::Data4* data = table->dbfile->data;
    const int32_t recno = dbase::d4recno(data);
    const int32_t rc = dbase::d4write(data, recno);
    if (rc == 0) {
        table->flags |= CDB_WRITTEN;
        return 0;
    }
    reload_record(table, recno, &before);
    return table_fail(table, rc < 0 ? rc : ECM_ERROR);
}

// The engine column of the first key column: the domain, or for a table without domain field
// and for the object table the first select field, or else the sequence field.
int32_t first_key_column(const QVCFG_CDB* table) {
    if (table->domain_field && !(table->flags & CDB_RSVD_OBJECT))
        return table->domain_field->engine_column;
    if (table->first_select) return table->first_select->engine_column;
    return table->dbfile->seq_column;
}

// Marks the current record deleted under the "@" key with an identifier of its own.
int32_t mark_deleted(QVCFG_CDB* table) {
    const RecordBefore before(table->dbfile->data);
    column_assign(table, first_key_column(table), kDeletedKey);
    dbase::d4delete(table->dbfile->data);
    table->flags |= CDB_WRITTEN;
    if (table->rowid_field && cdb_set_rowid(table, nullptr) != 0) {
        reload_record(table, dbase::d4recno(table->dbfile->data), &before);
        return -1;
    }
    return write_record(table, before);
}

}  // namespace

void cdb_set_object_release(CdbRowRelease release) { g_object_release = release; }

int32_t cdb_read_field(QVCFG_CDB* table, QVCFG_FLD* column) {
    if (!table->dbfile || table->dbfile->position != 0) return table_fail(table, ECM_INVREC);
    if (column->engine_column < 1 || !column->value) return table_fail(table, ECM_READF);
    column_copy(table, column->engine_column, column->value, column->width);
    return 0;
}

int32_t cdb_read_row(QVCFG_CDB* table) {
    QVCFG_DBFILE* files = table->dbfile;
    if (!files) return table_fail(table, ECM_INVREC);
    if (files->position != 0) return table_fail(table, files->position);
    if (QVCFG_DOMFLD* domain = table->domain_field)
        column_copy(table, domain->engine_column, domain->value, domain->width);
    for (QVCFG_FLD* fld = table->first_field; fld; fld = fld->next) {
        if (fld_kind(fld) != FLD_KIND_DATA) continue;
        if (fld->engine_column < 1) return table_fail(table, ECM_READF);
        if (fld->type != ct_key && fld->type != ct_tagkey) {
            column_copy(table, fld->engine_column, fld->value, fld->width);
            continue;
        }
        const std::string shown = shown_text(fld, column_trimmed(table, fld->engine_column));
        text_copy_cut(fld->value, size_t(fld->width) + 1, shown.c_str());
    }
    table->engine_error = dbase::d4deleted(files->data) ? ECM_ROWDELETED : 0;
    return 0;
}

int32_t cdb_write_row(QVCFG_CDB* table, uint32_t parts) {
    if (!table->dbfile || table->dbfile->position != 0) return table_fail(table, ECM_INVREC);
    const RecordBefore before(table->dbfile->data);
    assign_parts(table, parts);
    return write_record(table, before);
}

int32_t cdb_write_field(QVCFG_CDB* table, QVCFG_FLD* column) {
    if (!table->dbfile || table->dbfile->position != 0) return table_fail(table, ECM_INVREC);
    if (column->engine_column < 1 || !column->value) return table_fail(table, ECM_READF);
    const RecordBefore before(table->dbfile->data);
    column_assign(table, column->engine_column, column->value);
    return write_record(table, before);
}

int32_t cdb_set_rowid(QVCFG_CDB* table, char* text) {
    QVCFG_FLD* column = table->rowid_field;
    if (!column || !table->dbfile) return table_fail(table, ECM_INVSEQ);
    char fresh[ROWID_TEXT_SIZE];
    const char* rowid = text;
    if (!text || text[0] == '\0') {
        if (!rowid_new_text(fresh)) return table_fail(table, ECM_ERROR);
        rowid = fresh;
        // An empty caller's text receives the new identifier; it holds ROWID_TEXT_SIZE.
        if (text) std::memcpy(text, fresh, std::strlen(fresh) + 1);
    } else {
        str_upper_dbcs(text);
    }
    column_assign(table, column->engine_column, rowid);
    if (column->value) text_copy_cut(column->value, size_t(column->width) + 1, rowid);
    table->flags |= CDB_WRITTEN;
    return 0;
}

int32_t cdb_append_row(QVCFG_CDB* table) {
    QVCFG_DBFILE* files = table->dbfile;
    if (!files) return table_fail(table, ECM_INVREC);
    dbase::Data4* data = files->data;
    const int32_t previous = dbase::d4recno(data);
    const bool reuse = dbase::d4seek(data, kDeletedSearch) == 0 && dbase::d4deleted(data);
    std::optional<RecordBefore> before;
    if (reuse) {
        before.emplace(data);
        dbase::d4recall(data);
        dbase::d4blank(data);
    } else if (dbase::d4append_start(data) != 0) {
        return table_fail(table, ECM_ERROR);
    } else {
        dbase::d4blank(data);
    }
    // The new row reaches the file in one write with all its values, so a refusal leaves
    // neither a blank live row nor a blank identifier in the unique tag behind.
    const int32_t reused = reuse ? dbase::d4recno(data) : 0;
    QVCFG_FLD* rowid = table->rowid_field;
    if (rowid && (rowid->value[0] == '\0' || (rowid->flags & FLD_AUTOGEN)) &&
        cdb_set_rowid(table, nullptr) != 0) {
        if (reuse) reload_record(table, reused, &*before);
        else reload_record(table, previous);
        return -1;
    }
    // The key values first; the data columns, written last, win where a column is both.
    assign_parts(table, (domain_in_key(table) ? CDB_PART_DOMAIN : 0) | CDB_PART_SELECT |
                            CDB_PART_SEQUENCE);
    assign_parts(table, CDB_PART_DATA);
    if (reuse) {
        if (write_record(table, *before) != 0) return -1;
    } else {
        const int32_t rc = dbase::d4append(data);
        if (rc != 0) {
            reload_record(table, previous);
            return table_fail(table, rc < 0 ? rc : ECM_ERROR);
        }
        table->flags |= CDB_WRITTEN;
    }
    files->position = 0;
    table->engine_error = 0;
    return 0;
}

int32_t cdb_delete_row(QVCFG_CDB* table) {
    QVCFG_DBFILE* files = table->dbfile;
    if (!files || files->position != 0) return table_fail(table, ECM_INVREC);
    dbase::Data4* data = files->data;
    const int32_t recno = int32_t(dbase::d4recno(data));
    const bool has_next = dbase::d4skip(data, 1) == 0 && !dbase::d4eof(data);
    const int32_t next = has_next ? int32_t(dbase::d4recno(data)) : 0;
    if (dbase::d4go(data, recno) != 0) return table_fail(table, ECM_READR);
    // A segment that no type row holds is simply not counted back: the tag goes all the same.
    if ((table->flags & CDB_RSVD_OBJECT) && g_object_release) g_object_release(table);
    if (mark_deleted(table) != 0) return -1;
    if (!has_next) {
        dbase::d4bottom(data);
        files->position = dbase::r4eof;
        if (table->seq_field) table->seq_field->value = -1;
        table->engine_error = 0;
        return 0;
    }
    int32_t rc = dbase::d4go(data, next);
    while (rc == 0 && (dbase::d4deleted(data) || cdb_row_matches(table, 1) != 1))
        rc = dbase::d4skip(data, 1);
    files->position = rc;
    if (rc == 0) cdb_read_keys(table);
    else if (table->seq_field) table->seq_field->value = -1;
    table->engine_error = 0;
    return 0;
}

void table_load_first_row(QVCFG_CDB* table) {
    if (table->seq_field) table->seq_field->value = -1;
    const bool rowid_only = table->field_count <= (table->rowid_field ? 1 : 0);
    bool loaded = false;
    if (!rowid_only) {
        if (cdb_lock_table(table) != 0) {
            cdb_report_error(table);
        } else {
            const int32_t rc = cdb_seek_table_first(table);
            if (rc == -1) cdb_report_error(table);
            loaded = rc == 0 && cdb_read_keys(table) == 0 && cdb_read_row(table) == 0;
            cdb_unlock_table(table);
        }
    }
    for (QVCFG_SELFLD* sel = table->first_select; sel; sel = sel->next) {
        if (loaded) std::memcpy(sel->saved_value, sel->value, size_t(sel->width) + 1);
        else sel->value[0] = sel->saved_value[0] = '\0';
        sel->truncation = 0;
    }
    if (table->domain_field) table->domain_field->truncation = 0;
}
