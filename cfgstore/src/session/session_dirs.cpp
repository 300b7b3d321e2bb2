/*
 * Converts directory texts to '/' separators and keeps the last conversion in the caller's record,
 * so that repeating a directory returns the stored text.
 */
#include "session/session_dirs.h"

#include <cstring>

#include "model/model_text.h"

namespace {

// Copies text into out with every '\' turned into '/'; false when it does not fit.
bool copy_native(const char* text, char (&out)[SESSION_DIR_SIZE]) {
    size_t length = std::strlen(text);
    // With 128 bytes, 127 characters fit; the terminator, which the loop copies too, needs the
    // last one.
    if (length >= sizeof out) return false;
    for (size_t i = 0; i <= length; ++i) out[i] = text[i] == '\\' ? '/' : text[i];
    return true;
}

}  // namespace

bool session_dir_normalise(const char* given, char (&normalised)[SESSION_DIR_SIZE]) {
    return copy_native(given, normalised);
}

const char* session_dir_local(RememberedDir& remembered, const char* given,
                              const char* normalised, bool* converted) {
    *converted = false;
    if (remembered.set && text_equal_nocase(normalised, remembered.normalised)) {
        return remembered.local;
    }
    const char* local = cfg_local_share_path(given);
    // Tested before either copy, so a refusal leaves the remembered pair intact.
    if (local == nullptr || std::strlen(local) >= sizeof remembered.local) return nullptr;
    std::strcpy(remembered.normalised, normalised);
    std::strcpy(remembered.local, local);
    remembered.set = true;
    *converted = true;
    return remembered.local;
}

const char* cfg_local_share_path(const char* directory) {
    // Each call overwrites this buffer, which is why session_dir_local copies the result into its
    // record.
    static char local[SESSION_DIR_SIZE];
    return copy_native(directory, local) ? local : nullptr;
}
