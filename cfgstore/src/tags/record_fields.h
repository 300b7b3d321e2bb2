// The fixed text fields of the tag and cross-reference records, reached by attribute
// constant: where each field lies and how wide it is (terminator included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "qvcfg.h"

struct RecordField {
    int32_t constant;
    size_t offset;
    size_t size;
};

// The field of that constant in the list, or null.
template <size_t N>
const RecordField* record_field(const RecordField (&fields)[N], int32_t constant) {
    for (const RecordField& field : fields)
        if (field.constant == constant)
            return &field;
    return nullptr;
}

inline char* record_text(void* record, const RecordField& field) {
    return static_cast<char*>(record) + field.offset;
}

// Copies at most length - 1 characters of the field and a terminator (nothing for length 0 or
// less).
inline void record_get(const void* record, const RecordField& field, char* buffer, int32_t length) {
    if (length <= 0)
        return;
    const char* text = static_cast<const char*>(record) + field.offset;
    const size_t n = strnlen(text, field.size - 1);
    const size_t kept = n < static_cast<size_t>(length - 1) ? n : static_cast<size_t>(length - 1);
    std::memcpy(buffer, text, kept);
    buffer[kept] = '\0';
}

// Stores the text cut to the field's width less one; the rest of the field is zeroed, so that
// the tag-edit files that carry the records hold no bytes of an earlier value.
inline void record_set(void* record, const RecordField& field, const char* text) {
    char* target = record_text(record, field);
    std::memset(target, 0, field.size);
    std::memcpy(target, text, strnlen(text, field.size - 1));
}

// A new zeroed record into *record; QVCFG_E_GOOD, -3 without memory, -2 for a null address.
template <typename Record>
int32_t record_create(Record** record) {
    if (record == nullptr) return QVCFG_E_INVARG;
    *record = new (std::nothrow) Record{};
    return *record != nullptr ? QVCFG_E_GOOD : QVCFG_E_MEMORY;
}

// Frees the record and sets *record to null; QVCFG_E_GOOD, -2 for a null address.
template <typename Record>
int32_t record_destroy(Record** record) {
    if (record == nullptr) return QVCFG_E_INVARG;
    delete *record;
    *record = nullptr;
    return QVCFG_E_GOOD;
}

// Empties every field of the record; QVCFG_E_GOOD, -2 for a null record.
template <typename Record>
int32_t record_clear(Record* record) {
    if (record == nullptr) return QVCFG_E_INVARG;
    std::memset(record, 0, sizeof *record);
    return QVCFG_E_GOOD;
}
