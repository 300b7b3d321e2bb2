// The rows a statement visits: the key range that its condition gives in the cursor's index,
// the start position, and the qualifying of each row on the way.
#include <cstring>
#include <vector>

#include "sql/sql_error_codes.h"
#include "statement/sql_run.h"

namespace {

enum class Bound { START, END };

const SV_INDEX* cursor_index(const SqlRun& run) {
    const SV_TABLE* table = run.table();
    if (run.cursor->index < 0 || size_t(run.cursor->index) >= table->indexes.size()) return nullptr;
    return &table->indexes[size_t(run.cursor->index)];
}

dbase::Tag4* index_tag(const SqlRun& run) {
    const SV_INDEX* index = cursor_index(run);
    return index ? dbase::d4tag(run.table()->data, index->tag_name.c_str()) : nullptr;
}

// The key of the record buffer in the tag; false when it cannot be computed.
bool key_of(dbase::Tag4* tag, SV_KEY& key) {
    const char* bytes = nullptr;
    const int length = dbase::t4key_calc(tag, &bytes);
    if (length < 0) return false;
    if (dbase::t4type(tag) == 'C') {
        key.kind = SV_KEY_TEXT;
        key.text.assign(bytes, size_t(length));
    } else {
        key.kind = SV_KEY_NUMBER;
        key.number = dbase::t4key_value(tag, bytes);
    }
    return true;
}

int compare_keys(const SV_KEY& a, const SV_KEY& b) {
    // Both keys must come from the same tag, since only the kind of a is looked at. Texts compare
    // by bytes, and a shorter one sorts before a longer one that begins with it.
    if (a.kind == SV_KEY_NUMBER) return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    const size_t common = std::min(a.text.size(), b.text.size());
    const int order = std::memcmp(a.text.data(), b.text.data(), common);
    if (order != 0) return order;
    return a.text.size() < b.text.size() ? -1 : (a.text.size() > b.text.size() ? 1 : 0);
}

// The width that a key column takes in a key of several columns.
size_t key_width(const SV_COLUMN& column) {
    switch (column.type) {
    case 'D': return 8;
    case 'L': return 1;
    default: return size_t(column.width);
    }
}

bool used_for(Bound bound, int16_t code) {
    switch (code) {
    case SQLW_EQ:
    case SQLW_IS:
    case SQLW_IS_NOT_NULL: return true;
    case SQLW_GT:
    // Bounds are inclusive even for a strict comparison: a > 5 starts at key 5, and the condition
    // test in sql_qualify passes the rows equal to 5 over.
    case SQLW_GE: return bound == Bound::START;
    case SQLW_LT:
    case SQLW_LE: return bound == Bound::END;
    default: return false;
    }
}

// One bound of the range: false when the condition gives none.
bool build_bound(SqlRun& run, Bound bound, const SV_INDEX& index, dbase::Tag4* tag, SV_KEY& key) {
    SV_TABLE* table = run.table();
    // A blank record buffer that no move writes back.
    if (dbase::d4append_start(table->data) != 0) return false;
    std::vector<bool> constrained(index.key_columns.size(), false);
    bool have = false;
    for (const SV_CONDITION_ITEM& item : run.statement().condition) {
        // A bound taken from one side of an OR, or from under a NOT, could cut off rows that the
        // condition accepts.
        if (item.code == SQLW_OR || item.code == SQLW_NOT) return false;
        if (!used_for(bound, item.code)) continue;
        const int32_t column = sql_column_of(table, item.column.text);
        size_t place = 0;
        while (place < index.key_columns.size() && index.key_columns[place] != column) ++place;
        if (place == index.key_columns.size()) continue;
        SV_COLUMN& target = table->columns[size_t(column)];
        const SqlValue value = sql_predicate_value(run, item);
        if (!sql_assignable(target, value)) continue;
        // The key is computed from the record buffer, so the value is written there for a trial,
        // and these bytes bring the earlier value back if it is rejected.
        const std::string before(dbase::f4ptr(target.field), size_t(target.width));
        sql_assign(target, value);
        SV_KEY candidate;
        if (!key_of(tag, candidate)) return false;
        const int order = have ? compare_keys(candidate, key) : 0;
        // The first value for a key column is taken as it is; a later one replaces it only if it
        // widens the range. For a >= 8 AND a >= 3 the start becomes 3, and rows below 8 fail the
        // condition later.
        if (!constrained[place] || (bound == Bound::START ? order < 0 : order > 0)) {
            key = candidate;
            have = true;
            constrained[place] = true;
        } else {
            dbase::f4assign_n(target.field, before.data(), int(before.size()));
        }
    }
    // The index is sorted by its first key column, so a limit on a later column alone gives no
    // range.
    if (!have || !constrained[0]) return false;
    if (key.kind == SV_KEY_TEXT) {
        // Columns after the unbroken run of constrained ones are filled with blanks for the start
        // and ~ for the end. For key columns of widths 3 and 2 and a = 'ABC', the offset is 3, the
        // start key is ABC and two blanks, and the end key is ABC~~.
        size_t offset = 0, place = 0;
        while (place < constrained.size() && constrained[place])
            offset += key_width(table->columns[size_t(index.key_columns[place++])]);
        if (place < constrained.size() && offset < key.text.size())
            std::fill(key.text.begin() + long(offset), key.text.end(),
                      bound == Bound::START ? ' ' : '~');
    }
    return true;
}

// Turns the result of a move into the cursor's state: a record number on a row, -1 off either end,
// 0 after an engine failure. The table's own copy changes only when the move succeeded.
int32_t landed(SqlRun& run, int rc) {
    SV_TABLE* table = run.table();
    if (rc < 0) {
        run.cursor->current = 0;
        return sv_set_error(SQLERR_ENGINE);
    }
    const bool off = dbase::d4eof(table->data) || dbase::d4bof(table->data) || rc == dbase::r4eof ||
                     rc == dbase::r4bof;
    run.cursor->current = off ? -1 : dbase::d4recno(table->data);
    table->current = run.cursor->current;
    return 0;
}

}  // namespace

