#include "btree.h"

#include <cstring>
#include <utility>
#include <vector>

#include "byte_order.h"
#include "key_format.h"
#include "report.h"

namespace dbase {
namespace {

constexpr int kNodeHead = 8;
constexpr size_t kMaxDepth = 24;

int32_t count_of(const char* node) { return static_cast<int32_t>(get32(node)); }
char* item(const Tag4& tag, char* node, int i) { return node + kNodeHead + i * tag.item_len; }
uint32_t pointer(const Tag4& tag, char* node, int i) { return get32(item(tag, node, i)); }
const char* key_of(const Tag4& tag, char* node, int i) { return item(tag, node, i) + 4; }
bool is_branch(const Tag4& tag, char* node) { return pointer(tag, node, count_of(node)) != 0; }

int damaged(Tag4& tag) {
    tag.cursor_record = 0;
    return report(tag.index->data->code, e4index, {tag.index->path.c_str(), tag.name.c_str()});
}

// The node at `page` with its count checked against the block; null when damaged.
char* node_at(Tag4& tag, uint32_t page, bool for_write) {
    char* node = index_block(*tag.index, page, for_write);
    if (node == nullptr) return nullptr;
    int32_t n = count_of(node);
    if (n < 0 || n > tag.max_keys) {
        damaged(tag);
        return nullptr;
    }
    return node;
}

// Record of the last entry under `page` (0 for an empty subtree, -1 when damaged).
int64_t highest_record(Tag4& tag, uint32_t page) {
    for (size_t depth = 0; depth < kMaxDepth; ++depth) {
        char* node = node_at(tag, page, false);
        if (node == nullptr) return -1;
        int32_t n = count_of(node);
        if (!is_branch(tag, node)) return n == 0 ? 0 : pointer(tag, node, n - 1);
        page = pointer(tag, node, n);
    }
    damaged(tag);
    return -1;
}

// The path takes its whole room once, so that a walk never stops half way for memory.
int make_room_for_path(Tag4& tag) {
    try {
        tag.path.reserve(kMaxDepth);
        return 0;
    } catch (const std::bad_alloc&) {
        return report_severe(tag.index->data->code, e4memory);
    }
}

// Where (key, record) goes: fills the path from the root to a leaf position. Answers 0 or an error.
int descend(Tag4& tag, const char* key, int length, int32_t record) {
    if (int rc = make_room_for_path(tag); rc != 0) return rc;
    tag.path.clear();
    uint32_t page = tag.root;
    for (;;) {
        if (tag.path.size() >= kMaxDepth) return damaged(tag);
        char* node = node_at(tag, page, false);
        if (node == nullptr) return e4index;
        int32_t n = count_of(node);
        const bool branch = is_branch(tag, node);
        int low = 0, high = n;
        while (low < high) {
            int mid = (low + high) / 2;
            int order = compare_keys(tag, key_of(tag, node, mid), key, length);
            if (order == 0 && record != 0) {
                int64_t at = branch ? highest_record(tag, pointer(tag, node, mid)) : pointer(tag, node, mid);
                if (at < 0) return e4index;
                order = at < record ? -1 : (at > record ? 1 : 0);
            }
            if (order < 0)
                low = mid + 1;
            else
                high = mid;
        }
        tag.path.push_back({page, low});
        if (!branch) return 0;
        page = pointer(tag, node, low);
    }
}

// Descends to the first (direction > 0) or last entry under `page`, extending the path.
int descend_edge(Tag4& tag, uint32_t page, int direction) {
    if (int rc = make_room_for_path(tag); rc != 0) return rc;
    for (;;) {
        if (tag.path.size() >= kMaxDepth) return damaged(tag);
        char* node = node_at(tag, page, false);
        if (node == nullptr) return e4index;
        int32_t n = count_of(node);
        if (!is_branch(tag, node)) {
            tag.path.push_back({page, direction > 0 ? 0 : n - 1});
            return 0;
        }
        int pos = direction > 0 ? 0 : n;
        tag.path.push_back({page, pos});
        page = pointer(tag, node, pos);
    }
}

// Moves the path to a real entry: over the end of a leaf (or an empty leaf) into the
// neighbouring leaf in `direction`. Answers 0, r4eof/r4bof, or an error.
int settle_on_entry(Tag4& tag, int direction) {
    for (;;) {
        Tag4::Level& leaf = tag.path.back();
        char* node = node_at(tag, leaf.page, false);
        if (node == nullptr) return e4index;
        if (leaf.pos >= 0 && leaf.pos < count_of(node)) {
            tag.cursor_record = static_cast<int32_t>(pointer(tag, node, leaf.pos));
            tag.cursor_version = tag.index->version;
            return 0;
        }
        tag.path.pop_back();
        for (;;) {
            if (tag.path.empty()) {
                tag.cursor_record = 0;
                return direction > 0 ? r4eof : r4bof;
            }
            Tag4::Level& up = tag.path.back();
            char* parent = node_at(tag, up.page, false);
            if (parent == nullptr) return e4index;
            int next = up.pos + (direction > 0 ? 1 : -1);
            if (next >= 0 && next <= count_of(parent)) {
                up.pos = next;
                int rc = descend_edge(tag, pointer(tag, parent, next), direction);
                if (rc != 0) return rc;
                break;
            }
            tag.path.pop_back();
        }
    }
}

void set_key(Tag4& tag, char* node, int i, const char* key) {
    std::memcpy(item(tag, node, i) + 4, key, static_cast<size_t>(tag.key_len));
}

// The highest key under the node at path level `level` changed to `key`: the first ancestor
// that names this subtree by a key takes it.
int raise_highest(Tag4& tag, size_t level, const char* key) {
    while (level-- > 0) {
        Tag4::Level& up = tag.path[level];
        char* parent = node_at(tag, up.page, true);
        if (parent == nullptr) return e4index;
        if (up.pos < count_of(parent)) {
            set_key(tag, parent, up.pos, key);
            return 0;
        }
    }
    return 0;
}

// Places (pointer, key) at position `pos` of the node at path level `level`, splitting it when
// full: the lower half moves to a new block that the parent then names. A cached block has room
// for one item more than the file's block, so the item goes in before the split.
int insert_at(Tag4& tag, size_t level, int pos, uint32_t value, const char* key) {
    const uint32_t page = tag.path[level].page;
    char* node = node_at(tag, page, true);
    if (node == nullptr) return e4index;
    const int32_t n = count_of(node);
    const bool branch = is_branch(tag, node);
    const int item_len = tag.item_len;
    // Shift the items (and the pointer after them) up by one and place the new item.
    std::memmove(item(tag, node, pos + 1), item(tag, node, pos), static_cast<size_t>((n - pos) * item_len + 4));
    put32(item(tag, node, pos), value);
    set_key(tag, node, pos, key);
    put32(node, static_cast<uint32_t>(n + 1));
    if (n + 1 <= tag.max_keys) return 0;

    // Split: the new block takes the lower `keep` items.
    const int32_t total = n + 1;
    const int32_t keep = total / 2;
    uint32_t left_page = allocate_block(*tag.index);
    if (left_page == 0) return e4index;
    char* left = index_block(*tag.index, left_page, true);
    node = index_block(*tag.index, page, true);  // holds one item too many until the split
    if (left == nullptr || node == nullptr) return e4index;
    std::memset(left, 0, static_cast<size_t>(tag.index->block_bytes));
    // On the stack: the node already holds one item too many, so nothing here may fail.
    char separator[kMaxKeyLength];
    std::memcpy(separator, key_of(tag, node, keep - 1), static_cast<size_t>(tag.key_len));
    std::memcpy(item(tag, left, 0), item(tag, node, 0), static_cast<size_t>(keep * item_len));
    if (branch) {
        // The left block's last child becomes its child of the highest keys; its key moves up.
        put32(left, static_cast<uint32_t>(keep - 1));
        std::memset(item(tag, left, keep - 1) + 4, 0, static_cast<size_t>(item_len - 4));
    } else {
        put32(left, static_cast<uint32_t>(keep));
    }
    const int32_t moved = keep;
    std::memmove(item(tag, node, 0), item(tag, node, moved), static_cast<size_t>((total - moved) * item_len + 4));
    put32(node, static_cast<uint32_t>(total - moved));
    std::memset(item(tag, node, total - moved) + 4, 0,
                static_cast<size_t>(tag.index->block_bytes - kNodeHead - (total - moved) * item_len - 4));

    if (level == 0) {
        uint32_t root_page = allocate_block(*tag.index);
        char* root = root_page == 0 ? nullptr : index_block(*tag.index, root_page, true);
        if (root == nullptr) return e4index;
        std::memset(root, 0, static_cast<size_t>(tag.index->block_bytes));
        put32(root, 1);
        put32(item(tag, root, 0), left_page);
        set_key(tag, root, 0, separator);
        put32(item(tag, root, 1), page);
        tag.root = root_page;
        tag.header_dirty = true;
        return 0;
    }
    return insert_at(tag, level - 1, tag.path[level - 1].pos, left_page, separator);
}

// Removes the item at `pos` of the node at path level `level`; an emptied block leaves the tree.
int remove_at(Tag4& tag, size_t level, int pos) {
    const uint32_t page = tag.path[level].page;
    char* node = node_at(tag, page, true);
    if (node == nullptr) return e4index;
    const int32_t n = count_of(node);
    const bool branch = is_branch(tag, node);
    const int item_len = tag.item_len;

    if (branch && pos == n) {
        // The last child goes: the child before it becomes the last, its key the highest.
        if (n == 0) {
            if (level == 0) {
                put32(item(tag, node, 0), 0);
                return 0;
            }
            free_block(*tag.index, page);
            return remove_at(tag, level - 1, tag.path[level - 1].pos);
        }
        char highest[kMaxKeyLength];  // on the stack: the node is changing, nothing may fail
        std::memcpy(highest, key_of(tag, node, n - 1), static_cast<size_t>(tag.key_len));
        put32(item(tag, node, n), 0);
        std::memset(item(tag, node, n - 1) + 4, 0, static_cast<size_t>(item_len - 4));
        put32(node, static_cast<uint32_t>(n - 1));
        return raise_highest(tag, level, highest);
    }
    std::memmove(item(tag, node, pos), item(tag, node, pos + 1), static_cast<size_t>((n - pos - 1) * item_len + 4));
    std::memset(item(tag, node, n - 1) + 4, 0, static_cast<size_t>(item_len));
    put32(node, static_cast<uint32_t>(n - 1));
    if (branch) return 0;
    if (n - 1 == 0) {
        if (level == 0) return 0;
        free_block(*tag.index, page);
        return remove_at(tag, level - 1, tag.path[level - 1].pos);
    }
    if (pos == n - 1) {
        char highest[kMaxKeyLength];  // on the stack: the node is changing, nothing may fail
        std::memcpy(highest, key_of(tag, node, n - 2), static_cast<size_t>(tag.key_len));
        return raise_highest(tag, level, highest);
    }
    return 0;
}

// A root branch without keys hands the root to its only child.
int shorten(Tag4& tag) {
    for (size_t depth = 0; depth < kMaxDepth; ++depth) {
        char* root = node_at(tag, tag.root, false);
        if (root == nullptr) return e4index;
        if (count_of(root) != 0 || !is_branch(tag, root)) return 0;
        uint32_t child = pointer(tag, root, 0);
        free_block(*tag.index, tag.root);
        tag.root = child;
        tag.header_dirty = true;
    }
    return damaged(tag);
}

}  // namespace

int tree_first(Tag4& tag) {
    tag.path.clear();
    int rc = descend_edge(tag, tag.root, 1);
    return rc != 0 ? rc : settle_on_entry(tag, 1);
}

int tree_last(Tag4& tag) {
    tag.path.clear();
    int rc = descend_edge(tag, tag.root, -1);
    if (rc != 0) return rc;
    rc = settle_on_entry(tag, -1);
    return rc == r4bof ? r4eof : rc;
}

int tree_seek(Tag4& tag, const char* key, int length, int32_t record) {
    int rc = descend(tag, key, length, record);
    if (rc == 0) rc = settle_on_entry(tag, 1);
    if (rc != 0) return rc;
    char* node = node_at(tag, tag.path.back().page, false);
    if (node == nullptr) return e4index;
    int pos = tag.path.back().pos;
    if (compare_keys(tag, key_of(tag, node, pos), key, length) != 0) return r4after;
    if (record != 0 && static_cast<int32_t>(pointer(tag, node, pos)) != record) return r4after;
    return 0;
}

int tree_step(Tag4& tag, int direction) {
    if (tag.path.empty()) return direction > 0 ? r4eof : r4bof;
    tag.path.back().pos += direction > 0 ? 1 : -1;
    return settle_on_entry(tag, direction);
}

int32_t tree_record(Tag4& tag) { return tag.cursor_record; }

const char* tree_key(Tag4& tag) {
    char* node = node_at(tag, tag.path.back().page, false);
    return node == nullptr ? nullptr : key_of(tag, node, tag.path.back().pos);
}

int tree_insert(Tag4& tag, const char* key, int32_t record) {
    int rc = descend(tag, key, tag.key_len, record);
    if (rc != 0) return rc;
    tag.cursor_record = 0;
    const size_t leaf = tag.path.size() - 1;
    char* node = node_at(tag, tag.path[leaf].page, false);
    if (node == nullptr) return e4index;
    if (tag.path[leaf].pos == count_of(node)) {
        rc = raise_highest(tag, leaf, key);
        if (rc != 0) return rc;
    }
    rc = insert_at(tag, leaf, tag.path[leaf].pos, static_cast<uint32_t>(record), key);
    ++tag.index->version;
    return rc;
}

int tree_remove(Tag4& tag, const char* key, int32_t record) {
    int rc = tree_seek(tag, key, tag.key_len, record);
    if (rc != 0) return rc < 0 ? rc : r4entry;
    tag.cursor_record = 0;
    rc = remove_at(tag, tag.path.size() - 1, tag.path.back().pos);
    if (rc == 0) rc = shorten(tag);
    ++tag.index->version;
    return rc;
}

bool tree_has_other(Tag4& tag, const char* key, int32_t record) {
    for (int rc = tree_seek(tag, key, tag.key_len, 0); rc == 0; rc = tree_step(tag, 1)) {
        const char* found = tree_key(tag);
        if (found == nullptr || compare_keys(tag, found, key, tag.key_len) != 0) return false;
        if (tag.cursor_record != record) return true;
    }
    return false;
}

int tree_clear(Tag4& tag) {
    // Free every block below the root, depth first, with an explicit stack.
    // The stack never holds more than a full node's children per level; its room is taken
    // before the first block is freed, so that memory running out never leaves half a tree.
    std::vector<std::pair<uint32_t, size_t>> pending;
    try {
        pending.reserve(kMaxDepth * static_cast<size_t>(tag.max_keys + 2) + 1);
    } catch (const std::bad_alloc&) {
        return report_severe(tag.index->data->code, e4memory);
    }
    pending.push_back({tag.root, 0});
    size_t visited = 0;
    while (!pending.empty()) {
        auto [page, depth] = pending.back();
        pending.pop_back();
        if (depth >= kMaxDepth || ++visited > tag.index->pages_total) return damaged(tag);
        char* node = node_at(tag, page, false);
        if (node == nullptr) return e4index;
        if (is_branch(tag, node))
            for (int i = 0; i <= count_of(node); ++i) pending.push_back({pointer(tag, node, i), depth + 1});
        if (page != tag.root) free_block(*tag.index, page);
    }
    char* root = node_at(tag, tag.root, true);
    if (root == nullptr) return e4index;
    std::memset(root, 0, static_cast<size_t>(tag.index->block_bytes));
    tag.path.clear();
    tag.cursor_record = 0;
    ++tag.index->version;
    return 0;
}

}  // namespace dbase
