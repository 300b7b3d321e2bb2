// The files of a tag edit, named by kind.
#include "tags/tgedit_files.h"

#include <cstring>

#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "path.h"
#include "str_helpers.h"

namespace {

constexpr size_t kNameMax = 15;

const char* extension_of(int32_t kind) {
    switch (kind) {
    case TGEF_KIND_INPUT: return "tei";
    case TGEF_KIND_MESSAGES: return "teo";
    case TGEF_KIND_WORK: return "tew";
    case TGEF_KIND_PROGRAM: return "exe";
    default: return "";
    }
}

}  // namespace

int32_t tgedit_file_path(const char* directory, const char* name, int32_t kind, std::string& path) {
    if (directory == nullptr || name == nullptr || std::strlen(name) > kNameMax) return -1;
    char lower[kNameMax + 1];
    std::strcpy(lower, name);
    str_lower(lower);
    PATHREC* rec = path_set_dir(nullptr, directory);
    char text[512];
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
    if (tgedit_file_path(directory, name, kind, path) != 0) {
        cfg_msg_error(msg_text("nomem"));
        return -1;
    }
    PATHREC* rec = path_parse(nullptr, path.c_str());
    if (rec == nullptr) {
        cfg_msg_error(msg_text("nomem"));
        return -1;
    }
    const int32_t status = path_status(rec);
    path_free(rec);
    return status < 0 ? 1 : 0;
}
