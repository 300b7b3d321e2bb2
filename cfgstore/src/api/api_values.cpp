/*
 * Copies text between stored values and callers' buffers, cutting what does not fit and
 * terminating the result.
 */
#include "api/api_values.h"

#include <cstring>

#include "qvcfg.h"

// The length counts the terminator: with length 4, "ABCDE" is read as "ABC".
int32_t api_value_read(const char* value, char* buffer, int32_t length) {
    if (buffer == nullptr || length < 1) return QVCFG_E_INVARG;
    if (value == nullptr) return QVCFG_E_CDBCLOSED;
    const size_t kept = strnlen(value, static_cast<size_t>(length) - 1);
    std::memcpy(buffer, value, kept);
    buffer[kept] = '\0';
    return QVCFG_E_GOOD;
}

// Here width excludes the terminator, so value must have width + 1 bytes.
int32_t api_value_write(char* value, int32_t width, const char* text) {
    if (text == nullptr) return QVCFG_E_INVARG;
    if (value == nullptr) return QVCFG_E_CDBCLOSED;
    const size_t size = width > 0 ? static_cast<size_t>(width) : 0;
    // strncpy pads with terminators up to the width; the last character stays one.
    std::strncpy(value, text, size);
    value[size] = '\0';
    return QVCFG_E_GOOD;
}
