// Reads arbitrary bytes as a connection string from outside. Nothing may crash or read out of
// bounds; emptying the passwords keeps every byte outside their values, so a string without
// passwords comes back unchanged and the result is never longer than the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ado/connection_string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    const std::string text(reinterpret_cast<const char*>(input), size);
    const std::string path = ado::DatabasePathFromConnectionString(text);
    if (path.size() > text.size()) std::abort();
    const std::string cleaned = ado::ConnectionStringWithoutPasswords(text);
    if (cleaned.size() > text.size()) std::abort();
    if (ado::ConnectionStringWithoutPasswords(cleaned) != cleaned) std::abort();
    return 0;
}
