// Positioning on rows: the search key of the select values, selection seeks in either
// direction, steps that keep within the selection, row identifiers and record numbers.
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "model/model_text.h"
#include "table/table_state.h"
#include "table/table_text.h"

namespace {

// Turns the domain, select and sequence values into a search key, has the engine seek it, and
// checks the row it lands on against those values, because a seek may stop on a neighbouring row.
// The file record's position is the shared state: 0 means a current row, and any other value makes
// cdb_off_row answer 1. Truncation marks shorten the key and end the comparison early, so one pair
// of routines serves both full and partial selections. Stepping reads the key values back into the
// model, while seeks and jumps by record number leave that to the caller.
constexpr int32_t kRecnoDigits = 10;

QVCFG_DBFILE* files_of(QVCFG_CDB* table) { return table->dbfile; }

// Appends text blank-padded to width, within the key buffer's length.
void append_padded(QVCFG_DBFILE* files, int32_t& length, const char* text, int32_t width) {
    // Cuts the field to what is left of the key: with key_length 12 and length 8, a field of width
    // 6 adds 4 characters. A full key takes nothing more.
    const int32_t room = std::min(width, files->key_length - length);
    if (room <= 0) return;
    text_copy_padded(files->key + length, text, room);
    length += room;
}

// The search key of the domain, select and sequence values. With honour_marks, building ends
// at the first field that carries a truncation mark, which leaves out the sequence too.
// Answers whether the key ends with the sequence value.
bool build_key(QVCFG_CDB* table, bool honour_marks) {
    QVCFG_DBFILE* files = files_of(table);
    int32_t length = 0;
    bool cut = false;
    if (domain_in_key(table)) {
        if (honour_marks && table->domain_field->truncation) cut = true;
        else append_padded(files, length, table->domain_field->value, table->domain_field->width);
    }
    for (const QVCFG_SELFLD* sel = table->first_select; sel && !cut; sel = sel->next) {
        // The mark is tested before the index flag, so a marked select field ends the key even
        // when it is no key component itself.
        if (honour_marks && sel->truncation) cut = true;
        else if (sel->flags & SEL_IN_FIRST_INDEX) append_padded(files, length, sel->value, sel->width);
    }
    const QVCFG_SEQFLD* seq = table->seq_field;
    // The sequence goes in whole or not at all. Values of 0 and -1, which the loading of the first
    // row sets, leave it out, so the search then covers every sequence number.
    const bool with_sequence =
        !cut && seq && seq->value > 0 && length + seq->width <= files->key_length;
    if (with_sequence) {
        zero_pad_number(files->key + length, seq->value, seq->width);
        length += seq->width;
    }
    // The appends keep length at or below key_length, so the terminator fits in the extra
    // character of the buffer.
    files->key[length] = '\0';
    return with_sequence;
}

// Moves past rows marked deleted in the direction given; the number of rows passed.
int32_t skip_deleted(QVCFG_CDB* table, int32_t direction) {
    QVCFG_DBFILE* files = files_of(table);
    int32_t skipped = 0;
    // Position is refreshed on each move, so running off either end stops the loop with the
    // engine's end code in place.
    while (files->position == 0 && dbase::d4deleted(files->data)) {
        files->position = dbase::d4skip(files->data, direction);
        ++skipped;
    }
    return skipped;
}

// Leaves the table off any row even if the engine stands on one: a position of 0 becomes the end
// code, or r4eof when that is 0 too. An end code already stored is kept.
int32_t not_found(QVCFG_CDB* table, int32_t end_code) {
    QVCFG_DBFILE* files = files_of(table);
    if (files->position == 0) files->position = end_code ? end_code : dbase::r4eof;
    table->engine_error = ECM_NOTFND;
    return ECM_NOTFND;
}

// The row just reached by a selection seek in direction d is taken, or the selection is empty.
int32_t accept_row(QVCFG_CDB* table, int32_t direction, bool used_sequence) {
    QVCFG_DBFILE* files = files_of(table);
    const int32_t skipped = skip_deleted(table, direction < 0 ? -1 : 1);
    if (files->position != 0) return not_found(table, files->position);
    // A direct hit needs no further check when every declared select field is part of the key.
    // After passing deleted rows, or with select fields outside the key, the row may lie beyond
    // the selection and is compared below.
    if (skipped == 0 && files->free_selects == 0) {
        table->engine_error = 0;
        return 0;
    }
    if (used_sequence && column_sequence(table) != table->seq_field->value)
        return not_found(table, dbase::r4eof);
    if (cdb_row_matches(table, 1) != 1) return not_found(table, dbase::r4eof);
    table->engine_error = 0;
    return 0;
}

}  // namespace

