// The keyword tables of the token reader: the .ac table here; other readers bring their own.
#pragma once

#include <cstddef>
#include <cstdint>

struct AcKeyword {
    const char* word;
    int32_t code;
};

// Codes of the .ac line keywords. The column-type words carry their ct_ codes (1 to 14) and the
// display-type words their display codes (4 to 32), so the line keywords start above them.
enum : int32_t {
    KW_TASK = 100, KW_EDIT, KW_LIST, KW_DEFAULT, KW_EXTERNAL, KW_EXECUTE, KW_TEXT, KW_VTEXT,
    KW_NOEDIT, KW_CT, KW_END, KW_FIELD, KW_PANEL, KW_TYPE, KW_DESCRIPTION, KW_VALIDATE,
    KW_RELATE, KW_HEADING, KW_SELECT, KW_SEQ, KW_INDEX, KW_READONLY, KW_ID, KW_DELETE,
    KW_DOMAIN, KW_DEFINES, KW_XLATES, KW_TAGEDIT, KW_GTITLE, KW_DIALOG, KW_STRUCTAG,
    KW_VALIDLIST, KW_CTRLFLD, KW_ROWID, KW_NOROWID, KW_GUID,
};

// The .ac table, in lookup order (the first match counts).
extern const AcKeyword kAcKeywords[];
extern const size_t kAcKeywordCount;

// True for a column-type code (1 to 12 and 14) and for a display type that a column accepts.
bool ac_is_column_type(int32_t code);
bool ac_is_display_type(int32_t code);
