// Constants by name and value.
#include <cstring>
#include <string_view>

#include "acfile/constant_table.h"
#include "qvcfg.h"

namespace {

// Scans the table while the assertions below compile, matching the whole name in exact case. The
// result is 64 bits wide so that the answer for a miss can lie outside the range of the 32-bit
// constants.
constexpr int64_t constant_named(std::string_view name) {
    for (const ConstantRow& row : kConstantTable)
        if (name == row.name) return row.value;
    // INT64_MIN is far below the lowest 32-bit value, -2147483648, so a name that is absent from
    // the table cannot equal a 32-bit header constant by chance, and its assertion stops the
    // build. Returning 0 or -1 here could let a missing row pass unnoticed.
    return INT64_MIN;
}

// The public header declares every constant with the value of this table.
static_assert(sizeof kConstantTable / sizeof kConstantTable[0] == 67);
// These assertions name 67 different constants, as many as the row count asserted above. Together
// they prove that each name has exactly one row and that the table holds no other rows. A new
// constant therefore needs a table row, an assertion here and a higher count, or the build fails.
static_assert(constant_named("QVCFG_E_GOOD") == QVCFG_E_GOOD);
static_assert(constant_named("QVCFG_E_INTERNAL") == QVCFG_E_INTERNAL);
static_assert(constant_named("QVCFG_E_INVARG") == QVCFG_E_INVARG);
static_assert(constant_named("QVCFG_E_MEMORY") == QVCFG_E_MEMORY);
static_assert(constant_named("QVCFG_E_MULTSESS") == QVCFG_E_MULTSESS);
static_assert(constant_named("QVCFG_E_NOFILE") == QVCFG_E_NOFILE);
static_assert(constant_named("QVCFG_E_NOACLOAD") == QVCFG_E_NOACLOAD);
static_assert(constant_named("QVCFG_E_CDBCLOSED") == QVCFG_E_CDBCLOSED);
static_assert(constant_named("QVCFG_E_ENDOFSEL") == QVCFG_E_ENDOFSEL);
static_assert(constant_named("QVCFG_E_NOTFOUND") == QVCFG_E_NOTFOUND);
static_assert(constant_named("QVCFG_E_ISOPEN") == QVCFG_E_ISOPEN);
static_assert(constant_named("QVCFG_E_ACLOAD") == QVCFG_E_ACLOAD);
static_assert(constant_named("QVCFG_E_ACMAP") == QVCFG_E_ACMAP);
static_assert(constant_named("QVCFG_E_APPOPEN") == QVCFG_E_APPOPEN);
static_assert(constant_named("QVCFG_E_BADRELATE") == QVCFG_E_BADRELATE);
static_assert(constant_named("QVCFG_E_DBERROR") == QVCFG_E_DBERROR);
static_assert(constant_named("QVCFG_E_DBLOCK") == QVCFG_E_DBLOCK);
static_assert(constant_named("QVCFG_E_VALERR") == QVCFG_E_VALERR);
static_assert(constant_named("QVCFG_E_SELBEGUN") == QVCFG_E_SELBEGUN);
static_assert(constant_named("QVCFG_E_NOSELBGN") == QVCFG_E_NOSELBGN);
static_assert(constant_named("QVCFG_E_NOSEL1ST") == QVCFG_E_NOSEL1ST);
static_assert(constant_named("QVCFG_E_INVUPD") == QVCFG_E_INVUPD);
static_assert(constant_named("QVCFG_E_RSVDTBL") == QVCFG_E_RSVDTBL);
static_assert(constant_named("QVCFG_E_REFEXIST") == QVCFG_E_REFEXIST);
static_assert(constant_named("QVCFG_E_TAGEDIT") == QVCFG_E_TAGEDIT);
static_assert(constant_named("QVCFG_E_TEXTONE") == QVCFG_E_TEXTONE);
static_assert(constant_named("QVCFG_E_BADEXPR") == QVCFG_E_BADEXPR);
static_assert(constant_named("QVCFG_E_NOEXPRMATCH") == QVCFG_E_NOEXPRMATCH);
static_assert(constant_named("QVCFG_E_NOTCOMP") == QVCFG_E_NOTCOMP);
static_assert(constant_named("QVCFG_E_CDBOPEN") == QVCFG_E_CDBOPEN);
static_assert(constant_named("QVCFGTAG_ATTR_NAME") == QVCFGTAG_ATTR_NAME);
static_assert(constant_named("QVCFGTAG_ATTR_DOMAIN") == QVCFGTAG_ATTR_DOMAIN);
static_assert(constant_named("QVCFGTAG_ATTR_DIMEN") == QVCFGTAG_ATTR_DIMEN);
static_assert(constant_named("QVCFGTAG_ATTR_TYPE") == QVCFGTAG_ATTR_TYPE);
static_assert(constant_named("QVCFGTAG_ATTR_DESCR") == QVCFGTAG_ATTR_DESCR);
static_assert(constant_named("QVCFGTAG_ATTR_DFLTVAL") == QVCFGTAG_ATTR_DFLTVAL);
static_assert(constant_named("QVCFGTAG_ATTR_MSGLEN") == QVCFGTAG_ATTR_MSGLEN);
static_assert(constant_named("QVCFGTAG_ATTR_PERWHEN") == QVCFGTAG_ATTR_PERWHEN);
static_assert(constant_named("QVCFGTAG_ATTR_CHGBITS") == QVCFGTAG_ATTR_CHGBITS);
static_assert(constant_named("QVCFGTAG_ATTR_FLAGS") == QVCFGTAG_ATTR_FLAGS);
static_assert(constant_named("QVCFG_MBOX_OK") == QVCFG_MBOX_OK);
static_assert(constant_named("QVCFG_MBOX_OKCANCEL") == QVCFG_MBOX_OKCANCEL);
static_assert(constant_named("QVCFG_MBID_OK") == QVCFG_MBID_OK);
static_assert(constant_named("QVCFG_MBID_CANCEL") == QVCFG_MBID_CANCEL);
static_assert(constant_named("QVCFGFLD_FLAG_BLANK") == QVCFGFLD_FLAG_BLANK);
static_assert(constant_named("QVCFGFLD_FLAG_READONLY") == QVCFGFLD_FLAG_READONLY);
static_assert(constant_named("QVCFGFLD_FLAG_RANGE") == QVCFGFLD_FLAG_RANGE);
static_assert(constant_named("QVCFGFLD_FLAG_OCTAL") == QVCFGFLD_FLAG_OCTAL);
static_assert(constant_named("QVCFGFLD_FLAG_HEX") == QVCFGFLD_FLAG_HEX);
static_assert(constant_named("QVCFGFLD_FLAG_UPPERCASE") == QVCFGFLD_FLAG_UPPERCASE);
static_assert(constant_named("QVCFGFLD_FLAG_TAGINFO") == QVCFGFLD_FLAG_TAGINFO);
static_assert(constant_named("QVCFGFLD_TYPE_CHARACTER") == QVCFGFLD_TYPE_CHARACTER);
static_assert(constant_named("QVCFGFLD_TYPE_NUMBER") == QVCFGFLD_TYPE_NUMBER);
static_assert(constant_named("QVCFGFLD_TYPE_KEY") == QVCFGFLD_TYPE_KEY);
static_assert(constant_named("QVCFGFLD_TYPE_TAG") == QVCFGFLD_TYPE_TAG);
static_assert(constant_named("QVCFGFLD_TYPE_TAGCHAR") == QVCFGFLD_TYPE_TAGCHAR);
static_assert(constant_named("QVCFGFLD_TYPE_TAGNUM") == QVCFGFLD_TYPE_TAGNUM);
static_assert(constant_named("QVCFGFLD_TYPE_TAGKEY") == QVCFGFLD_TYPE_TAGKEY);
static_assert(constant_named("QVCFGXREF_ATTR_NAME") == QVCFGXREF_ATTR_NAME);
static_assert(constant_named("QVCFGXREF_ATTR_DIMEN") == QVCFGXREF_ATTR_DIMEN);
static_assert(constant_named("QVCFGXREF_ATTR_DOMAIN") == QVCFGXREF_ATTR_DOMAIN);
static_assert(constant_named("QVCFGXREF_ATTR_TASK") == QVCFGXREF_ATTR_TASK);
static_assert(constant_named("QVCFGXREF_ATTR_CTNAME") == QVCFGXREF_ATTR_CTNAME);
static_assert(constant_named("QVCFGXREF_ATTR_TBLNAM") == QVCFGXREF_ATTR_TBLNAM);
static_assert(constant_named("QVCFGXREF_ATTR_RECID") == QVCFGXREF_ATTR_RECID);
static_assert(constant_named("QVCFGXREF_ATTR_COLUMN") == QVCFGXREF_ATTR_COLUMN);
static_assert(constant_named("QVCFGXREF_ATTR_SUBRID") == QVCFGXREF_ATTR_SUBRID);

}  // namespace

