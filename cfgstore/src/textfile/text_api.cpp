// The text-file family of the API: the files that an AC's text entries name, one file for a
// plain pattern, or the files that a wildcard pattern matches, one by one.
#include <cstring>

#include "api/api_text.h"
#include "api/api_values.h"
#include "model/model.h"
#include "model/model_text.h"
#include "path.h"
#include "qvcfg.h"
#include "table/cdb_selection.h"
#include "textfile/text_entry_path.h"

namespace {

// The scan state of a text entry, kept in the table flags as a selection's is.
constexpr uint32_t kScanBegun = CDB_SELECTING;
constexpr uint32_t kMatchTaken = CDB_POSITIONED;

// A record with the buffers of a text entry; the API checks no kind, but other records must
// not reach the path code.
bool usable(const QVCFG_TEXT* entry) {
    return entry != nullptr && entry->text_path != nullptr && entry->text_name != nullptr;
}

bool is_wildcard(const QVCFG_TEXT* entry) {
    return entry->file_spec != nullptr && std::strchr(entry->file_spec, '*') != nullptr;
}

}  // namespace

extern "C" {

QVCFG_API const char* qvCfgText_get_name(QVCFG_TEXT* entry) {
    return api_text_of(entry, &QVCFG_TEXT::name);
}

QVCFG_API const char* qvCfgText_get_title(QVCFG_TEXT* entry) {
    return api_text_of(entry, &QVCFG_TEXT::title);
}

QVCFG_API const char* qvCfgText_get_filespec(QVCFG_TEXT* entry) {
    return api_text_of(entry, &QVCFG_TEXT::file_spec);
}

QVCFG_API int32_t qvCfgText_get_domain(QVCFG_TEXT* entry, const char** domain) {
    if (entry == nullptr || domain == nullptr) return QVCFG_E_INVARG;
    if (entry->text_domain == nullptr) return QVCFG_E_NOTFOUND;
    *domain = entry->text_domain;
    return QVCFG_E_GOOD;
}

// The domain becomes a directory of the path: a name that is not bare could lead it out of
// the application directory, so it is refused and the old domain stays.
QVCFG_API int32_t qvCfgText_set_domain(QVCFG_TEXT* entry, const char* domain) {
    if (entry == nullptr || domain == nullptr) return QVCFG_E_INVARG;
    if (entry->text_domain == nullptr) return QVCFG_E_NOTFOUND;
    if (domain[0] != '\0' && !text_is_bare_name(domain, "")) return QVCFG_E_INVARG;
    return api_value_write(entry->text_domain, CDB_TEXT_DOMAIN_SIZE - 1, domain);
}

QVCFG_API int32_t qvCfgText_get_filepath(QVCFG_TEXT* entry, const char** path) {
    if (!usable(entry) || path == nullptr) return QVCFG_E_INVARG;
    if (is_wildcard(entry)) {
        // The scan leaves its current match in the path.
        if ((entry->flags & kMatchTaken) == 0) return QVCFG_E_NOSEL1ST;
    } else if (const int32_t built = text_build_path(entry); built != QVCFG_E_GOOD) {
        return built;
    }
    if (const int32_t written = text_write_name(entry); written != QVCFG_E_GOOD) return written;
    *path = entry->text_name;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgText_select_begin(QVCFG_TEXT* entry) {
    if (entry == nullptr) return QVCFG_E_INVARG;
    if (!is_wildcard(entry)) return QVCFG_E_TEXTONE;
    if ((entry->flags & kScanBegun) != 0) return QVCFG_E_SELBEGUN;
    if (const int32_t built = text_build_path(entry); built != QVCFG_E_GOOD) return built;
    entry->flags = (entry->flags | kScanBegun) & ~kMatchTaken;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgText_select_first(QVCFG_TEXT* entry) {
    if (!usable(entry)) return QVCFG_E_INVARG;
    if ((entry->flags & kScanBegun) == 0) return QVCFG_E_NOSELBGN;
    path_find_close(entry->text_path);
    entry->flags &= ~kMatchTaken;
    if (path_find_first(entry->text_path) != 0) return QVCFG_E_ENDOFSEL;
    entry->flags |= kMatchTaken;
    return QVCFG_E_GOOD;
}

QVCFG_API int32_t qvCfgText_select_next(QVCFG_TEXT* entry) {
    if (!usable(entry)) return QVCFG_E_INVARG;
    if ((entry->flags & kScanBegun) == 0) return QVCFG_E_NOSELBGN;
    if ((entry->flags & kMatchTaken) == 0) return QVCFG_E_NOSEL1ST;
    return path_find_next(entry->text_path) == 0 ? QVCFG_E_GOOD : QVCFG_E_ENDOFSEL;
}

QVCFG_API int32_t qvCfgText_select_end(QVCFG_TEXT* entry) {
    if (!usable(entry)) return QVCFG_E_INVARG;
    if ((entry->flags & kScanBegun) == 0) return QVCFG_E_NOSELBGN;
    path_find_close(entry->text_path);
    entry->flags &= ~(kScanBegun | kMatchTaken);
    return QVCFG_E_GOOD;
}

}  // extern "C"
