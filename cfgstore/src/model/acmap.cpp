/*
 * Keeps the list of ACs of an installation and ties each entry to its parsed definition. A
 * definition arrives either from a caller through acmap_link or on demand, when acmap_definition
 * finds none and has acmap_load parse the .ac file. Entry and definition point at each other, and
 * owns_definition decides whether acmap_free also frees the definition. Apart from that cycle, the
 * stamp functions record the state of an AC's file when its tables open and compare it later.
 */
#include "model/acmap.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "acfile/ac_parse.h"
#include "model/acdef.h"
#include "model/model_alloc.h"
#include "model/model_text.h"
#include "model/title_xlt.h"
#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "path.h"
#include "qvcfg.h"
#include "qvfs/fs.h"
#include "str_helpers.h"

namespace {

// The relative name of an AC's .ac file fits this size.
constexpr size_t kAcPathSize = 512;

void report(const char* key) { cfg_msgbox(msg_text(key), msg_text("acm_etitle"), CFG_STYLE_ERROR); }

// The native path of the entry's file along the map's installation directory, or empty.
std::string ac_native_file_path(const QVCFG_AC* entry) {
  if (entry->map == nullptr || entry->file_name == nullptr) return {};
  const std::string relative = std::string("ac/") + entry->file_name;
  PATHREC* found = path_search(entry->map->install_dir, relative.c_str());
  char* windows = found != nullptr ? path_to_string(found, nullptr, 0) : nullptr;
  path_free(found);
  std::string native;
  if (windows == nullptr || !qvfs::to_native(windows, native)) native.clear();
  std::free(windows);
  return native;
}

AcFileStamp ac_file_stamp_of(const char* path) {
  struct stat now {};
  if (path == nullptr || ::stat(path, &now) != 0) return {};
  auto nanoseconds = [](const timespec& time) { return int64_t{time.tv_sec} * 1000000000 + time.tv_nsec; };
  // Device and inode tell a replaced file; the change time also tells a rewrite of equal size
  // whose modification time was set back. The order must follow the fields of AcFileStamp.
  return {true,
          static_cast<uint64_t>(now.st_dev),
          static_cast<uint64_t>(now.st_ino),
          static_cast<int64_t>(now.st_size),
          nanoseconds(now.st_mtim),
          nanoseconds(now.st_ctim)};
}

}  // namespace

QVCFG_ACMAP* acmap_new(const char* install_dir) {
  const char* dir = install_dir != nullptr ? install_dir : "";
  size_t length = std::strlen(dir);
  // One block holds the record and the directory text, so "abc" adds 4 bytes. The clearing leaves
  // the list empty.
  auto* map = static_cast<QVCFG_ACMAP*>(std::calloc(1, sizeof(QVCFG_ACMAP) + length + 1));
  if (map == nullptr) {
    report("nomem");
    return nullptr;
  }
  map->install_dir = reinterpret_cast<char*>(map + 1);
  std::memcpy(map->install_dir, dir, length + 1);
  return map;
}

QVCFG_AC* acmap_find(const QVCFG_ACMAP* map, const char* file_name) {
  if (map == nullptr) return nullptr;
  for (QVCFG_AC* entry = map->first; entry != nullptr; entry = entry->next) {
    if (text_equal_nocase(entry->file_name, file_name)) return entry;
  }
  return nullptr;
}

// Does not look for an entry of the same name; acmap_link calls acmap_find first to keep names
// unique. Nothing is reported here, so the caller has to do it.
QVCFG_AC* acmap_append(QVCFG_ACMAP* map, const char* file_name) {
  auto* entry = model_cleared<QVCFG_AC>();
  if (entry == nullptr) return nullptr;
  entry->file_name = str_dup(file_name);
  if (entry->file_name == nullptr) {
    std::free(entry);
    return nullptr;
  }
  entry->map = map;
  model_append(&map->first, entry);
  return entry;
}

QVCFG_AC* acmap_link(QVCFG_ACMAP* map, QVCFG_ACDEF* def, int16_t owns) {
  if (def == nullptr || def->file_name == nullptr) {
    report("acm_noacfile");
    return nullptr;
  }
  QVCFG_AC* entry = acmap_find(map, def->file_name);
  // An entry takes one definition at a time; even linking the same one again is refused until
  // acmap_unlink has run.
  if (entry != nullptr && entry->definition != nullptr) {
    cfg_msg_format("acm_etitle", CFG_STYLE_ERROR, "acm_dupacfile", "s", def->file_name);
    return nullptr;
  }
  if (entry != nullptr) {
    // The definition takes over the texts that it lacks; the entry lets go of them.
    if (def->title == nullptr) std::swap(def->title, entry->title);
    if (def->task == nullptr) std::swap(def->task, entry->task);
    // The entry's group title becomes the second text of a new record. If that record cannot be
    // allocated, the entry keeps its text and the link still succeeds.
    if (def->gtitle == nullptr && entry->gtitle != nullptr) {
      def->gtitle = model_cleared<QVCFG_GTITLE>();
      if (def->gtitle != nullptr) std::swap(def->gtitle->second, entry->gtitle);
    }
  } else {
    entry = acmap_append(map, def->file_name);
    if (entry == nullptr) {
      report("nomem");
      return nullptr;
    }
  }
  entry->definition = def;
  entry->owns_definition = owns;
  def->map_entry = entry;
  return entry;
}