extern "C" {

// The scan starts at the first row, so when several constants share a value the earliest row gives
// the name, and reordering the table can change the answer. The number alone does not tell which
// family of constants the caller has in mind.
int32_t qvCfg_get_define_name(int32_t value, const char** name) {
    for (const ConstantRow& row : kConstantTable) {
        if (row.value == value) {
            // The output is optional: a null pointer asks just whether the value is known. The
            // caller receives the table's own text, not a copy, so it must not free it.
            if (name) *name = row.name;
            return QVCFG_E_GOOD;
        }
    }
    // A miss also sets the output, so the caller's pointer is not left uninitialised; the return
    // code is what tells a miss from a hit.
    if (name) *name = "";
    return QVCFG_E_NOTFOUND;
}

// The reverse lookup, by whole name and exact case. For example, "QVCFG_E_INVARG" stores -2 and
// returns QVCFG_E_GOOD, while "qvcfg_e_invarg" stores 0 and returns QVCFG_E_NOTFOUND.
int32_t qvCfg_get_define_value(const char* name, int32_t* value) {
    // strcmp needs a real string, so null is refused before the loop. On this path *value keeps
    // what it held, unlike on a miss.
    if (!name) return QVCFG_E_INVARG;
    for (const ConstantRow& row : kConstantTable) {
        if (std::strcmp(row.name, name) == 0) {
            if (value) *value = row.value;
            return QVCFG_E_GOOD;
        }
    }
    // Zero is a filler here, so a caller must check the return code before it uses the value.
    if (value) *value = 0;
    return QVCFG_E_NOTFOUND;
}

}  // extern "C"
