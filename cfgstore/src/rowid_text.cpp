#include "rowid_text.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

int32_t rowid_text_of_bytes(const uint8_t bytes[16], char* buffer) {
    bool all_zero = true;
    for (int i = 0; i < 16; ++i) all_zero = all_zero && bytes[i] == 0;
    if (all_zero) return -1;
    // The first three groups are little-endian numbers, as the identifier's binary form
    // stores them; the last two groups are bytes in order.
    const uint32_t data1 = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
    const unsigned data2 = bytes[4] | bytes[5] << 8;
    const unsigned data3 = bytes[6] | bytes[7] << 8;
    std::snprintf(buffer, ROWID_TEXT_SIZE,
                  "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(data1), data2,
                  data3, bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13],
                  bytes[14], bytes[15]);
    return 0;
}

namespace {

bool random_bytes(uint8_t* out, size_t size) {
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
    std::snprintf(out, ROWID_TEXT_SIZE, "%s", text);
    return out;
}
