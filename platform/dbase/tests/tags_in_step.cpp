/*
 * Compares each tag with keys worked out afresh from the records. One pass in record order notes
 * every record's key and whether the filter takes it; a walk along the tag then checks order,
 * repeats and count, and a seek for each held record checks that its key leads to it. The passes
 * move the same table handle, so each selects the order it needs first.
 */
#include "tags_in_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbase/dbase.h"

namespace dbase::test {
namespace {

// Key order as the tag keeps it: bytes for character keys, values for numbers and dates.
int order_of(Tag4* tag, const std::string& a, const std::string& b) {
    int order = 0;
    if (t4type(tag) == 'C') {
        order = a.compare(b);
    } else {
        // Keys that are not text are compared by the value they stand for, since their stored
        // bytes need not sort that way.
        const double x = t4key_value(tag, a.data()), y = t4key_value(tag, b.data());
        order = x < y ? -1 : (x > y ? 1 : 0);
    }
    // Turned round for a descending tag, so that a negative answer always means `a` comes first in
    // the tag.
    return t4descending(tag) ? -order : order;
}

int seek(Data4* data, Tag4* tag, const std::string& key) {
    if (t4type(tag) == 'C') return d4seek_n(data, key.data(), static_cast<int>(key.size()));
    return d4seek_double(data, t4key_value(tag, key.data()));
}

void check_tag(Data4* data, Tag4* tag, int32_t count) {
    SCOPED_TRACE(std::string("tag ") + t4name(tag));
    // One slot more than there are records, so record numbers, which start at 1, index directly;
    // slot 0 stays unused.
    std::vector<std::string> keys(static_cast<size_t>(count) + 1);
    std::vector<bool> held(keys.size(), false);
    // A tag without a filter gives a null expression here, and every record then counts as held.
    Expr4* filter = *t4filter(tag) != '\0' ? expr4parse(data, t4filter(tag)) : nullptr;
    size_t expected = 0;
    d4tag_select(data, nullptr);
    for (int32_t record = 1; record <= count; ++record) {
        ASSERT_EQ(d4go(data, record), 0);
        const char* key = nullptr;
        const int length = t4key_calc(tag, &key);
        keys[static_cast<size_t>(record)].assign(key, static_cast<size_t>(length));
        held[static_cast<size_t>(record)] = filter == nullptr || expr4true(filter) == 1;
        if (held[static_cast<size_t>(record)]) ++expected;
    }
    expr4free(filter);
    d4tag_select(data, tag);
    std::vector<bool> seen(keys.size(), false);
    size_t walked = 0;
    const std::string* last = nullptr;
    for (int rc = d4top(data); rc == 0; rc = d4skip(data, 1)) {
        const auto record = static_cast<size_t>(d4recno(data));
        // Must stop the check before the record number is used as an index below.
        ASSERT_TRUE(record >= 1 && record <= static_cast<size_t>(count)) << "record " << record;
        EXPECT_FALSE(seen[record]) << "record " << record << " walked twice";
        seen[record] = true;
        ++walked;
        if (last != nullptr) {
            // Equal keys may follow each other, so only a step backwards fails.
            EXPECT_LE(order_of(tag, *last, keys[record]), 0) << "before record " << record;
        }
        last = &keys[record];
    }
    // The count alone would miss a held record replaced by one the filter refuses; the seeks below
    // catch that.
    EXPECT_EQ(walked, expected);
    for (int32_t record = 1; record <= count; ++record) {
        if (!held[static_cast<size_t>(record)]) continue;
        const std::string& key = keys[static_cast<size_t>(record)];
        int rc = seek(data, tag, key);
        // Several records can share a key. If 2 and 5 do and the seek lands on 2, skipping goes on
        // to 5; it stops once the key changes, and the check below then fails.
        while (rc == 0 && d4recno(data) != record && keys[static_cast<size_t>(d4recno(data))] == key)
            rc = d4skip(data, 1);
        ASSERT_EQ(d4recno(data), record) << "not found by its key";
    }
}

}  // namespace

int expect_tags_in_step(const std::string& table) {
    Code4 code;
    code4init(&code);
    code.reports_off = true;
    Data4* data = d4open(&code, table.c_str());
    // An ASSERT cannot be used in a function that returns a value, so a failed open is recorded
    // here and the answer is 0.
    EXPECT_NE(data, nullptr) << table;
    int32_t count = 0;
    if (data != nullptr) {
        count = d4reccount(data);
        // Without this a table that lost all its tags would pass, as the loop would have nothing
        // to check.
        EXPECT_NE(d4tag_next(data, nullptr), nullptr) << "no tags";
        for (Tag4* tag = d4tag_next(data, nullptr); tag != nullptr; tag = d4tag_next(data, tag)) check_tag(data, tag, count);
        d4close(data);
    }
    code4init_undo(&code);
    return count;
}

}  // namespace dbase::test
