// The input file <program>.tei of a tag-edit program: a 556-byte header with the old and new
// tag and the change mask, then one 164-byte item per reference. Little-endian, written and
// read field by field.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tags/tag_records.h"

inline constexpr uint16_t TGEF_VERSION = 1;
inline constexpr uint16_t TGEF_HEADER_SIZE = 556;
inline constexpr uint16_t TGEF_ITEM_SIZE = 164;
// Content flags of the header.
inline constexpr uint16_t TGEF_HAS_NEW = 0x1;
inline constexpr uint16_t TGEF_HAS_OLD = 0x2;

// The header as a record, with the file that writes or reads it.
struct TGEF_HEADER {
    char magic[8] = {};
    uint16_t version = 0;
    uint16_t header_size = 0;
    uint16_t item_size = 0;
    uint16_t flags = 0;
    uint16_t change_mask = 0;
    QVCFG_TAG old_tag{};
    QVCFG_TAG new_tag{};
    std::FILE* file = nullptr;
    std::string path;    // of the open file
    long offset = -1;    // where the next item is read; -1: where the file stands
};

// One reference of the input file.
struct TGEF_ITEM {
    QVCFG_XREF xref{};
    int32_t table_id = 0;     // the referencing table's id
    int32_t resource_id = -1; // the referencing column's resource id, -1 without a column
    int16_t member = 0;       // 1 for a reference to a member of the edited structure
};

// A header with the magic, version, sizes and the given tags (either may be null); null after
// an Error box "nomem". Freed with tgef_free.
TGEF_HEADER* tgef_new(const QVCFG_TAG* new_tag, const QVCFG_TAG* old_tag);
// Creates the file (truncating) and writes the header; -1 when a file is open already, or
// after an Error box ("tgef_create" with the path; "tgef_write", the file then removed).
int32_t tgef_create(TGEF_HEADER* header, const std::string& path);
// Writes one item; -1 without an open file, or after an Error box "tgef_write".
int32_t tgef_write_item(TGEF_HEADER* header, const TGEF_ITEM& item);
// Closes the file; 0, or -1 when closing fails (nothing open: 0).
int32_t tgef_close(TGEF_HEADER* header);
// Closes the file and frees the header.
void tgef_free(TGEF_HEADER* header);
// The header of an existing input file, checked (magic, version, sizes) and open for its items;
// null after an Error box ("tgef_open", "tgef_read_inpf" or "tgef_ver_inpf" with the path).
TGEF_HEADER* tgef_open(const std::string& path);
// Reads the next item (at the reader's offset when one is set); 0, -2 at the end of the file,
// -1 after an Error box "tgef_read".
int32_t tgef_read_item(TGEF_HEADER* reader, TGEF_ITEM& item);
