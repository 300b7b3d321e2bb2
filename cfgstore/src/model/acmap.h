// The table map ac/ac2ct.map: every AC of an installation with its task, titles, GUID and
// table names, so that ACs can be listed and titled before their .ac files are parsed.
#pragma once

#include <cstdint>

#include "model/model.h"

struct QVCFG_ACMAP;

// How an AC's file was at one moment: a file put in its place, or written to, differs.
struct AcFileStamp {
  bool found;
  uint64_t device, inode;
  int64_t size, modified_ns, changed_ns;
  bool operator==(const AcFileStamp&) const = default;
};

struct QVCFG_AC {
  char* file_name;
  char* task;
  char* raw_title;
  char* raw_gtitle;
  char* title;   // the raw title translated through the title tree
  char* gtitle;  // the raw group title translated the same way
  char* guid;
  QVCFG_ACDEF* definition;  // null until it is needed
  int16_t owns_definition;  // 1 when the entry made the definition and frees it
  char** table_names;
  int32_t table_name_count;
  QVCFG_SESS* session;  // set when a session hands the entry out
  QVCFG_AC* next;
  QVCFG_ACMAP* map;  // the map that holds the entry, for parsing on demand
  char* opened_path;         // the native path of the AC's file, found when its tables first open
  AcFileStamp opened_stamp;  // the file as it was when its tables last opened
};

struct QVCFG_ACMAP {
  QVCFG_AC* first;
  char* install_dir;  // points behind the record, in the same allocation
};

// An empty map over install_dir; null (reported) when memory runs out.
QVCFG_ACMAP* acmap_new(const char* install_dir);

// Reads ac/ac2ct.map found along the map's installation directory; 0, or -1 (reported).
int32_t acmap_read(QVCFG_ACMAP* map);

// The entry of that .ac file name (any case), or null.
QVCFG_AC* acmap_find(const QVCFG_ACMAP* map, const char* file_name);

// A new entry with a copy of file_name at the end of the map; null when memory runs out.
QVCFG_AC* acmap_append(QVCFG_ACMAP* map, const char* file_name);

// Links def into the map (owns: the entry frees it); the entry, or null (reported).
QVCFG_AC* acmap_link(QVCFG_ACMAP* map, QVCFG_ACDEF* def, int16_t owns);

// Undoes a link; 0, or -1 when def is null or linked to no entry of the map.
int32_t acmap_unlink(QVCFG_ACMAP* map, QVCFG_ACDEF* def);

// Parses the entry's .ac along install_dir into its definition (made when it has none);
// the result of the parse, or -1 when the file is not found (the entry keeps no definition).
int32_t acmap_load(QVCFG_AC* entry, const char* install_dir);

// The entry's definition, parsed on first need; null when its file cannot be found.
QVCFG_ACDEF* acmap_definition(QVCFG_ACMAP* map, QVCFG_AC* entry);

// Notes how the entry's .ac file is now, as the opening of its tables finds it.
void acmap_stamp_file(QVCFG_AC* entry);
// Whether the entry's .ac file is still as acmap_stamp_file found it last.
bool acmap_file_unchanged(const QVCFG_AC* entry);

// A table of any AC by name (any case), parsing an AC whose map entry lists the name.
QVCFG_CDB* acmap_find_table(QVCFG_ACMAP* map, const char* name);

// Frees every entry (and each definition an entry owns), the map and the title translation
// state.
void acmap_free(QVCFG_ACMAP* map);

// 0 when ac is bound to a session and has a definition (parsed on need); else -11.
int32_t cfg_ac_ensure_loaded(QVCFG_AC* ac);
