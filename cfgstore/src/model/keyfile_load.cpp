/*
 * Gives a column the key list that it names, from the lists already loaded or else from disk.
 * keylist_load picks the name, load asks keylist_find and, failing that, opens the file and hands
 * it to keylist_read. Columns naming the same file share its entries and so must not free them.
 */
#include <cstdlib>
#include <string>

#include "model/keyfile.h"
#include "language.h"
#include "path.h"

namespace {

// The relative names and the found path of a key file each fit this many characters.
constexpr size_t kKeyPathSize = 128;

// The language of key files, taken once per process.
const std::string& key_language() {
  static const std::string language = [] {
    const char* installed = install_language();
    return std::string(installed != nullptr && *installed != '\0' ? installed : "EN");
  }();
  return language;
}

QVCFG_KEY* load(const char* name, const char* dirs) {
  // A hit ignores dirs. A list loaded without entries also counts and gives null without another
  // read.
  if (QVCFG_KEYLIST* list = keylist_find(name)) return list->first;
  if (dirs == nullptr) dirs = std::getenv("QORV");
  if (dirs == nullptr) return nullptr;
  std::string relative = "key/" + key_language() + "/" + name + ".key";
  // With language "EN" the fixed parts take 11 characters, so a name of 116 passes and 117 is
  // refused.
  if (relative.size() >= kKeyPathSize) return nullptr;  // refused, never cut
  PATHREC* found = path_search(dirs, relative.c_str());
  if (found == nullptr) return nullptr;
  char path[kKeyPathSize];
  FILE* file = path_to_string(found, path, sizeof path) != nullptr ? path_fopen(found, "r")
                                                                    : nullptr;
  path_free(found);
  if (file == nullptr) return nullptr;
  QVCFG_KEYLIST* list = keylist_read(file, name);
  std::fclose(file);
  return list != nullptr ? list->first : nullptr;
}

}  // namespace

int keylist_load(QVCFG_FLD* fld, KeyListWhich which, const char* dirs) {
  const char* name = which == KeyListWhich::values ? fld->key_file : fld->value_key_file;
  if (name == nullptr || *name == '\0') return 0;
  // A failed load stores null, replacing an earlier list.
  QVCFG_KEY* first = load(name, dirs);
  (which == KeyListWhich::values ? fld->key_list : fld->value_key_list) = first;
  return 0;
}
