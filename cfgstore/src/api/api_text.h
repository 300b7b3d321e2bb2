// Texts that the API hands out: a record's text, or one process-wide empty text when the record
// has none, so that callers never see null for a valid handle.
#pragma once

inline const char* api_text(const char* text) {
    static const char empty[] = "";
    return text != nullptr ? text : empty;
}
