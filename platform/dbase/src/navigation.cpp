// Moves: top, bottom, skip, go and seek, in the selected tag's order or in record order.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "btree.h"
#include "engine.h"
#include "expr_values.h"
#include "key_format.h"
#include "report.h"

namespace dbase {
namespace {

// Every move first writes a changed record and, without a lock, reads the file's state again.
int begin_move(Data4& data) {
    // A failed settle skips the refresh, and the callers stop at any nonzero result, before the
    // position changes.
    int rc = settle(data);
    if (rc == 0) rc = refresh(data);
    data.appending = false;
    return rc;
}

// Makes the tag's current entry the current record.
int load_entry(Data4& data, Tag4& tag) {
    int32_t record = tree_record(tag);
    // An entry that points outside the data file is reported as an index error instead of being
    // loaded.
    if (record < 1 || record > data.record_count)
        return report(data.code, e4index, {tag.index->path.c_str(), tag.name.c_str()});
    // The cursor's version is kept across the load and written back with the record number, so
    // that find_current can recognise the position at the next skip even if the load touched these
    // fields.
    const uint64_t version = tag.cursor_version;
    int rc = load_record(data, record);
    tag.cursor_record = record;
    tag.cursor_version = version;
    return rc;
}

// Answer of a tree positioning: the record is loaded, or end of file is set.
int land(Data4& data, Tag4& tag, int found) {
    if (found == r4eof) {
        set_eof(data);
        return r4eof;
    }
    if (found < 0) return found;
    int rc = load_entry(data, tag);
    // A failed load outweighs the result of the search; otherwise `found` passes through, so that
    // a seek still tells an exact match (0) from r4after.
    return rc != 0 ? rc : found;
}

// Puts the tag's cursor on the current record's entry. Answers 0, r4after when the entry is
// missing (the cursor then stands on the entry after the record's key), or an error.
int find_current(Data4& data, Tag4& tag) {
    // The cursor can be used as it stands only if it was set for this record, the index has not
    // changed version since, and it still has a path in the tree. Otherwise the entry is searched
    // again by key.
    if (tag.cursor_record == data.recno && tag.cursor_version == tag.index->version && !tag.path.empty())
        return 0;
    compute_key_only(tag, data.stored.data(), tag.other_key.data());
    // A record that the tag's filter leaves out has no entry. It is searched with record 0, as
    // seek_key does, and a match then belongs to another record, so it counts as missing too.
    bool has_key = tag.filter_expr == nullptr || tag.filter_expr->eval_logical(data.stored.data());
    int rc = tree_seek(tag, tag.other_key.data(), tag.key_len, has_key ? data.recno : 0);
    if (rc == 0 && has_key) return 0;
    if (rc < 0) return rc;
    if (data.code->report_skip)
        return report(data.code, e4entry, {tag.index->path.c_str(), tag.name.c_str()});
    return rc == r4eof ? r4eof : r4after;
}

int skip_in_tag(Data4& data, Tag4& tag, int64_t count) {
    int rc = find_current(data, tag);
    if (rc < 0) return rc;
    if (rc == r4eof) {
        set_eof(data);
        return r4eof;
    }
    // A missing entry leaves the cursor on the next one, which is one step forward already.
    int64_t steps = count < 0 ? -count : count;
    // With the current entry missing, a skip of 1 takes no step and lands on the entry the cursor
    // already stands on, while a skip of -1 still takes one step back from there.
    if (rc == r4after && count > 0) --steps;
    const int direction = count > 0 ? 1 : -1;
    for (int64_t i = 0; i < steps; ++i) {
        rc = tree_step(tag, direction);
        if (rc == r4eof) {
            set_eof(data);
            return r4eof;
        }
        if (rc == r4bof) {
            // Stepping before the first entry leaves the first record current. The bof flag is set
            // after the landing, so that loading the record cannot leave it cleared.
            rc = land(data, tag, tree_first(tag));
            data.bof = true;
            return rc != 0 ? rc : r4bof;
        }
        if (rc < 0) return rc;
    }
    return land(data, tag, 0);
}

int skip_in_records(Data4& data, int64_t count) {
    // The sum is 64 bits wide, so a large skip cannot wrap around before the range checks. From
    // record 5, a skip of -10 gives -5 and ends on record 1 with r4bof; in an empty file it ends
    // at end of file.
    int64_t target = data.recno + count;
    if (target > data.record_count) {
        set_eof(data);
        return r4eof;
    }
    if (target < 1) {
        if (data.record_count == 0) {
            set_eof(data);
            return r4eof;
        }
        int rc = load_record(data, 1);
        data.bof = true;
        return rc != 0 ? rc : r4bof;
    }
    return load_record(data, static_cast<int32_t>(target));
}

Tag4* seek_tag(Data4& data) {
    // With no tag selected, the search uses the first one but does not select it, so a later skip
    // still follows record order.
    if (data.selected != nullptr) return data.selected;
    Tag4* first = d4tag_next(&data, nullptr);
    if (first == nullptr) report(data.code, e4index, {data.path.c_str(), "no tag to search"});
    return first;
}

int seek_key(Data4& data, Tag4& tag, const char* key, int length) {
    return land(data, tag, tree_seek(tag, key, length, 0));
}

}  // namespace

int d4top(Data4* data) {
    int rc = begin_move(*data);
    if (rc != 0) return rc;
    if (data->selected != nullptr) return land(*data, *data->selected, tree_first(*data->selected));
    if (data->record_count == 0) {
        set_eof(*data);
        return r4eof;
    }
    return load_record(*data, 1);
}

int d4bottom(Data4* data) {
    int rc = begin_move(*data);
    if (rc != 0) return rc;
    if (data->selected != nullptr) return land(*data, *data->selected, tree_last(*data->selected));
    if (data->record_count == 0) {
        set_eof(*data);
        return r4eof;
    }
    return load_record(*data, data->record_count);
}

int d4skip(Data4* data, int32_t skip) {
    int64_t count = skip;  // wide enough that a step taken off any count cannot overflow
    // Record number 0 means that no record is current, as after d4pack. Going to the top uses up
    // the first forward step: a skip of 1 ends on the first record, a skip of 3 on the third.
    if (data->recno == 0) {
        int rc = d4top(data);
        if (rc != 0 || count == 0) return rc;
        --count;
        if (count == 0) return 0;
    }
    // End of file lies one step behind the last record: a skip of -1 ends on the bottom record,
    // and -3 goes to the bottom and then two further back.
    if (data->eof) {
        if (count >= 0) return r4eof;
        int rc = d4bottom(data);
        if (rc != 0 || count == -1) return rc;
        ++count;
    }
    int rc = begin_move(*data);
    if (rc != 0) return rc;
    if (count == 0) return 0;
    if (data->selected != nullptr) return skip_in_tag(*data, *data->selected, count);
    return skip_in_records(*data, count);
}

int d4go(Data4* data, int32_t record) {
    int rc = begin_move(*data);
    if (rc != 0) return rc;
    // A number out of range loads nothing; report_go chooses between a reported e4entry and a
    // plain r4entry.
    if (record < 1 || record > data->record_count) {
        if (data->code->report_go) return report(data->code, e4entry, {data->path.c_str(), std::to_string(record).c_str()});
        return r4entry;
    }
    return load_record(*data, record);
}

int d4seek_n(Data4* data, const char* key, int length) {
    Tag4* tag = seek_tag(*data);
    if (tag == nullptr) return e4index;
    int rc = begin_move(*data);
    if (rc != 0) return rc;
    const std::string_view text(key, static_cast<size_t>(std::max(length, 0)));
    // Text for a numeric or date tag is converted first, because those keys compare as whole
    // values and not by prefix.
    if (tag->key_type == 'N') return d4seek_double(data, expr::parse_number(text));
    if (tag->key_type == 'D') return d4seek_double(data, expr::julian_day(text));
    // A text shorter than the key searches by prefix; a longer one is cut to the key length, so
    // that the comparison stays within the stored keys.
    return seek_key(*data, *tag, key, std::clamp(length, 0, tag->key_len));
}

int d4seek(Data4* data, const char* key) {
    // A null key is searched as an empty text, since strlen must not be given a null pointer.
    return d4seek_n(data, key, key != nullptr ? static_cast<int>(std::strlen(key)) : 0);
}

int d4seek_double(Data4* data, double value) {
    Tag4* tag = seek_tag(*data);
    if (tag == nullptr) return e4index;
    int rc = begin_move(*data);
    if (rc != 0) return rc;
    if (tag->key_type == 'N')
        encode_number(value, tag->key.data());
    else if (tag->key_type == 'D')
        encode_date(value, tag->key.data());
    else
        return report(data->code, e4parm, {data->path.c_str(), "d4seek_double on a character tag"});
    return seek_key(*data, *tag, tag->key.data(), tag->key_len);
}

}  // namespace dbase
