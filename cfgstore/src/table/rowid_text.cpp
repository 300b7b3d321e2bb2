#include "table/rowid_text.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Writes the bytes as upper-case hex digits, the byte at the highest index first when
// little_endian is set (the first three groups are little-endian numbers in the binary form).
char* put_hex(char* out, const uint8_t* bytes, int count, bool little_endian) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = bytes[little_endian ? count - 1 - i : i];
        *out++ = kDigits[byte >> 4];
        *out++ = kDigits[byte & 0x0F];
    }
    return out;
}

}  // namespace

int32_t rowid_text_of_bytes(const uint8_t bytes[16], char* buffer) {
    bool all_zero = true;
    for (int i = 0; i < 16; ++i) all_zero = all_zero && bytes[i] == 0;
    if (all_zero) return -1;
    char* out = buffer;
    *out++ = '{';
    out = put_hex(out, bytes, 4, true);
    *out++ = '-';
    out = put_hex(out, bytes + 4, 2, true);
    *out++ = '-';
    out = put_hex(out, bytes + 6, 2, true);
    *out++ = '-';
    out = put_hex(out, bytes + 8, 2, false);
    *out++ = '-';
    out = put_hex(out, bytes + 10, 6, false);
    *out++ = '}';
    *out = '\0';
    return 0;
}

namespace {

bool fill_from_system(uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t got = getrandom(out + done, size - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(got);
    }
    return true;
}

// Identifiers are made by the thousand when tables are filled: the system's random bytes are
// fetched in blocks rather than one call per identifier. The block belongs to the process
// that fetched it: a forked process that went on using it would make the same identifiers as
// its parent, for rows of the same tables.
bool random_bytes(uint8_t* out, size_t size) {
    static uint8_t pool[4096];
    static size_t used = sizeof pool;
    static pid_t owner = 0;
    if (used + size > sizeof pool || owner != getpid()) {
        if (!fill_from_system(pool, sizeof pool)) return false;
        used = 0;
        owner = getpid();
    }
    std::memcpy(out, pool + used, size);
    std::memset(pool + used, 0, size);  // each byte is handed out once
    used += size;
    return true;
}

}  // namespace

char* rowid_new_text(char* buffer) {
    uint8_t bytes[16];
    if (!random_bytes(bytes, sizeof bytes)) return nullptr;
    // Version 4 (random) with the standard variant, as the system's generator makes them.
    bytes[7] = uint8_t((bytes[7] & 0x0F) | 0x40);
    bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);
    char text[ROWID_TEXT_SIZE];
    if (rowid_text_of_bytes(bytes, text) != 0) return nullptr;
    char* out = buffer ? buffer : static_cast<char*>(std::malloc(ROWID_TEXT_SIZE));
    if (!out) return nullptr;
    std::memcpy(out, text, ROWID_TEXT_SIZE - 1);
    out[ROWID_TEXT_SIZE - 1] = '\0';
    return out;
}
