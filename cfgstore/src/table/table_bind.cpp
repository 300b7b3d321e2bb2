// Binding a table of the model to the columns of its open data file.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "table/table_state.h"
#include "table/table_text.h"

namespace {

constexpr int32_t kEngineNameWidth = 10;

// The engine column of a model name (the file keeps at most 10 characters), or -1.
int32_t engine_column_of(const QVCFG_DBFILE* files, const char* name) {
    // Names that agree in their first 10 characters find the same column: "CUSTOMER_NUMBER" is
    // looked up as "CUSTOMER_N".
    if (!name) return -1;
    char stored[kEngineNameWidth + 1];
    text_copy_cut(stored, sizeof stored, name);
    return dbase::d4field_number(files->data, stored);
}

int32_t engine_width(const QVCFG_DBFILE* files, int32_t column) {
    return dbase::f4len(dbase::d4field_j(files->data, column));
}

// The field's buffers were made with the model's width: a wider file column is read only as
// far as the buffer reaches.
int32_t bounded_width(const QVCFG_DBFILE* files, int32_t column, int32_t buffer_width) {
    // With a buffer width of 8, a file column of 12 gives 8 and one of 6 gives 6.
    return std::min(engine_width(files, column), buffer_width);
}

// Also sees the selects that add_key_only_selects has just linked, so a component that occurs
// twice in the expression gets one select field only.
bool is_key_field(const QVCFG_CDB* table, const char* name) {
    if (table->domain_field && strcasecmp(table->domain_field->name, name) == 0) return true;
    if (table->seq_field && strcasecmp(table->seq_field->name, name) == 0) return true;
    for (const QVCFG_SELFLD* sel = table->first_select; sel; sel = sel->next)
        if (strcasecmp(sel->name, name) == 0) return true;
    return false;
}

bool has_data_column(const QVCFG_CDB* table, const char* name) {
    for (const QVCFG_FLD* fld = table->first_field; fld; fld = fld->next)
        if (fld_kind(fld) == FLD_KIND_DATA && strcasecmp(fld->name, name) == 0) return true;
    return false;
}

// A select field for a key component that the definition does not select on, laid out as the
// model lays out its select fields (one block: record, value, saved value).
QVCFG_SELFLD* key_only_select(const QVCFG_CDB* table, const char* name, int32_t width) {
    const size_t buffer = size_t(width) + 1;
    auto* sel = static_cast<QVCFG_SELFLD*>(std::calloc(1, sizeof(QVCFG_SELFLD) + 2 * buffer));
    if (!sel) return nullptr;
    // Both buffers lie behind the record in the same zeroed block and start as empty texts; only
    // the name is a separate allocation.
    sel->value = reinterpret_cast<char*>(sel + 1);
    sel->saved_value = sel->value + buffer;
    sel->name = static_cast<char*>(std::malloc(std::strlen(name) + 1));
    if (!sel->name) {
        std::free(sel);
        return nullptr;
    }
    std::strcpy(sel->name, name);
    sel->width = width;
    sel->engine_column = -1;
    // SEL_NEW stays unset: that is how a later table_bind_columns tells this field from a declared
    // one.
    sel->flags = SEL_IN_FIRST_INDEX | (has_data_column(table, name) ? uint32_t(SEL_IS_COLUMN) : 0u);
    return sel;
}

// Links a key-only select field for every component of the first index's expression that is
// neither the domain, a select nor the sequence field, in the order of the expression: each
// goes behind the select field of the component before it.
int32_t add_key_only_selects(QVCFG_CDB* table, QVCFG_DBFILE* files) {
    const char* part = table->first_index->expression;
    // Points to the link where the next new field goes. With domain DOM, select K2 and the
    // expression "DOM+K1+K2", DOM leaves it at the head, K1 is linked there, and K2 moves it
    // behind itself: the list becomes K1, K2.
    QVCFG_SELFLD** place = &table->first_select;
    while (part && *part) {
        const char* end = std::strchr(part, '+');
        const std::string name(part, end ? size_t(end - part) : std::strlen(part));
        // Null after the last component ends the loop; an empty component, as between two plus
        // signs, is skipped.
        part = end ? end + 1 : nullptr;
        if (name.empty()) continue;
        if (!is_key_field(table, name.c_str())) {
            const int32_t column = engine_column_of(files, name.c_str());
            if (column < 1) return ECM_READF;
            QVCFG_SELFLD* sel = key_only_select(table, name.c_str(), engine_width(files, column));
            if (!sel) return ECM_NOMEM;
            sel->engine_column = column;
            sel->next = *place;
            *place = sel;
            place = &sel->next;
            continue;
        }
        // The component already has its place. A domain or sequence name that matches no select
        // leaves the insertion point where it was.
        for (QVCFG_SELFLD** at = &table->first_select; *at; at = &(*at)->next)
            if (strcasecmp((*at)->name, name.c_str()) == 0) place = &(*at)->next;
    }
    return 0;
}

// The bytes of the value block: every field's buffer with its terminator.
size_t value_block_size(const QVCFG_CDB* table) {
    size_t block = 0;
    for (const QVCFG_FLD* fld = table->first_field; fld; fld = fld->next)
        block += size_t(std::max(fld->width, 0)) + 1;
    // Never 0, so a null answer from calloc can only mean that memory ran out.
    return block ? block : 1;
}

}  // namespace