// has_start and has_end come in as wishes and go out as the bounds found. The work overwrites the
// record buffer, so it has to come before sql_position_start.
void sql_build_key_range(SqlRun& run) {
    SV_CURSOR* cursor = run.cursor;
    if (!cursor->has_start && !cursor->has_end) return;
    const SV_INDEX* index = cursor_index(run);
    dbase::Tag4* tag = index_tag(run);
    if (!index || !tag || index->key_columns.empty() || run.statement().condition.empty() ||
        dbase::t4type(tag) == 'L') {
        cursor->has_start = cursor->has_end = false;
        return;
    }
    // An OR or a NOT anywhere leaves no range at all: each walk gives up at it.
    const bool start = build_bound(run, Bound::START, *index, tag, cursor->start_key);
    const bool end = build_bound(run, Bound::END, *index, tag, cursor->end_key);
    cursor->has_start = start;
    cursor->has_end = end;
}

int32_t sql_position_start(SqlRun& run) {
    SV_CURSOR* cursor = run.cursor;
    dbase::Data4* data = run.table()->data;
    const bool backward = cursor->direction < 0;
    const bool keyed = backward ? cursor->has_end : cursor->has_start;
    dbase::Tag4* tag = index_tag(run);
    if (!keyed || !tag) return landed(run, backward ? dbase::d4bottom(data) : dbase::d4top(data));
    const SV_KEY& key = backward ? cursor->end_key : cursor->start_key;
    int rc = key.kind == SV_KEY_NUMBER ? dbase::d4seek_double(data, key.number)
                                       : dbase::d4seek_n(data, key.text.data(), int(key.text.size()));
    if (rc == dbase::r4eof) {
        if (backward) return landed(run, dbase::d4bottom(data));
        cursor->current = run.table()->current = -1;
        return 0;
    }
    // A seek finds the first of several equal keys, but a backward walk starts at the last. With
    // keys 3, 5, 5, 7 and 5 sought, the loop stops on 7 and the skip back lands on the second 5.
    if (rc == 0 && backward) {
        // Past every row whose key is not greater than the key sought, then one row back.
        SV_KEY row;
        while (rc == 0 && !dbase::d4eof(data) && key_of(tag, row) && compare_keys(row, key) <= 0)
            rc = dbase::d4skip(data, 1);
        if (rc >= 0) rc = dbase::d4skip(data, -1);
    }
    return landed(run, rc);
}

SqlRow sql_qualify(SqlRun& run, int32_t& eval_error) {
    SV_CURSOR* cursor = run.cursor;
    SV_TABLE* table = run.table();
    if (cursor->current <= 0) return SqlRow::END;
    cursor->current = dbase::d4recno(table->data);
    table->current = cursor->current;
    const bool forward = cursor->direction >= 0;
    // Only the far bound is tested, since the start position took care of the near one; a row
    // whose key equals the bound still belongs.
    if (forward ? cursor->has_end : cursor->has_start) {
        SV_KEY row;
        dbase::Tag4* tag = index_tag(run);
        if (tag && key_of(tag, row)) {
            const int order = compare_keys(row, forward ? cursor->end_key : cursor->start_key);
            if (forward ? order > 0 : order < 0) return SqlRow::END;
        }
    }
    // Counts deleted and rejected rows too, but not the row that ended the range.
    ++cursor->rows_read;
    if (dbase::d4deleted(table->data)) return SqlRow::PASS;
    if (run.statement().condition.empty()) return SqlRow::ACT;
    bool truth = false;
    const int32_t failed = sql_condition_true(run, truth);
    if (failed != 0) {
        // One row that cannot be evaluated does not end the scan; a later failure overwrites this
        // code.
        eval_error = failed;
        return SqlRow::PASS;
    }
    return truth ? SqlRow::ACT : SqlRow::PASS;
}

int32_t sql_step(SqlRun& run) {
    return landed(run, dbase::d4skip(run.table()->data, run.cursor->direction >= 0 ? 1 : -1));
}
