/* Message catalogues: msg/<lang>/<domain>.txt files of "KEY text" lines, loaded into trees of
 * key and text looked up without regard to letter case. A missing key gives the key itself. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One entry; key and text are heap copies owned by the node. */
typedef struct MSG_TREE {
    struct MSG_TREE* left;
    struct MSG_TREE* right;
    char* key;
    char* text;
} MSG_TREE;

/* ---- The process-wide catalogue ---- */

/* Loads the domain's file of the installed language into the process-wide catalogue;
 * the number of new keys, or -1. */
int32_t msg_load_domain(const char* domain);
/* Loads msg/<lang>/<name>[.txt] into *root (lang null: the installed language; empty: no
 * language directory), found along the message base directory, else QVPATH, else QORV,
 * else ".."; the number of new keys (replaced ones not counted), or -1. */
int32_t msg_load_file(MSG_TREE** root, const char* name, const char* lang);
/* The text of key in the process-wide catalogue, or key itself (the very pointer passed). */
const char* msg_text(const char* key);
/* Reads or replaces the process-wide catalogue, so a program can switch catalogues. */
MSG_TREE* msg_get_root(void);
void msg_set_root(MSG_TREE* root);
/* Copies the message base directory that is searched first (at most 511 characters; a longer
 * one is refused with -1); 0. */
int32_t msg_set_base_dir(const char* directory);

/* ---- Separate trees, owned by their caller ---- */

/* Loads the name's file of the installed language into root (null for a new tree); returns
 * the root, unchanged when the file cannot be loaded. */
MSG_TREE* msg_tree_load(MSG_TREE* root, const char* name);
/* The same with an explicit language directory. */
MSG_TREE* msg_tree_load_lang(MSG_TREE* root, const char* name, const char* lang);
/* The text of key in the tree, or key itself. */
const char* msg_tree_text(const MSG_TREE* root, const char* key);
/* The lookup that msg_text and msg_tree_text share. */
const char* msg_tree_find(const MSG_TREE* root, const char* key);
/* Frees every node of the tree; freeing the process-wide catalogue empties it. */
void msg_tree_free(MSG_TREE* root);

/* ---- Console programs ---- */

/* Sets the kernel-absent flag (-1 not yet known, 1 absent, 0 loaded); returns it. */
int32_t msg_set_kernel_absent(int32_t absent);
/* Start-up of a console program: code page, console code pages and OEM map, then a fresh
 * catalogue with "master" and the domain (the earlier one is freed unless it was handed in
 * through msg_set_root). Entries loaded, or -1 when the domain failed. */
int32_t msg_init(const char* domain);
/* Does nothing; 0. */
int32_t msg_term(void);

#ifdef __cplusplus
}
#endif