// Needs at least one index. The steps build on each other: declared selects are bound before the
// key-only ones are added, and the value block is laid out last because it depends on the field
// widths set here. On failure, buffers already made stay in files for table_release_buffers, and
// key-only selects already linked stay in the table.
int32_t table_bind_columns(QVCFG_CDB* table, QVCFG_DBFILE* files) {
    const char* first_expression = table->first_index->expression;
    files->key_length = 0;
    // One key buffer serves every index, so it takes the longest key.
    for (const QVCFG_INDEX* index = table->first_index; index; index = index->next)
        files->key_length = std::max(files->key_length, index->key_length);
    files->key = static_cast<char*>(std::calloc(size_t(files->key_length) + 1, 1));
    if (!files->key) return ECM_NOMEM;

    for (QVCFG_FLD* fld = table->first_field; fld; fld = fld->next) {
        if (fld_kind(fld) != FLD_KIND_DATA) continue;
        fld->engine_column = engine_column_of(files, fld->name);
        if (fld->engine_column < 1) return ECM_INVFLD;
        // The file's full width can be taken, since the buffer for this field is made further down
        // from this very width.
        fld->width = engine_width(files, fld->engine_column);
    }
    if (QVCFG_DOMFLD* domain = table->domain_field) {
        domain->engine_column = engine_column_of(files, domain->name);
        if (domain->engine_column < 1) return ECM_INVFLD;
        domain->width = bounded_width(files, domain->engine_column, domain->width);
        // Assigned rather than added, so a flag from an earlier binding does not survive.
        domain->flags = expr_has_component(first_expression, domain->name) ? uint32_t(SEL_IN_FIRST_INDEX) : 0u;
    }
    if (QVCFG_SEQFLD* seq = table->seq_field) {
        files->seq_column = engine_column_of(files, seq->name);
        if (files->seq_column < 1) return ECM_INVFLD;
        seq->width = engine_width(files, files->seq_column);
    }
    files->free_selects = 0;
    for (QVCFG_SELFLD* sel = table->first_select; sel; sel = sel->next) {
        const bool declared = sel->flags & SEL_NEW;  // else key-only, from an earlier opening
        sel->engine_column = engine_column_of(files, sel->name);
        // A missing declared column is a fault of the definition; a missing key-only column means
        // the file does not match its index expression.
        if (sel->engine_column < 1) return declared ? ECM_INVFLD : ECM_READF;
        sel->width = bounded_width(files, sel->engine_column, sel->width);
        if (!declared) continue;
        if (expr_has_component(first_expression, sel->name)) sel->flags |= SEL_IN_FIRST_INDEX;
        else files->free_selects++;
    }
    if (const int32_t failed = add_key_only_selects(table, files)) return failed;

    const size_t block = value_block_size(table);
    files->values = static_cast<char*>(std::calloc(block, 1));
    if (!files->values) return ECM_NOMEM;
    // Fields lie one behind the other, each with its terminator: widths 10 and 4 start at offsets
    // 0 and 11 and take 16 bytes.
    char* slot = files->values;
    for (QVCFG_FLD* fld = table->first_field; fld; fld = fld->next) {
        fld->value = slot;
        slot += std::max(fld->width, 0) + 1;
    }
    return 0;
}

// The block size is worked out again from the field widths, so these must be the same as when the
// block was made.
void table_clear_buffers(QVCFG_CDB* table, QVCFG_DBFILE* files) {
    if (files->key) std::memset(files->key, 0, size_t(files->key_length) + 1);
    if (files->values) std::memset(files->values, 0, value_block_size(table));
}

// Pointers are reset after the free, so a second call does no harm and no field keeps pointing
// into the freed block.
void table_release_buffers(QVCFG_CDB* table, QVCFG_DBFILE* files) {
    std::free(files->key);
    files->key = nullptr;
    std::free(files->values);
    files->values = nullptr;
    for (QVCFG_FLD* fld = table->first_field; fld; fld = fld->next) fld->value = nullptr;
}

// The view points into the engine's record buffer, without a terminator, and follows whatever that
// buffer holds next; callers that keep the text need a copy. An unbound column gives a default
// view.
ColumnText column_view(const QVCFG_CDB* table, int32_t engine_column) {
    ColumnText view;
    if (!table->dbfile || engine_column < 1) return view;
    const dbase::Field4* field = dbase::d4field_j(table->dbfile->data, engine_column);
    if (!field) return view;
    view.bytes = dbase::f4ptr(field);
    view.length = size_t(dbase::f4len(field));
    while (view.length > 0 && view.bytes[view.length - 1] == ' ') --view.length;
    return view;
}

// The buffer needs width + 1 bytes: "ABCDEF" with width 4 gives "ABCD".
void column_copy(const QVCFG_CDB* table, int32_t engine_column, char* buffer, int32_t width) {
    const ColumnText view = column_view(table, engine_column);
    const size_t length = std::min(view.length, size_t(std::max(width, 0)));
    std::memcpy(buffer, view.bytes, length);
    buffer[length] = '\0';
}

std::string column_trimmed(const QVCFG_CDB* table, int32_t engine_column) {
    const ColumnText view = column_view(table, engine_column);
    return std::string(view.bytes, view.length);
}

void column_assign(QVCFG_CDB* table, int32_t engine_column, const char* text) {
    if (!table->dbfile || engine_column < 1) return;
    dbase::f4assign(dbase::d4field_j(table->dbfile->data, engine_column), text);
}

// The table must be open: dbfile is used without a test.
int32_t column_sequence(const QVCFG_CDB* table) {
    const ColumnText view = column_view(table, table->dbfile->seq_column);
    int32_t value = 0;
    // Stops at the first character that is not a digit: "0042" gives 42, "12A7" gives 12, a blank
    // column 0. The unsigned arithmetic lets an overlong number wrap instead of overflowing a
    // signed value.
    for (size_t i = 0; i < view.length && view.bytes[i] >= '0' && view.bytes[i] <= '9'; ++i)
        value = int32_t(uint32_t(value) * 10u + uint32_t(view.bytes[i] - '0'));
    return value;
}
