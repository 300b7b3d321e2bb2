#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "acfile/ac_keywords.h"
#include "acfile/ac_reader.h"
#include "model/acmap.h"
#include "model/model_text.h"
#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "path.h"
#include "str_helpers.h"

namespace {

// The path of the map fits this size, as the map's readers have always used it.
constexpr int32_t kMapPathSize = 128;
// A block names at most this many tables.
constexpr size_t kMaxBlockTables = 30;

enum : int32_t { MK_AC = 1, MK_BEGIN, MK_CT, MK_END, MK_TASK, MK_TITLE, MK_GTITLE, MK_GUID };

constexpr AcKeyword kMapKeywords[] = {
    {"AC", MK_AC},     {"BEGIN", MK_BEGIN}, {"CT", MK_CT},         {"END", MK_END},
    {"TASK", MK_TASK}, {"TITLE", MK_TITLE}, {"GTITLE", MK_GTITLE}, {"GUID", MK_GUID},
};

// The title translations, loaded once for the process when the first block is read.
MSG_TREE* title_tree = nullptr;
bool title_tree_loaded = false;

int32_t expected(const char* word) {
  acr_expected(word);
  return -1;
}

void report_memory() { cfg_msgbox(msg_text("nomem"), msg_text("acm_etitle"), CFG_STYLE_ERROR); }

// The text of a STRING token that must follow a keyword, or false after reporting it; a
// token that is not one is given back so that a keyword after it still counts.
bool quoted_text(std::string* text) {
  int32_t token = acr_next();
  if (token != ACT_STRING) {
    acr_expected("STRING");
    acr_push_back(token);
    return false;
  }
  *text = acr_token();
  return true;
}

bool replace(char** slot, const std::string& text) {
  if (model_replace(slot, text.c_str())) return true;
  report_memory();
  return false;
}

// A raw text and its translation through the title tree (the raw text when the tree lacks
// the key or is not loaded).
bool replace_title(char** raw_slot, char** title_slot, const std::string& raw) {
  const char* translated = title_tree != nullptr ? msg_tree_text(title_tree, raw.c_str())
                                                 : raw.c_str();
  return replace(raw_slot, raw) && replace(title_slot, translated);
}

bool append_names(QVCFG_AC* entry, const std::vector<std::string>& names) {
  size_t count = static_cast<size_t>(entry->table_name_count) + names.size();
  auto* grown = static_cast<char**>(std::realloc(entry->table_names, count * sizeof(char*)));
  if (grown == nullptr) return false;
  entry->table_names = grown;
  for (const std::string& name : names) {
    char* copy = str_dup(name.c_str());
    if (copy == nullptr) return false;
    entry->table_names[entry->table_name_count++] = copy;
  }
  return true;
}

int32_t read_block(QVCFG_ACMAP* map) {
  if (!title_tree_loaded) {
    title_tree = msg_tree_load(nullptr, "ac2ctmap.act");
    title_tree_loaded = true;
  }
  std::string file_name;
  if (!quoted_text(&file_name)) return -1;
  QVCFG_AC* entry = acmap_find(map, file_name.c_str());
  if (entry == nullptr) entry = acmap_append(map, file_name.c_str());
  if (entry == nullptr) {
    report_memory();
    return -1;
  }
  if (acr_next() != MK_BEGIN) return expected("BEGIN");
  std::vector<std::string> names;
  for (;;) {
    int32_t token = acr_next();
    std::string text;
    switch (token) {
      case ACT_EOF:
        return expected("END");
      case MK_END:
        if (entry->task == nullptr) return expected("TASK");
        if (entry->title == nullptr) return expected("TITLE");
        if (names.empty()) return expected("CT");
        if (!append_names(entry, names)) {
          report_memory();
          return -1;
        }
        return 0;
      case MK_CT:
        // The name of a table past the limit is then skipped as an unknown token.
        if (names.size() == kMaxBlockTables) {
          acr_error_key("acm_numctname");
        } else if (quoted_text(&text)) {
          names.push_back(text);
        }
        break;
      case MK_TASK:
        if (quoted_text(&text) && !replace(&entry->task, text)) return -1;
        break;
      case MK_GUID:
        if (quoted_text(&text) && !replace(&entry->guid, text)) return -1;
        break;
      case MK_TITLE:
        if (quoted_text(&text) && !replace_title(&entry->raw_title, &entry->title, text)) {
          return -1;
        }
        break;
      case MK_GTITLE:
        if (quoted_text(&text) && !replace_title(&entry->raw_gtitle, &entry->gtitle, text)) {
          return -1;
        }
        break;
      default:
        break;  // every other token is ignored
    }
  }
}

}  // namespace

int32_t acmap_read(QVCFG_ACMAP* map) {
  PATHREC* found = path_search(map->install_dir, "ac/ac2ct.map");
  char path[kMapPathSize];
  bool named = found != nullptr && path_to_string(found, path, sizeof path) != nullptr;
  path_free(found);
  if (!named) {
    cfg_msgbox(msg_text("acm_missing"), msg_text("acm_etitle"), CFG_STYLE_ERROR);
    return -1;
  }
  acr_set_keywords(kMapKeywords, std::size(kMapKeywords));
  int32_t result = -1;
  if (acr_open(path) == 0) {
    // Memory that runs out inside a block still closes the map and gives the reader back its
    // definition keywords, which the next definition file relies on.
    try {
      for (;;) {
        int32_t token = acr_next();
        if (token == ACT_EOF) break;
        if (token != MK_AC) {
          acr_expected("AC");
          break;
        }
        result = read_block(map);
        if (result != 0) break;
      }
    } catch (const std::bad_alloc&) {
      report_memory();
      result = -1;
    }
    acr_close();
  }
  acr_set_keywords(kAcKeywords, kAcKeywordCount);
  return result;
}
