// Writing and showing the messages of the tag edits.
#include "tags/tgedit_messages.h"

#include <cstring>

#include "format_checked.h"
#include "msg_catalogue.h"
#include "qvfs/fs.h"
#include "tags/tgedit_files.h"

namespace {

// Only this much of a line counts; the rest of a longer line is passed over.
constexpr size_t kLineMax = 255;
constexpr size_t kOriginShown = 49;

// The next line of the file, cut to kLineMax characters, without its line end; false at the end.
bool next_line(std::FILE* file, char (&line)[kLineMax + 1]) {
    bool ended = false;
    if (!qvfs::read_line(file, line, sizeof line, &ended)) return false;
    char rest[64];
    while (!ended && qvfs::read_line(file, rest, sizeof rest, &ended)) {
    }
    const size_t n = std::strlen(line);
    if (n > 0 && line[n - 1] == '\r') line[n - 1] = '\0';
    return true;
}

// The caption of message i of n: the origin's first characters, " -- " and "message i of n".
std::string caption_of(const char* line, const char* separator, int32_t i, int32_t n) {
    const size_t origin = static_cast<size_t>(separator - line);
    std::string caption(line, origin < kOriginShown ? origin : kOriginShown);
    char count[128];
    if (format_checked(count, sizeof count, msg_text("e_msgxofy"), "dd", i, n) < 0) count[0] = '\0';
    return caption + " -- " + count;
}

}  // namespace

std::FILE* tgedit_msg_open(const std::string& path) {
    std::FILE* file = tgedit_file_open(path, "ab");
    if (file == nullptr) tgedit_box_error_with(tgedit_text("tgef_create"), path.c_str());
    return file;
}

int32_t tgedit_msg_write(std::FILE* file, const char* origin, const char* text) {
    if (file == nullptr || origin == nullptr || text == nullptr) return -1;
    if (std::fputs(origin, file) < 0 || std::fputc(TGEDIT_MSG_SEPARATOR, file) == EOF) return -1;
    for (const char* c = text; *c != '\0'; ++c)
        if (std::fputc(*c == '\n' ? ' ' : *c, file) == EOF) return -1;
    if (std::fputs("\r\n", file) < 0) return -1;
    return std::fflush(file) == 0 ? 0 : -1;
}

int32_t tgedit_msg_show(const char* directory, const char* name) {
    std::string path;
    if (tgedit_file_path(directory, name, TGEF_KIND_MESSAGES, path) != 0) {
        tgedit_box_error(tgedit_text("nomem"));
        return -1;
    }
    if (tgedit_file_missing(directory, name, TGEF_KIND_MESSAGES) != 0) return 0;
    std::FILE* file = tgedit_file_open(path, "rb");
    if (file == nullptr) {
        tgedit_box(path.c_str(), msg_text("e_tgefio"), TGEDIT_BOX_OK);
        return -1;
    }
    char line[kLineMax + 1];
    int32_t count = 0;
    while (next_line(file, line))
        if (std::strchr(line, TGEDIT_MSG_SEPARATOR) != nullptr) ++count;
    std::rewind(file);
    int32_t shown = 0;
    while (next_line(file, line)) {
        const char* separator = std::strchr(line, TGEDIT_MSG_SEPARATOR);
        if (separator == nullptr) continue;
        ++shown;
        const std::string caption = caption_of(line, separator, shown, count);
        if (tgedit_box(separator + 1, caption.c_str(), TGEDIT_BOX_OKCANCEL) != 0) break;
    }
    std::fclose(file);
    return count;
}
