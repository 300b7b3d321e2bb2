/* The contract of an external validation module.
 *
 * A table whose definition says "validate external <module>" hands the checks of its data
 * columns to the shared library lib<module>.so in the bin directory of the installation (the
 * name matches without regard to case; <module> is a bare name of letters, digits, '_' and
 * '-'). The library loads the module on first use, keeps it for the life of the process and
 * looks its entries up by the names below. */
#pragma once

#include <stdint.h>

#include "qvcfg.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Validation codes; the catalogue key of each is its name. */
enum {
    VNOERR = 0,      /* no error */
    VREQBLNK = 1,    /* value required (blank not allowed, no default) */
    VBADKEY = 2,     /* not a label of the column's key list */
    VBADNUM = 3,     /* not a number in the column's base */
    VLOW = 4,        /* below the lower limit */
    VHI = 5,         /* above the upper limit */
    VTAGNOTDEF = 6,  /* tag not defined */
    VBADTAGCHR = 7,  /* bad tag reference */
    VTAGREF = 8,     /* referenced tag not defined */
    VTAGDEF = 9,     /* tag defined by another task */
    VINVTYPE = 10,   /* tag type unknown or not allowed for the column */
    VTAGIOERR = 11,  /* the object or type table could not be read */
    VNOTABLE = 12,
    VNOMOD = 13,     /* the table's validation module has no validation entry */
    VBADDIMSIZ = 14, /* subscripts do not fit the tag's dimensions */
    VBADDIMSYN = 15, /* bad subscript syntax */
    VBADTAGSIZ = 16, /* tag reference too long */
    VINVDOMAIN = 17, /* tag domain not valid for the row's domain */
    VINVFLDTYP = 18, /* value of the wrong kind for a tag-value column */
    VSTRLOW = 19,    /* text constant shorter than the lower limit */
    VSTRHI = 20,     /* text constant longer than the upper limit */
    VTCBADC = 21,    /* text constant where the column takes none */
    VTCBADN = 22,    /* number where the column takes none */
    VBADPARENT = 23, /* member of a tag that is not defined */
    VINVMEMBER = 24, /* structure tag named without a member */
    VDIFPARENT = 25  /* member's domain or dimension differs from its parent's */
};

/* Entry 1 checks one column's value of the row in the table's buffers. value is the column's
 * buffer (its width + 1 characters) and may be changed. Answers -1 when the value is invalid,
 * with *code set to a validation code; 0 when it is valid; 1 when it is valid after a default
 * was put into the buffer; 2 to go on with the library's own checks. */
typedef int32_t (*QVCFG_VALMOD_VALIDATE)(QVCFG_CDB* table, QVCFG_FLD* column, char* value,
                                         int8_t* code);
#define QVCFG_VALMOD_VALIDATE_NAME "qvCfgValMod_validate"

/* Entry 2: the module's text for a validation code (it stays the module's), or null to take
 * the library's own text. */
typedef const char* (*QVCFG_VALMOD_TEXT)(int32_t code);
#define QVCFG_VALMOD_TEXT_NAME "qvCfgValMod_text"

/* Entries 3 to 5 are reserved: the library finds and keeps them but calls none of them. */
#define QVCFG_VALMOD_ENTRY3_NAME "qvCfgValMod_entry3"
#define QVCFG_VALMOD_ENTRY4_NAME "qvCfgValMod_entry4"
#define QVCFG_VALMOD_ENTRY5_NAME "qvCfgValMod_entry5"

#ifdef __cplusplus
}
#endif