int32_t cdb_row_matches(QVCFG_CDB* table, int32_t honour_marks) {
    if (domain_in_key(table)) {
        const QVCFG_DOMFLD* domain = table->domain_field;
        if (domain->engine_column < 1) return -1;
        if (honour_marks && domain->truncation) return 1;
        if (!column_view(table, domain->engine_column).equals(domain->value)) return 0;
    }
    for (const QVCFG_SELFLD* sel = table->first_select; sel; sel = sel->next) {
        // A select field that is not SEL_NEW or has an empty value restricts nothing, and its
        // truncation mark is passed over with it.
        if (!(sel->flags & SEL_NEW) || sel->value[0] == '\0') continue;
        if (honour_marks && sel->truncation) return 1;
        if (sel->engine_column < 1) return -1;
        if (!column_view(table, sel->engine_column).equals(sel->value)) return 0;
    }
    return 1;
}

int32_t cdb_seek_selection(QVCFG_CDB* table, int32_t direction) {
    QVCFG_DBFILE* files = files_of(table);
    if (!files) return table_fail(table, ECM_INVREC);
    const bool used_sequence = build_key(table, true);
    std::string key = files->key;
    // Raising the last character gives a key just above the whole selection: "AB  " becomes "AB
    // !", and the row before that point is the last one beginning with "AB  ". The change is made
    // in a copy, so the table's own key stays as built.
    if (direction < 0 && !key.empty()) key.back() = char(static_cast<unsigned char>(key.back()) + 1);
    int32_t rc;
    if (key.empty()) rc = direction >= 0 ? dbase::d4top(files->data) : dbase::d4bottom(files->data);
    else rc = dbase::d4seek(files->data, key.c_str());
    if (rc == dbase::r4found || (rc != 0 && rc != dbase::r4after && rc != dbase::r4eof))
        return table_fail(table, rc);
    // With r4after the engine stands on the next higher row, which counts as a current row until
    // it is checked.
    files->position = rc == dbase::r4after ? 0 : rc;
    if (direction >= 0) {
        if (rc == 0) return accept_row(table, direction, used_sequence);
        // The key-only fields and the sequence value take part in the search but not in the
        // selection: landing after the key on a row of the selection starts there, at the
        // first row at or after those values.
        if (rc == dbase::r4after && skip_deleted(table, 1) >= 0 && files->position == 0 &&
            cdb_row_matches(table, 1) == 1 &&
            (!used_sequence || column_sequence(table) >= table->seq_field->value)) {
            table->engine_error = 0;
            return 0;
        }
        return not_found(table, dbase::r4eof);
    }
    if (rc == 0 && cdb_row_matches(table, 1) == 1) return accept_row(table, direction, used_sequence);
    // The seek stopped at or after the raised key, so the last row of the selection, if there is
    // one, is one entry back.
    rc = dbase::d4skip(files->data, -1);
    files->position = rc;
    if (rc == 0 && cdb_row_matches(table, 1) == 1) return accept_row(table, direction, used_sequence);
    if (rc == 0 || rc == dbase::r4eof || rc == dbase::r4bof) return not_found(table, rc);
    return table_fail(table, rc);
}

int32_t cdb_step(QVCFG_CDB* table, int32_t count) {
    QVCFG_DBFILE* files = files_of(table);
    if (!files) return table_fail(table, ECM_INVREC);
    // Deleted rows are passed by count entries again, not by one: with count 2, a deleted row two
    // entries on leads to the fourth.
    int32_t rc = dbase::d4skip(files->data, count);
    while (rc == 0 && dbase::d4deleted(files->data)) rc = dbase::d4skip(files->data, count);
    files->position = rc;
    if (rc < 0) return table_fail(table, rc);
    if (rc != 0) {
        files->key[0] = '\0';
        return not_found(table, rc);
    }
    // The engine has moved to a row outside the selection. Passing 0 makes not_found store r4eof,
    // so that row is not taken as current.
    if (cdb_row_matches(table, 1) != 1) return not_found(table, 0);
    table->engine_error = 0;
    return cdb_read_keys(table);
}

int32_t cdb_next(QVCFG_CDB* table) {
    const int32_t rc = cdb_step(table, 1);
    return rc != 0 ? rc : cdb_read_row(table);
}

int32_t cdb_previous(QVCFG_CDB* table) {
    const int32_t rc = cdb_step(table, -1);
    return rc != 0 ? rc : cdb_read_row(table);
}

// The marks on the domain and first select field cut the key short, and sequence 0 keeps the
// number out of it. The marks stay set afterwards; table_load_first_row clears them once it has
// read the row.
int32_t cdb_seek_table_first(QVCFG_CDB* table) {
    if (table->domain_field) table->domain_field->truncation = 1;
    if (table->first_select) table->first_select->truncation = 1;
    if (table->seq_field) table->seq_field->value = 0;
    return cdb_seek_selection(table, 0);
}

int32_t cdb_read_keys(QVCFG_CDB* table) {
    if (QVCFG_DOMFLD* domain = table->domain_field)
        column_copy(table, domain->engine_column, domain->value, domain->width);
    for (QVCFG_SELFLD* sel = table->first_select; sel; sel = sel->next)
        column_copy(table, sel->engine_column, sel->value, sel->width);
    if (table->seq_field) table->seq_field->value = column_sequence(table);
    // Built after the values are copied, and without regard to marks, so the key describes the row
    // just read in full.
    build_key(table, false);
    return 0;
}

