#include "table/table_text.h"

#include <strings.h>

#include <cstring>

#include "path.h"

void text_copy_cut(char* out, size_t size, const char* text) {
    if (size == 0) return;
    const size_t length = strnlen(text, size - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

void zero_pad_number(char* out, int64_t value, int32_t digits) {
    uint64_t rest = value < 0 ? 0 : uint64_t(value);
    for (int32_t i = digits - 1; i >= 0; --i) {
        out[i] = char('0' + rest % 10);
        rest /= 10;
    }
    out[digits < 0 ? 0 : digits] = '\0';
}

int32_t expr_has_component(const char* expression, const char* name) {
    if (!expression || !name) return 0;
    const size_t name_length = std::strlen(name);
    const char* part = expression;
    for (;;) {
        const char* end = std::strchr(part, '+');
        const size_t length = end ? size_t(end - part) : std::strlen(part);
        if (length == name_length && strncasecmp(part, name, length) == 0) return 1;
        if (!end) return 0;
        part = end + 1;
    }
}

int32_t cdb_build_path(char* buffer, const char* directory, const char* file_spec,
                       const char* extension) {
    if (!directory || !file_spec || !extension) return -1;
    PATHREC* path = path_set_dir(nullptr, directory);
    if (!path) return -1;
    const bool written = path_set_file(path, file_spec) == 0 && path_set_ext(path, extension) == 0 &&
                         path_to_string(path, buffer, int32_t(CDB_PATH_SIZE)) != nullptr;
    path_free(path);
    if (!written) buffer[0] = '\0';
    return written ? 0 : -1;
}
