// The records of the tag database: a tag's attributes (one object-table row) and one cross
// reference (one cross-reference row). Both are stored byte for byte in the tag-edit input
// files, so their field order and widths are part of that format.
#pragma once

#include <cstdint>

// The most dimensions a tag's dimension text may list.
inline constexpr int32_t kMaxDimensions = 16;

struct QVCFG_TAG {
    char name[33];
    char domain[9];
    char type[9];
    char descr[81];
    char default_value[81];
    char task[17];
    char dimen[17];
    char msglen[6];
    char perwhen[7];
    char chgbits[4];
    char flags[5];
};
static_assert(sizeof(QVCFG_TAG) == 269, "the tag-edit files carry the record as it stands");

struct QVCFG_XREF {
    char name[33];
    char dimen[17];
    char domain[9];
    char task[9];
    char ctname[17];
    char tblnam[17];
    char recid[17];
    char column[17];
    char subrid[17];
};
static_assert(sizeof(QVCFG_XREF) == 153, "the tag-edit files carry the record as it stands");

// Change bits of a tag update, one per attribute.
enum : uint32_t {
    TAG_CHG_NAME = 0x001,
    TAG_CHG_TYPE = 0x002,
    TAG_CHG_DESCR = 0x004,
    TAG_CHG_DEFAULT = 0x008,
    TAG_CHG_DOMAIN = 0x020,
    TAG_CHG_DIMEN = 0x040,
    TAG_CHG_MSGLEN = 0x080,
    TAG_CHG_PERWHEN = 0x100,
    TAG_CHG_CHGBITS = 0x200,
    TAG_CHG_FLAGS = 0x400,
    // The changes that every referencing row must follow.
    TAG_CHG_REFERENCES = TAG_CHG_NAME | TAG_CHG_TYPE | TAG_CHG_DOMAIN | TAG_CHG_DIMEN,
};
