// Texts and numbers that the API hands out of a record: a record's text, or one process-wide
// empty text when the record has none, so that callers never see null for a valid handle.
#pragma once

#include <cstdint>

inline const char* api_text(const char* text) {
    static const char empty[] = "";
    return text != nullptr ? text : empty;
}

// A text field of a record, or null for a null record.
template <typename Record, typename Text>
const char* api_text_of(const Record* record, Text Record::*field) {
    return record != nullptr ? api_text(record->*field) : nullptr;
}

// A number field of a record, or -2 (QVCFG_E_INVARG) for a null record.
template <typename Record, typename Number>
int32_t api_number_of(const Record* record, Number Record::*field) {
    return record != nullptr ? static_cast<int32_t>(record->*field) : -2;
}
