// Keeping the tags in step with the records: keys of a record image, changes between two
// images of a record, and filling a tag from all records.
#include <cstring>

#include "btree.h"
#include "engine.h"
#include "key_format.h"
#include "report.h"

namespace dbase {
namespace {

// Works on the tag's own buffers: in change_keys other_key holds the old key and key the new one.
bool same_key(const Tag4& tag) { return std::memcmp(tag.key.data(), tag.other_key.data(), static_cast<size_t>(tag.key_len)) == 0; }

int duplicate(Data4& data, Tag4& tag) {
    return report(data.code, e4unique, {data.path.c_str(), tag.name.c_str()});
}

}  // namespace

// Leaves the tag's filter out of account; compute_key is the one that asks it. Dates are evaluated
// as numbers too, then encoded in their own way.
void compute_key_only(Tag4& tag, const char* record, char* out) {
    switch (tag.key_type) {
        case 'N': encode_number(tag.key_expr->eval_number(record), out); break;
        case 'D': encode_date(tag.key_expr->eval_number(record), out); break;
        default: tag.key_expr->eval_text(record, out); break;
    }
}

// False means that the filter keeps the record out of the tag; `out` is then not written and holds
// no key of this record.
bool compute_key(Tag4& tag, const char* record, char* out) {
    if (tag.filter_expr != nullptr && !tag.filter_expr->eval_logical(record)) return false;
    compute_key_only(tag, record, out);
    return true;
}

// A null `before` stands for a record with no old keys, a null `after` for one with no new keys.
// The first pass looks for duplicates in all tags, so an e4unique clash in the last tag is found
// before an entry of the first has changed. The later passes rely on the flags and key buffers it
// leaves in the tags. Answers r4unique when a tag left the new key out.
int change_keys(Data4& data, int32_t record, const char* before, const char* after) {
    int result = 0;
    for (auto& index : data.indexes)
        for (auto& tag : index->tags) {
            tag->old_in = before != nullptr && compute_key(*tag, before, tag->other_key.data());
            tag->new_in = after != nullptr && compute_key(*tag, after, tag->key.data());
            if (tag->old_in && tag->new_in && same_key(*tag)) {
                // An unchanged key still needs its entry when d4remove_keys took it away.
                int found = tree_seek(*tag, tag->key.data(), tag->key_len, record);
                if (found < 0) return found;
                // Zero from tree_seek means the entry is there, so both flags go off and the tag
                // is left alone; otherwise new_in stays set and the entry is inserted below.
                tag->old_in = false;
                tag->new_in = found != 0;
            }
            tag->keep_out = false;
            if (!tag->new_in || tag->unique == 0 || !tree_has_other(*tag, tag->key.data(), record)) continue;
            if (tag->unique == e4unique) return duplicate(data, *tag);
            tag->keep_out = true;
            result = r4unique;
        }
    // The mark goes first, before any block or record changes.
    for (auto& index : data.indexes)
        for (auto& tag : index->tags)
            if (tag->old_in || (tag->new_in && !tag->keep_out)) {
                int rc = mark_writing(*index);
                if (rc != 0) return rc;
                // One mark covers the whole index, so its other tags need no look.
                break;
            }
    for (auto& index : data.indexes)
        for (auto& tag : index->tags) {
            if (tag->old_in) {
                int rc = tree_remove(*tag, tag->other_key.data(), record);
                if (rc < 0) return rc;
            }
            if (tag->new_in && !tag->keep_out) {
                int rc = tree_insert(*tag, tag->key.data(), record);
                if (rc < 0) return rc;
            }
        }
    return result;
}

int rebuild_index(Index4& index) {
    WriteLock lock(*index.data);
    int rc = lock.acquire();
    if (rc != 0) return rc;
    int result = fill_tags(index);
    if (result < 0) return result;
    rc = lock.release();
    // An error of the release goes before r4unique, which would otherwise hide it.
    return rc != 0 ? rc : result;
}

// Overwrites data.before, which serves as the read buffer. Records go in by rising number, so of
// two equal keys in records 3 and 7 the entry of 3 stays, 7 is left out and the answer becomes
// r4unique; in an e4unique tag the fill stops there with an error.
int fill_tags(Index4& index) {
    Data4& data = *index.data;
    int rc = mark_writing(index);
    if (rc != 0) return rc;
    for (auto& tag : index.tags) {
        rc = tree_clear(*tag);
        if (rc != 0) return rc;
    }
    int result = 0;
    for (int32_t record = 1; record <= data.record_count; ++record) {
        rc = read_record(data, record, data.before.data());
        if (rc != 0) return rc;
        for (auto& tag : index.tags) {
            if (!compute_key(*tag, data.before.data(), tag->key.data())) continue;
            if (tag->unique != 0 && tree_has_other(*tag, tag->key.data(), record)) {
                if (tag->unique == e4unique) return duplicate(data, *tag);
                result = r4unique;
                continue;
            }
            rc = tree_insert(*tag, tag->key.data(), record);
            if (rc != 0) return rc;
        }
    }
    return result;
}

// Needs a current record. The keys come from the stored image, not from the record buffer, which
// may hold other values by now. The record itself stays, and change_keys puts a missing entry back
// even when the key is unchanged.
int d4remove_keys(Data4* data) {
    if (data->recno < 1 || data->recno > data->record_count || data->eof) return report(data->code, e4parm, {data->path.c_str(), "d4remove_keys"});
    WriteLock lock(*data);
    int rc = lock.acquire();
    if (rc != 0) return rc;
    for (auto& index : data->indexes)
        for (auto& tag : index->tags) {
            if (!compute_key(*tag, data->stored.data(), tag->other_key.data())) continue;
            rc = mark_writing(*index);
            if (rc != 0) return rc;
            rc = tree_remove(*tag, tag->other_key.data(), data->recno);
            if (rc < 0) return rc;
        }
    return lock.release();
}

}  // namespace dbase
