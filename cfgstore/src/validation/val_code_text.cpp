// The texts of the validation codes: the catalogue key of each code is its name.
#include <cstdint>

#include "format_checked.h"
#include "msg_catalogue.h"
#include "qvcfg_valmod.h"
#include "validation/validation.h"
#include "validation/valmod.h"

namespace {

// Turns a validation code into its message, asking the table's loaded module before the built-in
// names. A code is the index of its name, so the order here must match the constants.
constexpr const char* kNames[] = {
    "VNOERR",     "VREQBLNK",   "VBADKEY",    "VBADNUM",    "VLOW",       "VHI",
    "VTAGNOTDEF", "VBADTAGCHR", "VTAGREF",    "VTAGDEF",    "VINVTYPE",   "VTAGIOERR",
    "VNOTABLE",   "VNOMOD",     "VBADDIMSIZ", "VBADDIMSYN", "VBADTAGSIZ", "VINVDOMAIN",
    "VINVFLDTYP", "VSTRLOW",    "VSTRHI",     "VTCBADC",    "VTCBADN",    "VBADPARENT",
    "VINVMEMBER", "VDIFPARENT",
};
constexpr int32_t kCodes = static_cast<int32_t>(sizeof kNames / sizeof kNames[0]);

}  // namespace

const char* val_code_text(QVCFG_CDB* table, int32_t code) {
    if (code == VNOERR) return msg_text(kNames[VNOERR]);
    void* entry = nullptr;
    if (table != nullptr && valmod_loaded(table) && valmod_entry(table, 2, &entry) == 0) {
        // A null answer falls through to the built-in names.
        if (const char* text = reinterpret_cast<QVCFG_VALMOD_TEXT>(entry)(code)) return text;
    }
    // With 26 names, codes 1 to 25 pass; 26 or -1 gets the unknown text.
    if (code > 0 && code < kCodes) return msg_text(kNames[code]);
    // Shared by all calls: the next unknown code overwrites it.
    static char unknown[256];
    format_checked(unknown, sizeof unknown, msg_text("VUNKNWN"), "d", code);
    return unknown;
}
