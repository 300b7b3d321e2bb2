/*
 * Holds the word table that the token reader searches from the top, and two tests that sort the
 * codes found there into column types and accepted display types. The two code ranges overlap, as
 * ct_char and static are both 5, so a code below 100 gets its meaning from the place in the line
 * where its word stood.
 */
#include "acfile/ac_keywords.h"

// Two words may share a code, as "desc" and "description" do, and the code that handles a line
// cannot tell which one was written.
const AcKeyword kAcKeywords[] = {
    {"task", KW_TASK},         {"edit", KW_EDIT},           {"list", KW_LIST},
    {"default", KW_DEFAULT},   {"external", KW_EXTERNAL},   {"execute", KW_EXECUTE},
    {"text", KW_TEXT},         {"vtext", KW_VTEXT},         {"noedit", KW_NOEDIT},
    {"ct", KW_CT},             {"end", KW_END},             {"field", KW_FIELD},
    {"panel", KW_PANEL},       {"type", KW_TYPE},           {"description", KW_DESCRIPTION},
    {"desc", KW_DESCRIPTION},  {"validate", KW_VALIDATE},   {"relate", KW_RELATE},
    {"heading", KW_HEADING},   {"select", KW_SELECT},       {"seq", KW_SEQ},
    {"index", KW_INDEX},       {"readonly", KW_READONLY},   {"id", KW_ID},
    {"delete", KW_DELETE},     {"domain", KW_DOMAIN},       {"defines", KW_DEFINES},
    {"xlates", KW_XLATES},     {"tagedit", KW_TAGEDIT},     {"gtitle", KW_GTITLE},
    {"dialog", KW_DIALOG},     {"structag", KW_STRUCTAG},   {"validlist", KW_VALIDLIST},
    {"ctrlfld", KW_CTRLFLD},   {"rowid", KW_ROWID},         {"norowid", KW_NOROWID},
    {"guid", KW_GUID},
    // Column types.
    {"ct_numb", 1},   {"ct_tag", 2},     {"ct_expr", 3},     {"ct_key", 4},     {"ct_char", 5},
    {"ct_symid", 6},  {"ct_rtag", 7},    {"ct_dtag", 8},     {"ct_symb", 9},    {"ct_tagnum", 10},
    {"ct_tagchar", 11}, {"ct_tagkey", 12}, {"ct_ptag", 14},
    // Display types; "dialog" (4) is shadowed by the dialog line keyword above.
    {"static", 5},    {"tedit", 6},      {"check", 7},       {"toggle", 8},     {"button", 9},
    {"listbox", 10},  {"radio", 11},     {"combo", 13},      {"symlimit", 15},  {"penlimit", 16},
    {"limit", 17},    {"palette", 18},   {"arrow", 19},      {"clrmat", 20},    {"linstyle", 21},
    {"fillpat", 22},  {"blink", 23},     {"bitimage", 24},   {"vscroll", 25},   {"hscroll", 26},
    {"seclist", 32},  {"dialog", 4},
};
// Computed from the array, so an added row is counted without a change here.
const size_t kAcKeywordCount = sizeof kAcKeywords / sizeof kAcKeywords[0];

// No word carries 13, hence the gap between 12 and 14.
bool ac_is_column_type(int32_t code) { return (code >= 1 && code <= 12) || code == 14; }

// Narrower than the word table: linstyle (21) and fillpat (22) are read as words but refused here.
bool ac_is_display_type(int32_t code) {
    return (code >= 4 && code <= 11) || code == 13 || (code >= 15 && code <= 20) ||
           (code >= 23 && code <= 26) || code == 32;
}