int32_t cdb_read_seq(QVCFG_CDB* table, int32_t* out) {
    *out = table->seq_field && table->dbfile ? column_sequence(table) : 0;
    return 0;
}

// Looks for a key above any possible number in the selection and steps back one entry. This moves
// the current row, so a caller that needs its old row must return to it.
int32_t cdb_highest_seq(QVCFG_CDB* table, int32_t* out) {
    *out = 0;
    QVCFG_DBFILE* files = files_of(table);
    if (!files || !table->seq_field) return -1;
    std::string key;
    auto add = [&key](const char* value, int32_t width) {
        std::string padded(size_t(width), ' ');
        text_copy_padded(padded.data(), value, width);
        key += padded;
    };
    if (domain_in_key(table)) add(table->domain_field->value, table->domain_field->width);
    for (const QVCFG_SELFLD* sel = table->first_select; sel; sel = sel->next)
        if (sel->flags & SEL_IN_FIRST_INDEX) add(sel->value, sel->width);
    // The byte 0xFF sorts above the digits: with rows 0001, 0002 and 0007 the search ends behind
    // 0007, and the step back lands on it.
    key.append(size_t(table->seq_field->width), '\xFF');
    int32_t rc = dbase::d4seek(files->data, key.c_str());
    if (rc == dbase::r4after || rc == dbase::r4eof) {
        rc = dbase::d4skip(files->data, -1);
        if (rc != 0) {
            files->position = rc;
            return not_found(table, rc);
        }
    } else if (rc != 0) {
        return table_fail(table, rc);
    }
    files->position = 0;
    // In an empty selection the step back reaches a row of another one. Marks are ignored here, so
    // such a row cannot pass as a partial match.
    if (cdb_row_matches(table, 0) != 1) return not_found(table, 0);
    *out = column_sequence(table);
    table->engine_error = 0;
    return 0;
}

int32_t cdb_goto_recno(QVCFG_CDB* table, const char* recno) {
    QVCFG_DBFILE* files = files_of(table);
    char* end = nullptr;
    const long number = recno ? std::strtol(recno, &end, 10) : 0;
    // Text after the leading digits is ignored, and base 10 reads "0000000012" as 12. Neither the
    // deleted mark nor the selection is checked, and the key values are not read again.
    if (!files || !recno || end == recno || number < 1 || number > INT32_MAX ||
        dbase::d4go(files->data, int32_t(number)) != 0)
        return table_fail(table, ECM_READR);
    files->position = 0;
    table->engine_error = 0;
    return 0;
}

int32_t cdb_recno_text(QVCFG_CDB* table, char* buffer) {
    QVCFG_DBFILE* files = files_of(table);
    const int32_t recno = files ? int32_t(dbase::d4recno(files->data)) : 0;
    // With closed files recno is 0, so the test ends before files is used.
    if (recno < 1 || files->position != 0) return table_fail(table, ECM_INVREC);
    zero_pad_number(buffer, recno, kRecnoDigits);
    return 0;
}

int32_t cdb_off_row(QVCFG_CDB* table) {
    return !table->dbfile || table->dbfile->position != 0 ? 1 : 0;
}

int32_t cdb_seek_rowid(QVCFG_CDB* table, const char* rowid) {
    QVCFG_DBFILE* files = files_of(table);
    const QVCFG_FLD* column = table->rowid_field;
    if (!files || !column || !column->name) return -1;
    const size_t name_length = std::strlen(column->name);
    const QVCFG_INDEX* index = table->first_index;
    // Takes the first index whose expression begins with the column's name, in either case.
    while (index && strncasecmp(index->expression, column->name, name_length) != 0)
        index = index->next;
    if (!index) return -1;
    // A blank identifier would match any row as a partial key.
    if (!rowid || rowid[0] == '\0') return not_found(table, dbase::r4eof);
    char tag_name[11];
    text_copy_cut(tag_name, sizeof tag_name, index->name);
    // The selected tag sets the order that later steps follow, so it is remembered here and put
    // back whatever the search finds.
    dbase::Tag4* previous = dbase::d4tag_selected(files->data);
    dbase::Tag4* tag = dbase::d4tag(files->data, tag_name);
    if (!tag) return -1;
    dbase::d4tag_select(files->data, tag);
    const int32_t rc = dbase::d4seek(files->data, rowid);
    const bool live = rc == 0 && !dbase::d4deleted(files->data);
    // The record number is taken while the search still holds its row; after the former tag is
    // back, d4go returns to that record.
    const int32_t recno = int32_t(dbase::d4recno(files->data));
    dbase::d4tag_select(files->data, previous);
    if (live) {
        files->position = dbase::d4go(files->data, recno);
        if (files->position == 0) {
            table->engine_error = 0;
            return 0;
        }
        return not_found(table, files->position);
    }
    if (rc == 0 || rc == dbase::r4after || rc == dbase::r4eof) {
        // A hit on a deleted row counts as no row, so position gets r4eof instead of 0.
        files->position = rc == 0 ? dbase::r4eof : rc;
        return not_found(table, files->position);
    }
    return table_fail(table, rc);
}
