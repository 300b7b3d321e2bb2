// Tags: lookup by name, the selected order, and what a tag tells of itself.
#include <strings.h>

#include "engine.h"
#include "key_format.h"
#include "report.h"

namespace dbase {

// Case does not count, and the first match in index order wins. A null name matches no tag and is
// reported as an empty text.
Tag4* d4tag(Data4* data, const char* name) {
    for (auto& index : data->indexes)
        for (auto& tag : index->tags)
            if (name != nullptr && strcasecmp(tag->name.c_str(), name) == 0) return tag.get();
    if (data->code->report_tag_name) report(data->code, e4tag_name, {data->path.c_str(), name != nullptr ? name : ""});
    return nullptr;
}

// Null asks for the first tag. With tags A and B the answers run A, B, null; a tag that is not of
// this table gives null as well.
Tag4* d4tag_next(Data4* data, Tag4* tag) {
    bool after = tag == nullptr;
    for (auto& index : data->indexes)
        for (auto& each : index->tags) {
            if (after) return each.get();
            after = each.get() == tag;
        }
    return nullptr;
}

void d4tag_select(Data4* data, Tag4* tag) {
    data->selected = tag;
    if (tag != nullptr) tag->cursor_record = 0;
}

Tag4* d4tag_selected(const Data4* data) { return data->selected; }
const char* t4name(const Tag4* tag) { return tag->name.c_str(); }
const char* t4expr(const Tag4* tag) { return tag->expression.c_str(); }
const char* t4filter(const Tag4* tag) { return tag->filter.c_str(); }
char t4type(const Tag4* tag) { return tag->key_type; }
int t4key_len(const Tag4* tag) { return tag->key_len; }
int t4unique(const Tag4* tag) { return tag->unique; }
int t4descending(const Tag4* tag) { return tag->descending ? 1 : 0; }

// Computes from the record buffer without asking the filter. The answered pointer is the tag's own
// key buffer, so change_keys, fill_tags or another call here overwrites it.
int t4key_calc(Tag4* tag, const char** key) {
    compute_key_only(*tag, tag->index->data->record.data(), tag->key.data());
    *key = tag->key.data();
    return tag->key_len;
}

// Keys of other types have no number and answer 0, the same as a numeric key of zero.
double t4key_value(const Tag4* tag, const char* key) {
    switch (tag->key_type) {
        case 'N': return decode_number(key);
        case 'D': return decode_date(key);
        default: return 0;
    }
}

}  // namespace dbase
