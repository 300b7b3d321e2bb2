// The key-to-text tree of the catalogue: an unbalanced search tree in file order, compared
// without regard to ASCII letter case.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "msg_catalogue.h"
#include "msg_internal.h"
#include "str_helpers.h"

namespace {

// Keeps message texts in a binary tree and looks them up by key, either in a tree the caller
// passes or in the one process-wide root. Insertion and lookup share one comparison, which is what
// keeps a stored key findable. Nodes own heap copies of their strings, and freeing a tree releases
// them all. The root is paired with a flag telling whether a caller supplied it, and both have to
// change together.
MSG_TREE* g_root = nullptr;
// A catalogue handed in through msg_set_root stays its caller's: a fresh start must not free it.
bool g_root_from_caller = false;

// Bytes compare unsigned, so codes above 127 sort after ASCII. A prefix sorts first: "AB" against
// "abc" ends with 0 against 'c' and gives -1.
int compare_keys(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y || x == 0) return x < y ? -1 : (x > y ? 1 : 0);
    }
}

}  // namespace

MSG_TREE* msg_node_new(const char* key, const char* text) {
    // Zeroed memory makes both child links null and lets the failure path free a string that was
    // never allocated.
    auto* node = static_cast<MSG_TREE*>(std::calloc(1, sizeof(MSG_TREE)));
    if (node == nullptr) return nullptr;
    node->key = str_dup(key);
    node->text = str_dup(text);
    if (node->key == nullptr || node->text == nullptr) {
        std::free(node->key);
        std::free(node->text);
        std::free(node);
        return nullptr;
    }
    return node;
}

int32_t msg_tree_insert(MSG_TREE** root, const char* key, const char* text) {
    // Following the address of a link rather than a node lets an empty tree and a missing child be
    // filled by the same assignment.
    MSG_TREE** link = root;
    while (*link != nullptr) {
        int c = compare_keys(key, (*link)->key);
        if (c == 0) {
            // Copying before freeing keeps the old text when memory runs out. The node also keeps
            // the spelling of its first key.
            char* copy = str_dup(text);
            if (copy == nullptr) return -1;
            std::free((*link)->text);
            (*link)->text = copy;
            return 0;
        }
        link = c < 0 ? &(*link)->left : &(*link)->right;
    }
    *link = msg_node_new(key, text);
    return *link != nullptr ? 1 : -1;
}

// An unknown key comes back as the caller's own pointer, so a missing message shows its key. A
// found text belongs to the tree and dies when it is replaced or freed.
extern "C" const char* msg_tree_find(const MSG_TREE* root, const char* key) {
    if (key == nullptr) return key;
    while (root != nullptr) {
        int c = compare_keys(key, root->key);
        if (c == 0) return root->text;
        root = c < 0 ? root->left : root->right;
    }
    return key;
}

extern "C" const char* msg_tree_text(const MSG_TREE* root, const char* key) {
    return msg_tree_find(root, key);
}

extern "C" const char* msg_text(const char* key) { return msg_tree_find(g_root, key); }

extern "C" void msg_tree_free(MSG_TREE* root) {
    if (root != nullptr && root == g_root) {
        // Clearing the shared root first keeps msg_text from walking freed nodes.
        g_root = nullptr;
        g_root_from_caller = false;
    }
    // Iterative: a catalogue written in key order makes a tree as deep as it is long.
    std::vector<MSG_TREE*> pending;
    if (root != nullptr) pending.push_back(root);
    while (!pending.empty()) {
        MSG_TREE* node = pending.back();
        pending.pop_back();
        if (node->left != nullptr) pending.push_back(node->left);
        if (node->right != nullptr) pending.push_back(node->right);
        std::free(node->key);
        std::free(node->text);
        std::free(node);
    }
}

extern "C" MSG_TREE* msg_get_root(void) { return g_root; }

extern "C" void msg_set_root(MSG_TREE* root) {
    g_root = root;
    g_root_from_caller = root != nullptr;
}

MSG_TREE** msg_root_slot() { return &g_root; }

void msg_root_reset() {
    if (!g_root_from_caller) msg_tree_free(g_root);
    g_root = nullptr;
    g_root_from_caller = false;
}
