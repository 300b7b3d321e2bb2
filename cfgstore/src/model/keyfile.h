// Key files: the values that a column may take (label, id, token), or the tag types that a
// tag column allows, loaded once per process from key/<lang>/<name>.key.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/model.h"

constexpr size_t KEY_TEXT_SIZE = 36;  // 35 characters and a terminator

struct QVCFG_KEY {
  char label[KEY_TEXT_SIZE];
  int32_t id;
  char token[KEY_TEXT_SIZE];
  QVCFG_KEY* next;
};

struct QVCFG_KEYLIST {
  QVCFG_KEY* first;
  char* name;  // as the first column named it
  int32_t count;
  QVCFG_KEYLIST* next;
};

enum class KeyListWhich { values, value_list };

// Finds or loads the key file that fld names (its key file, or its value key file) along
// dirs (null: QORV) and stores the list's first entry in fld; 0 in every case, since a key
// file that cannot be found or read only leaves the column without key list.
int keylist_load(QVCFG_FLD* fld, KeyListWhich which, const char* dirs);

// Reads the entries of an open key file into a new process-wide list named name; the list,
// or null when memory runs out before the list exists.
QVCFG_KEYLIST* keylist_read(FILE* file, const char* name);

// The loaded list of exactly that name, or null.
QVCFG_KEYLIST* keylist_find(const char* name);

// The loaded list whose first entry is first, or null (also for a null entry).
QVCFG_KEYLIST* keylist_of_entry(const QVCFG_KEY* first);

// Frees every loaded list (the process keeps them otherwise until it ends).
void keylist_free_all();

// The token of the entry with exactly that label; else label when fall_back, else null.
const char* key_token_of_label(const QVCFG_KEY* first, const char* label, bool fall_back);

// The label of the entry whose token is exactly token; else token when fall_back, else null.
const char* key_entry_of_token(const QVCFG_KEY* first, const char* token, bool fall_back);

// The token / the label of the entry with that id; "" (process-wide) when there is none.
const char* key_token_of_id(const QVCFG_KEY* first, int32_t id);
const char* key_entry_of_id(const QVCFG_KEY* first, int32_t id);

// The id of the entry with exactly that label, or 0.
int32_t key_id_of_label(const QVCFG_KEY* first, const char* label);
