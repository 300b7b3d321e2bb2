// The tag edit transaction: one tag's change with the references that must follow it, grouped
// by the task programs that edit their tables.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tags/tag_records.h"

struct QVCFG_ACMAP;
struct QVCFG_CDB;
struct QVCFG_FLD;

// The session a transaction works for; the texts and the map are borrowed.
struct QVCFG_TGSESS {
    const char* install_dir = nullptr;
    const char* app_dir = nullptr;
    QVCFG_ACMAP* map = nullptr;
};

// One reference to the edited tag.
struct TgeditItem {
    QVCFG_XREF xref{};
    QVCFG_FLD* column = nullptr;
    int16_t member = 0;  // 1 for a reference to a member of the edited structure
};

struct TgeditTable {
    QVCFG_CDB* table = nullptr;
    std::vector<TgeditItem> items;
};

// The tables of one tag-edit program (the empty name: the tables the library edits itself).
struct TgeditTask {
    std::string program;
    std::vector<TgeditTable> tables;
    bool input_written = false;
};

constexpr int32_t TGEDIT_MAX_DIMS = 16;

struct QVCFG_TGEDIT {
    QVCFG_TAG old_tag{};
    std::vector<std::string> type_candidates;
    std::vector<std::pair<std::string, std::string>> domain_candidates;  // name, parent
    int16_t dim_count = 0;
    uint16_t used_extents[TGEDIT_MAX_DIMS] = {};  // per dimension, highest subscript in use + 1
    QVCFG_TAG new_tag{};
    uint32_t change_mask = 0;
    std::FILE* message_file = nullptr;
    QVCFG_TGSESS* session = nullptr;
    // Completing a rename that died part way: rows that name the new tag already are done, and
    // once the record said so, every row was.
    bool resuming = false;
    bool rows_renamed = false;
    std::vector<TgeditTask> tasks;  // the unnamed entry first
};
