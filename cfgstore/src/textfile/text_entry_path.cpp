#include "textfile/text_entry_path.h"

#include <cstring>
#include <string>

#include "model/acmap.h"
#include "path.h"
#include "qvcfg.h"
#include "qvfs/fs.h"
#include "session/session.h"

namespace {

// A domain code that has no constant name of its own.
constexpr int32_t kEmptyDomain = -30;

// Every "%s" of the pattern becomes the domain; any other '%' stays as it is, since the pattern is
// no format of its own.
std::string spec_with_domain(const char* spec, const char* domain) {
    std::string out;
    for (const char* p = spec; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += domain;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

const QVCFG_SESS* session_of(const QVCFG_TEXT* entry) {
    const QVCFG_ACDEF* def = entry->acdef;
    if (def == nullptr || def->map_entry == nullptr) return nullptr;
    return def->map_entry->session;
}

// The parsed spec merged into the entry's path, which holds the application directory.
int32_t merge_spec(QVCFG_TEXT* entry, const std::string& spec) {
    PATHREC* parsed = path_new();
    if (parsed == nullptr) return QVCFG_E_MEMORY;
    const bool merged = path_parse(parsed, spec.c_str()) != nullptr &&
                        path_merge(entry->text_path, parsed) != nullptr;
    path_free(parsed);
    return merged ? QVCFG_E_GOOD : QVCFG_E_INTERNAL;
}

}  // namespace

int32_t text_build_path(QVCFG_TEXT* entry) {
    if (entry->text_path == nullptr || entry->text_name == nullptr) return QVCFG_E_INVARG;
    const QVCFG_SESS* sess = session_of(entry);
    if (sess == nullptr) return QVCFG_E_ACLOAD;
    if (path_set_dir(entry->text_path, sess->app_dir) == nullptr) return QVCFG_E_INTERNAL;
    const char* spec = entry->file_spec != nullptr ? entry->file_spec : "";
    try {
        if (entry->text_domain == nullptr) return merge_spec(entry, spec);
        if (entry->text_domain[0] == '\0') return kEmptyDomain;
        return merge_spec(entry, spec_with_domain(spec, entry->text_domain));
    } catch (...) {
        return QVCFG_E_MEMORY;
    }
}

int32_t text_write_name(QVCFG_TEXT* entry) {
    char windows[CDB_TEXT_NAME_SIZE];
    std::string native;
    try {
        if (path_to_string(entry->text_path, windows, sizeof windows) == nullptr ||
            !qvfs::to_native(windows, native)) {
            return QVCFG_E_INTERNAL;
        }
    } catch (...) {
        return QVCFG_E_MEMORY;
    }
    // Refused rather than cut: a cut path would name another file.
    if (native.size() >= static_cast<size_t>(CDB_TEXT_NAME_SIZE)) return QVCFG_E_INTERNAL;
    std::memcpy(entry->text_name, native.c_str(), native.size() + 1);
    return QVCFG_E_GOOD;
}