// Matches by pointer, not by name. The entry stays in the map and can be parsed afresh later, but
// texts that acmap_link moved stay with def, and the map no longer frees def even if it owned it.
int32_t acmap_unlink(QVCFG_ACMAP* map, QVCFG_ACDEF* def) {
  if (def == nullptr || map == nullptr) return -1;
  for (QVCFG_AC* entry = map->first; entry != nullptr; entry = entry->next) {
    if (entry->definition != def) continue;
    entry->definition = nullptr;
    entry->owns_definition = 0;
    def->map_entry = nullptr;
    return 0;
  }
  return -1;
}

int32_t acmap_load(QVCFG_AC* entry, const char* install_dir) {
  std::string relative = std::string("ac/") + entry->file_name;
  // "ac/" takes 3 characters, so a name of 508 gives 511 and passes, while 509 gives 512 and is
  // refused.
  if (relative.size() >= kAcPathSize) return -1;  // refused, never cut
  // The search only proves that the file exists, before a definition is made; ac_read_file gets
  // the directory and name, not this result.
  PATHREC* found = path_search(install_dir, relative.c_str());
  if (found == nullptr) return -1;
  path_free(found);
  if (entry->definition == nullptr) {
    QVCFG_ACDEF* def = acdef_new(entry->file_name);
    if (def == nullptr) return -1;
    // Attached before parsing, so a failed parse still leaves the entry with a definition, and
    // acmap_definition will not try again.
    entry->definition = def;
    entry->owns_definition = 1;
    def->map_entry = entry;
  }
  QVCFG_ACDEF* def = entry->definition;
  int32_t result = ac_read_file(install_dir, entry->file_name, def);
  if (result == -2) result = -1;
  // The entry gets its own copy because the definition may be unlinked or freed before it; a raw
  // title that the entry already has wins.
  if (entry->raw_title == nullptr && def->raw_title != nullptr) {
    entry->raw_title = str_dup(def->raw_title);
  }
  if (entry->raw_gtitle == nullptr && def->raw_gtitle != nullptr) {
    entry->raw_gtitle = str_dup(def->raw_gtitle);
  }
  return result;
}

QVCFG_ACDEF* acmap_definition(QVCFG_ACMAP* map, QVCFG_AC* entry) {
  if (entry == nullptr) return nullptr;
  // The result is ignored because the definition itself is the answer. While the file is missing
  // the entry stays without one, so each call searches again.
  if (entry->definition == nullptr && map != nullptr) acmap_load(entry, map->install_dir);
  return entry->definition;
}

QVCFG_CDB* acmap_find_table(QVCFG_ACMAP* map, const char* name) {
  if (map == nullptr || name == nullptr) return nullptr;
  for (QVCFG_AC* entry = map->first; entry != nullptr; entry = entry->next) {
    QVCFG_ACDEF* def = entry->definition;
    // Once tables are parsed they count instead of the listed names, so a name that is listed but
    // not defined is not found here.
    if (def != nullptr && def->first_cdb != nullptr) {
      for (QVCFG_CDB* cdb = def->first_cdb; cdb != nullptr; cdb = cdb->next) {
        if (text_equal_nocase(cdb->name, name)) return cdb;
      }
      continue;
    }
    for (int32_t i = 0; i < entry->table_name_count; ++i) {
      if (!text_equal_nocase(entry->table_names[i], name)) continue;
      def = acmap_definition(map, entry);
      for (QVCFG_CDB* cdb = def != nullptr ? def->first_cdb : nullptr; cdb != nullptr;
           cdb = cdb->next) {
        if (text_equal_nocase(cdb->name, name)) return cdb;
      }
      // The first entry that lists the name without having parsed tables settles the search: if
      // its definition lacks the table, later entries are not tried.
      return nullptr;
    }
  }
  return nullptr;
}

void acmap_free(QVCFG_ACMAP* map) {
  if (map == nullptr) return;
  for (QVCFG_AC* entry = map->first; entry != nullptr;) {
    QVCFG_AC* next = entry->next;
    if (QVCFG_ACDEF* def = entry->definition) {
      // A definition that the entry does not own outlives the map, so its pointer back must not
      // lead to a freed entry.
      def->map_entry = nullptr;
      if (entry->owns_definition != 0) {
        // acdef_free empties the record but keeps it, hence the second free; an owned definition
        // must therefore be a heap record.
        acdef_free(def);
        std::free(def);
      }
    }
    for (char* text : {entry->file_name, entry->task, entry->raw_title, entry->raw_gtitle,
                       entry->title, entry->gtitle, entry->guid, entry->opened_path}) {
      std::free(text);
    }
    for (int32_t i = 0; i < entry->table_name_count; ++i) std::free(entry->table_names[i]);
    std::free(entry->table_names);
    std::free(entry);
    entry = next;
  }
  std::free(map);
  xlt_free();
}

int32_t cfg_ac_ensure_loaded(QVCFG_AC* ac) {
  if (ac == nullptr || ac->session == nullptr) return QVCFG_E_ACLOAD;
  // Success means that a definition exists, not that its file parsed without errors.
  return acmap_definition(ac->map, ac) != nullptr ? 0 : QVCFG_E_ACLOAD;
}

void acmap_stamp_file(QVCFG_AC* entry) {
  // The path is found once and kept, so later stamps describe the same file even if the search
  // would now find another.
  if (entry->opened_path == nullptr) {
    const std::string path = ac_native_file_path(entry);
    if (!path.empty()) entry->opened_path = str_dup(path.c_str());
  }
  entry->opened_stamp = ac_file_stamp_of(entry->opened_path);
}

bool acmap_file_unchanged(const QVCFG_AC* entry) {
  // An entry never stamped with a path counts as changed.
  return entry->opened_path != nullptr && ac_file_stamp_of(entry->opened_path) == entry->opened_stamp;
}
