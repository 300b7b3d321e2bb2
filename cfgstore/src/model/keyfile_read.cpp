/*
 * Turns key files into lists and answers lookups by label, token or id. keylist_read hangs each
 * list into one process-wide chain, which keylist_find and keylist_of_entry walk and
 * keylist_free_all empties. The key_ lookups walk from the entry they are given and return
 * pointers into the entries, so those texts last until keylist_free_all.
 */
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "acfile/ac_number.h"
#include "model/keyfile.h"
#include "model/model_alloc.h"
#include "model/model_text.h"
#include "str_helpers.h"

namespace {

// Lines are read in pieces of this many characters; a longer line reads as several.
constexpr int kPieceSize = 126;

QVCFG_KEYLIST* loaded_lists = nullptr;

// The cast matters: isspace is undefined for negative char values.
bool separates(char c) { return c == '|' || std::isspace(static_cast<unsigned char>(c)); }

const char* skip_separators(const char* at) {
  while (*at != '\0' && separates(*at)) ++at;
  return at;
}

// Copies the characters up to the next separator into out (at most 35 kept).
const char* take_word(const char* at, char* out) {
  size_t kept = 0;
  for (; *at != '\0' && !separates(*at); ++at) {
    // A longer word is still read to its end, so that its tail is not taken for the next item: of
    // 40 characters 35 are kept and 5 dropped.
    if (kept < KEY_TEXT_SIZE - 1) out[kept++] = *at;
  }
  out[kept] = '\0';
  return at;
}

// One entry from a line; false when the line is skipped.
bool parse_line(const char* line, QVCFG_KEY* key) {
  // "| OPEN | 5 | O |" gives label OPEN, id text 5 and token O; with "OPEN 5" the token becomes
  // OPEN too.
  const char* at = skip_separators(line);
  if (*at == '\0' || *at == '*') return false;
  at = take_word(at, key->label);
  at = skip_separators(at);
  const char* id_start = at;
  while (*at != '\0' && !std::isspace(static_cast<unsigned char>(*at))) ++at;
  std::string_view id_text(id_start, static_cast<size_t>(at - id_start));
  char id_buffer[kPieceSize + 1];
  // A piece has at most 126 characters, so the id text and its terminator fit.
  id_text.copy(id_buffer, id_text.size());
  id_buffer[id_text.size()] = '\0';
  if (!ac_number(id_buffer, &key->id)) key->id = 0;
  at = skip_separators(at);
  if (*at != '\0') {
    take_word(at, key->token);
  } else {
    std::memcpy(key->token, key->label, KEY_TEXT_SIZE);
  }
  return true;
}

}  // namespace

QVCFG_KEYLIST* keylist_read(FILE* file, const char* name) {
  auto* list = model_cleared<QVCFG_KEYLIST>();
  if (list == nullptr) return nullptr;
  list->name = str_dup(name);
  if (list->name == nullptr) {
    std::free(list);
    return nullptr;
  }
  // Linked before any entry is read, so an empty or cut-short list is also found by name and not
  // loaded again.
  list->next = loaded_lists;
  loaded_lists = list;
  char piece[kPieceSize + 1];
  // Points at the link to fill next, first the list's own, which keeps file order without walking
  // the list.
  QVCFG_KEY** tail = &list->first;
  while (std::fgets(piece, sizeof piece, file) != nullptr) {
    QVCFG_KEY entry{};
    if (!parse_line(piece, &entry)) continue;
    auto* key = model_cleared<QVCFG_KEY>();
    if (key == nullptr) break;  // keep the entries read so far
    *key = entry;
    *tail = key;
    tail = &key->next;
    list->count++;
  }
  return list;
}

QVCFG_KEYLIST* keylist_find(const char* name) {
  for (QVCFG_KEYLIST* list = loaded_lists; list != nullptr; list = list->next) {
    if (text_equal(list->name, name)) return list;
  }
  return nullptr;
}

QVCFG_KEYLIST* keylist_of_entry(const QVCFG_KEY* first) {
  if (first == nullptr) return nullptr;
  for (QVCFG_KEYLIST* list = loaded_lists; list != nullptr; list = list->next) {
    // Comparing pointers is enough, as an entry belongs to one list.
    if (list->first == first) return list;
  }
  return nullptr;
}

// Key list pointers still held by columns are invalid afterwards and must not be used.
void keylist_free_all() {
  while (loaded_lists != nullptr) {
    QVCFG_KEYLIST* list = loaded_lists;
    loaded_lists = list->next;
    for (QVCFG_KEY* key = list->first; key != nullptr;) {
      QVCFG_KEY* next = key->next;
      std::free(key);
      key = next;
    }
    std::free(list->name);
    std::free(list);
  }
}

const char* key_token_of_label(const QVCFG_KEY* first, const char* label, bool fall_back) {
  for (const QVCFG_KEY* key = first; key != nullptr; key = key->next) {
    if (text_equal(key->label, label)) return key->token;
  }
  // The fallback is the caller's own pointer, so it lives only as long as the caller's text.
  return fall_back ? label : nullptr;
}

const char* key_entry_of_token(const QVCFG_KEY* first, const char* token, bool fall_back) {
  for (const QVCFG_KEY* key = first; key != nullptr; key = key->next) {
    if (text_equal(key->token, token)) return key->label;
  }
  return fall_back ? token : nullptr;
}

const char* key_token_of_id(const QVCFG_KEY* first, int32_t id) {
  for (const QVCFG_KEY* key = first; key != nullptr; key = key->next) {
    // Id 0 also matches entries whose id text was not a number; the first in file order wins.
    if (key->id == id) return key->token;
  }
  return "";
}

const char* key_entry_of_id(const QVCFG_KEY* first, int32_t id) {
  for (const QVCFG_KEY* key = first; key != nullptr; key = key->next) {
    if (key->id == id) return key->label;
  }
  return "";
}

int32_t key_id_of_label(const QVCFG_KEY* first, const char* label) {
  for (const QVCFG_KEY* key = first; key != nullptr; key = key->next) {
    if (text_equal(key->label, label)) return key->id;
  }
  // Not distinguishable from an entry whose id is 0.
  return 0;
}
