// The B-tree of one tag, in the index file's blocks. A block holds a count, four unused bytes
// and items of (pointer, key); in a leaf the pointers are record numbers and the pointer after
// the last item is 0; in a branch they are child blocks, the key of an item is the highest key
// of its child, and the pointer after the last item leads to the child of the highest keys.
// Entries of equal keys stand in record number order.
#pragma once

#include <cstdint>

#include "engine.h"

namespace dbase {

// Positioning the tag's cursor. Each answers 0, r4eof (nothing there) or a reported error.
int tree_first(Tag4& tag);
int tree_last(Tag4& tag);
// First entry at or after (key, record); record 0 means the first entry of the key. A character
// key of `length` bytes below the key length compares as a prefix. Answers 0 when that entry's
// key equals the key (and the record when one is given), r4after, r4eof.
int tree_seek(Tag4& tag, const char* key, int length, int32_t record);
// One entry forwards (direction > 0) or backwards: 0, r4eof or r4bof.
int tree_step(Tag4& tag, int direction);
int32_t tree_record(Tag4& tag);
const char* tree_key(Tag4& tag);

// Adds an entry; answers 0 or a reported error.
int tree_insert(Tag4& tag, const char* key, int32_t record);
// Removes an entry; answers 0, r4entry when it is not there, or a reported error.
int tree_remove(Tag4& tag, const char* key, int32_t record);
// True when an entry of `key` belongs to a record other than `record`.
bool tree_has_other(Tag4& tag, const char* key, int32_t record);
// Empties the tag: its root becomes an empty leaf and every other block of it is freed.
int tree_clear(Tag4& tag);

}  // namespace dbase
