// The files of a tag edit, named by kind, and the boxes and texts of the tag edits.
#include "tags/tgedit_files.h"

#include <cstdio>
#include <cstring>

#include "format_checked.h"
#include "msg_catalogue.h"
#include "path.h"
#include "str_helpers.h"
#include "table/msgbox.h"

namespace {

// Counts characters without the terminator; the buffer for the lower-cased name is one longer.
constexpr size_t kNameMax = 15;

// An unknown kind gives an empty extension rather than an error.
const char* extension_of(int32_t kind) {
    switch (kind) {
    case TGEF_KIND_INPUT: return "tei";
    case TGEF_KIND_MESSAGES: return "teo";
    case TGEF_KIND_WORK: return "tew";
    case TGEF_KIND_PROGRAM: return "exe";
    default: return "";
    }
}

// A path record of a tgedit_file_path text, freed with its scope.
struct PathOf {
    // rec is null when the text cannot be parsed, so users must test it before use.
    explicit PathOf(const std::string& path) : rec(path_parse(nullptr, path.c_str())) {}
    ~PathOf() { path_free(rec); }
    // Copying is ruled out because two owners would free the same record twice.
    PathOf(const PathOf&) = delete;
    PathOf& operator=(const PathOf&) = delete;
    PATHREC* rec;
};

// The path record of the file of that name and kind (path gets its text), or null after the
// "nomem" box; the caller frees it.
PATHREC* named_record(const char* directory, const char* name, int32_t kind, std::string& path) {
    PATHREC* rec = tgedit_file_path(directory, name, kind, path) == 0 ? path_parse(nullptr, path.c_str()) : nullptr;
    if (rec == nullptr) tgedit_box_error(tgedit_text("nomem"));
    return rec;
}

}  // namespace

// Builds the path from directory, name and extension through a path record. The length is tested
// before the copy into lower, and path is changed only on success.
int32_t tgedit_file_path(const char* directory, const char* name, int32_t kind, std::string& path) {
    if (directory == nullptr || name == nullptr || std::strlen(name) > kNameMax) return -1;
    char lower[kNameMax + 1];
    std::strcpy(lower, name);
    str_lower(lower);
    PATHREC* rec = path_set_dir(nullptr, directory);
    char text[512];
    // The chain stops at the first step that fails, so the record is not used when it could not be
    // made.
    const bool made = rec != nullptr && path_set_file(rec, lower) == 0 &&
                      path_set_ext(rec, extension_of(kind)) == 0 &&
                      path_to_string(rec, text, sizeof text) != nullptr;
    path_free(rec);
    if (!made) return -1;
    path = text;
    return 0;
}

int32_t tgedit_file_missing(const char* directory, const char* name, int32_t kind) {
    std::string path;
    PATHREC* rec = named_record(directory, name, kind, path);
    if (rec == nullptr) return -1;
    const int32_t status = path_status(rec);
    path_free(rec);
    // A negative status is taken to mean that the file does not exist.
    return status < 0 ? 1 : 0;
}

int32_t tgedit_file_remove(const char* directory, const char* name, int32_t kind) {
    std::string path;
    PATHREC* rec = named_record(directory, name, kind, path);
    if (rec == nullptr) return -1;
    // A file that is already absent counts as removed, and path_delete is called only for one that
    // exists.
    const bool gone = path_status(rec) < 0 || path_delete(rec) == 0;
    path_free(rec);
    if (gone) return 0;
    // Here the path is the text of the box and the message is its caption.
    tgedit_box(path.c_str(), msg_text("e_tgefio"), TGEDIT_BOX_OK);
    return -1;
}

std::FILE* tgedit_file_open(const std::string& path, const char* mode) {
    PathOf file(path);
    // A null stream can mean a path that did not parse or an open that failed; no box is shown for
    // either, so the caller reports it.
    return file.rec != nullptr ? path_fopen(file.rec, mode) : nullptr;
}

// Unlike tgedit_file_remove, this does not look whether the file exists first and shows no box.
int32_t tgedit_file_delete(const std::string& path) {
    PathOf file(path);
    return file.rec != nullptr && path_delete(file.rec) == 0 ? 0 : -1;
}

int32_t tgedit_box(const char* text, const char* caption, int32_t style) {
    return cfg_msgbox(text, caption, style);
}

int32_t tgedit_box_canceled(const char* text) {
    return tgedit_box(text, msg_text("Canceled"), TGEDIT_BOX_OK);
}

int32_t tgedit_box_error(const char* text) { return tgedit_box(text, msg_text("Error"), TGEDIT_BOX_OK); }

// Despite its name, text_of_key takes the text already looked up, not the key. It serves as the
// format and, when formatting fails, as the text shown.
void tgedit_box_error_with(const char* text_of_key, const char* argument) {
    char text[1024];
    const bool formatted = format_checked(text, sizeof text, text_of_key, "s", argument) >= 0;
    tgedit_box_error(formatted ? text : text_of_key);
}

const char* tgedit_text(const char* key) {
    static bool loaded = false;
    if (!loaded) {
        // Set before the load, so the domain is requested once per process even if loading it does
        // not succeed.
        loaded = true;
        msg_load_domain("tgedit");
    }
    return msg_text(key);
}
